// Tests of the window: start state, layout, redraw triggers, resets, help, failures.
// They run on the offscreen platform with a 1024 x 768 screen (startGeometry also with
// a smaller one) and drive the window through Qt's window-system path where it matters.
#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolTip>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QProxyStyle>
#include <QSpinBox>
#include <QScreen>
#include <QSlider>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextBlock>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>
#include <QThread>
#include <QTextBrowser>
#include <QWindow>

#include "app/modal_box_probe_test.h"
#include "app/picture_actions.h"
#include "app/projection_actions.h"
#include "app/projection_view.h"
#include "app/ray_pinning.h"
#include "app/ray_panel.h"
#include "app/slider_style.h"
#include "app/startup.h"
#include "app/sweep_dialog.h"
#include "app/tmform.h"
#include "products/animation_png.h"
#include "products/chord_projection.h"
#include "products/frame_products.h"
#include "products/ray_explanation.h"
#include "render/frame.h"
#include "render/raster_canvas.h"
#include "render/scene.h"
#include "render/sliders.h"
#include "render/svg_canvas.h"

using quorvex::SliderPositions;

namespace {

const char kHelp[] = "Double-click to surface to reset rotation,\nPress Enter to reset slider position.";

using quorvex::kSliders;  // the sliders, in the order of SliderPositions
// The angle sliders in the order a double-click resets them.
const std::array<const char*, 6> kResetOrder = {"TBax", "TBay", "TBaz", "TBfaz", "TBfay", "TBfax"};

QSlider* Slider(TMForm& form, const char* name) {
  auto* s = form.findChild<QSlider*>(QString::fromLatin1(name));
  if (!s) qFatal("no slider %s", name);
  return s;
}

using Positions = std::array<int, 10>;

Positions Read(TMForm& form) {
  Positions p{};
  for (std::size_t k = 0; k < kSliders.size(); ++k) p[k] = Slider(form, kSliders[k].control)->value();
  return p;
}

int& At(Positions& p, const char* name) {
  for (std::size_t k = 0; k < kSliders.size(); ++k) {
    if (std::strcmp(kSliders[k].control, name) == 0) return p[k];
  }
  qFatal("no slider %s", name);
}

QString Describe(const Positions& p) {
  QStringList parts;
  for (std::size_t k = 0; k < p.size(); ++k) {
    parts << QStringLiteral("%1=%2").arg(QLatin1String(kSliders[k].control)).arg(p[k]);
  }
  return parts.join(QLatin1Char(' '));
}

SliderPositions ToScene(const Positions& p) {
  SliderPositions s;
  for (std::size_t k = 0; k < p.size(); ++k) s.*kSliders[k].position = p[k];
  return s;
}

void SetAll(TMForm& form, const Positions& p) {
  for (std::size_t k = 0; k < p.size(); ++k) Slider(form, kSliders[k].control)->setValue(p[k]);
}

// Generous: on a machine busy with other builds a window can take seconds to show.
bool Show(TMForm& form) {
  form.show();
  return QTest::qWaitForWindowActive(&form, 30000);
}

std::array<QLabel*, 10> CaptionLabels(TMForm& form) {
  return {form.LblFz, form.LblFy, form.LblFx, form.LblFdst, form.LblGres,
          form.LblGsize, form.LblGdst, form.LblCax, form.LblCay, form.LblCaz};
}

QStringList Captions(TMForm& form) {
  QStringList texts;
  for (QLabel* l : CaptionLabels(form)) texts << l->text();
  return texts;
}

// The frame the render library draws for these positions at W x H.
quorvex::RasterCanvas ExpectedFrame(const SliderPositions& s, int w, int h,
                                    quorvex::CheckBoxes boxes = {}) {
  quorvex::RasterCanvas canvas;
  quorvex::DrawFrame(canvas, w, h, quorvex::MakeScene(s), boxes);
  return canvas;
}

bool SamePixels(const QImage& image, const quorvex::RasterCanvas& canvas) {
  if (image.width() != canvas.Width() || image.height() != canvas.Height()) return false;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
    if (std::memcmp(row, canvas.Pixels() + std::size_t(y) * canvas.Width(),
                    std::size_t(canvas.Width()) * 4) != 0) {
      return false;
    }
  }
  return true;
}

int CountPixels(const QImage& image, QRgb color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == color;
  }
  return n;
}

// The groove of a slider, left and right of its thumb, as its style lays it out.
struct Channel {
  QPoint beforeThumb, afterThumb;
  QRect thumb;
};
Channel ChannelOf(QSlider* s) {
  QStyleOptionSlider opt;
  opt.initFrom(s);
  opt.orientation = s->orientation();
  opt.state |= QStyle::State_Horizontal;
  opt.minimum = s->minimum();
  opt.maximum = s->maximum();
  opt.sliderPosition = s->sliderPosition();
  opt.sliderValue = s->value();
  opt.singleStep = s->singleStep();
  opt.pageStep = s->pageStep();
  opt.tickPosition = s->tickPosition();
  opt.tickInterval = s->tickInterval();
  opt.upsideDown = s->invertedAppearance() != (opt.direction == Qt::RightToLeft);
  const QRect groove = s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, s);
  const QRect thumb = s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
  const int y = thumb.center().y();
  return {QPoint((groove.left() + thumb.left()) / 2, y), QPoint((thumb.right() + groove.right()) / 2, y),
          thumb};
}

// A style that moves the thumb to the cursor on a left click in the channel, as some
// platform themes do.
class Jumping : public QProxyStyle {
 public:
  Jumping() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

}  // namespace

class FormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { quorvex::SetUpApplication(); }
  void cleanup() { QApplication::setStyle(QStringLiteral("Fusion")); }

  void sliderSettings_data();
  void sliderSettings();
  void startState();
  void startGeometry();
  void firstFrame();
  void captionsFitLeftOfSliders();
  void tabOrderAndFocus();
  void accessibleNames_data();
  void accessibleNames();
  void layoutFollowsAnchors_data();
  void layoutFollowsAnchors();
  void smallestWindow_data();
  void smallestWindow();
  void sliderChanges_data();
  void sliderChanges();
  void channelClickPages_data();
  void channelClickPages();
  void channelClickPagesOverAJumpingStyle();
  void checkBoxClick_data();
  void checkBoxClick();
  void helpKey_data();
  void helpKey();
  void helpKeyWhileABoxIsOpen_data();
  void helpKeyWhileABoxIsOpen();
  void returnClosingTheBoxResetsNothing();
  void enterKey_data();
  void enterKey();
  void doubleClick_data();
  void doubleClick();
  void redrawFailure_data();
  void redrawFailure();
  void failureEndsTheReset_data();
  void failureEndsTheReset();
  void dragTurns_data();
  void dragTurns();
  void dragFailureIsReported();
  void pinFollowsItsRay();
  void pinWaitsForTheDoubleClick();
  void hoverShowsRayOrHints();
  void rayPanel_data();
  void rayPanel();
  void savePicture();
  void savePictureFailure_data();
  void savePictureFailure();
  void copyPicture();
  void menuAndShortcuts();
  void copyAsCommand_data();
  void copyAsCommand();
  void copyAsCommandProgramAndLimits();
  void focusCueFollowsTheFocus();
  void longTextsFit();
  void panelsOpenBesideTheWindow();
  void projectionViewTools();
  void mouseAndKeys();
  void lookMenu();
  void startSettings_data();
  void startSettings();
  void rayTextOfKnownRays_data();
  void rayTextOfKnownRays();
  void exportRayData();
  void savePictureAsSvg();
  void saveTypeFromTheNameThenTheFilter_data();
  void saveTypeFromTheNameThenTheFilter();
  void saveRefusesFifosAndDevices();
  void saveEndedBySignalLeavesNothing();
  void projectionView();
  void cellUnder_data();
  void cellUnder();
  void voxelGridMenu_data();
  void voxelGridMenu();
  void voxelsOfThePin();
  void methodOfThePin();
  void exportVoxelPaths();
  void saveAnimation();
  void sweepDialog();
};

// --- Start --------------------------------------------------------------------------

void FormTest::sliderSettings_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("min");
  QTest::addColumn<int>("max");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("ticks");
  for (const char* angle : {"TBfaz", "TBfay", "TBfax", "TBax", "TBay", "TBaz"}) {
    QTest::newRow(angle) << angle << -180 << 180 << 0 << 4;
  }
  QTest::newRow("TBfd") << "TBfd" << 0 << 1000 << 200 << 10;
  QTest::newRow("TBmn") << "TBmn" << 1 << 64 << 5 << 1;
  QTest::newRow("TBmsz") << "TBmsz" << 0 << 1000 << 200 << 10;
  QTest::newRow("TBmd") << "TBmd" << 0 << 1000 << 200 << 10;
}

void FormTest::sliderSettings() {
  QFETCH(QString, name);
  QFETCH(int, min);
  QFETCH(int, max);
  QFETCH(int, start);
  QFETCH(int, ticks);
  TMForm form;
  auto* s = form.findChild<QSlider*>(name);
  QVERIFY(s);
  QCOMPARE(s->minimum(), min);
  QCOMPARE(s->maximum(), max);
  QCOMPARE(s->value(), start);
  QCOMPARE(s->tickInterval(), ticks);
  QCOMPARE(s->orientation(), Qt::Horizontal);
  QCOMPARE(s->tickPosition(), QSlider::TicksBelow);
  QCOMPARE(s->singleStep(), 1);
  QCOMPARE(s->pageStep(), 2);
  QVERIFY(s->hasTracking());
  // The thumb is 20 pixels long under every style the platform offers.
  for (const QString& key : QStyleFactory::keys()) {
    QVERIFY(QApplication::setStyle(key));
    TMForm styled;
    auto* t = styled.findChild<QSlider*>(name);
    QCOMPARE(ChannelOf(t).thumb.width(), 20);
  }
}

void FormTest::startState() {
  TMForm form;
  QCOMPARE(form.windowTitle(), QStringLiteral("Quorvex by Tavrinel"));
  QCOMPARE(Read(form), (Positions{0, 0, 0, 200, 5, 200, 200, 0, 0, 0}));
  QVERIFY(form.CBray->isChecked());
  QVERIFY(form.CBrisc->isChecked());
  QCOMPARE(form.CBray->text(), QStringLiteral("Draw rays"));
  QCOMPARE(form.CBrisc->text(), QStringLiteral("Draw intersections"));
  QCOMPARE(form.size(), QSize(416, 671));

  // Construction draws nothing, and a hidden window is not drawn either.
  QCoreApplication::processEvents();
  QCOMPARE(form.redrawCount(), 0);
  QCOMPARE(Captions(form), (QStringList{"Foc. z ():", "Foc. y ():", "Foc. x ():", "Foc. dist ():",
                                        "Grid res. ():", "Grid size ():", "Grid dist ():",
                                        "Cam. x ():", "Cam. y ():", "Cam. z ():"}));

  // Showing it draws the first frame, without any input.
  QVERIFY(Show(form));
  QCOMPARE(form.redrawCount(), 1);
  QCOMPARE(Captions(form),
           (QStringList{"Foc. Z (0 deg):", "Foc. Y (0 deg):", "Foc. X (0 deg):", "Foc. dist. (200):",
                        "Grid res. (5x5):", "Grid size (200):", "Grid dist. (200):", "Cam. X (0):",
                        "Cam. Y (0):", "Cam. Z (0):"}));
  QCOMPARE(form.size(), QSize(416, 671));
}

void FormTest::startGeometry() {
  // Centred on the free area of the screen, and no larger than it.
  TMForm form;
  const QRect available = form.screen()->availableGeometry();
  const QSize expected(std::min(416, available.width()), std::min(671, available.height()));
  QCOMPARE(form.size(), expected);
  // At its smallest too: on a screen below the minimum the window still fits.
  QCOMPARE(form.minimumSize(), QSize(343, 435).boundedTo(available.size()));
  QVERIFY(Show(form));
  QCOMPARE(form.size(), expected);
  // The platform may shift a window that fills the area to keep its frame on the screen.
  QVERIFY(available.contains(form.geometry().topLeft()));
  QVERIFY2(form.width() <= available.width() && form.height() <= available.height(),
           qPrintable(QStringLiteral("window %1,%2 %3x%4 on %5,%6 %7x%8")
                          .arg(form.geometry().x()).arg(form.geometry().y()).arg(form.width()).arg(form.height())
                          .arg(available.x()).arg(available.y()).arg(available.width()).arg(available.height())));
  // Centred when there is room for it; a window filling the area may be shifted by the
  // platform to keep its frame on the screen.
  const QPoint offset = form.geometry().center() - available.center();
  const bool room = expected.width() < available.width() && expected.height() < available.height();
  QVERIFY2(!room || (std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1),
           qPrintable(QStringLiteral("client area %1,%2 %3x%4 on %5x%6")
                          .arg(form.geometry().x()).arg(form.geometry().y()).arg(form.width()).arg(form.height())
                          .arg(available.width()).arg(available.height())));
  // The first frame has the image's size at that start size.
  QCOMPARE(form.img->size(), QSize(expected.width() - 16, std::max(0, expected.height() - 371)));
  QCOMPARE(QSize(form.img->Bitmap().Width(), form.img->Bitmap().Height()), form.img->size());
}

void FormTest::firstFrame() {
  TMForm form;
  QVERIFY(Show(form));
  const quorvex::RasterCanvas expected = ExpectedFrame(SliderPositions{}, 400, 300);
  // The bitmap itself, and what reaches the screen: at natural size from the corner.
  QVERIFY(SamePixels(form.img->Picture(), expected));
  QVERIFY(SamePixels(form.img->grab().toImage(), expected));
  // The picture shares the bitmap's pixels instead of copying them.
  QCOMPARE(reinterpret_cast<const void*>(form.img->Picture().constBits()),
           reinterpret_cast<const void*>(form.img->Bitmap().Pixels()));
}

void FormTest::captionsFitLeftOfSliders() {
  TMForm form;
  const QFont font = form.LblFz->font();
  QCOMPARE(QFontInfo(font).family(), QStringLiteral("DejaVu Sans Condensed"));
  QCOMPARE(QFontInfo(font).pixelSize(), 11);

  // Every caption at every position: each depends on one slider only, so all sliders of a
  // kind move together.
  const QFontMetrics metrics(font);
  QString widest;
  auto measure = [&](const SliderPositions& s) {
    for (const std::string& c : quorvex::MakeCaptions(quorvex::MakeScene(s))) {
      const QString text = QString::fromStdString(c);
      if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest)) widest = text;
    }
  };
  for (int p = -180; p <= 180; ++p) {
    SliderPositions s;
    s.focalZDegrees = s.focalYDegrees = s.focalXDegrees = s.camXDegrees = s.camYDegrees = s.camZDegrees = p;
    measure(s);
  }
  for (int p = 0; p <= 1000; ++p) {
    SliderPositions s;
    s.focalDist = s.gridSize = s.gridDist = p;
    measure(s);
  }
  for (int p = 1; p <= 64; ++p) {
    SliderPositions s;
    s.gridRes = p;
    measure(s);
  }
  QVERIFY2(8 + metrics.horizontalAdvance(widest) <= 104,
           qPrintable(QStringLiteral("\"%1\" is %2 pixels wide").arg(widest).arg(metrics.horizontalAdvance(widest))));

  // The labels themselves at the widest values: clear of the sliders on their rows.
  SetAll(form, Positions{-180, -180, -180, 1000, 64, 1000, 1000, -180, -180, -180});
  QVERIFY(Show(form));
  for (QLabel* l : CaptionLabels(form)) {
    QVERIFY2(l->geometry().right() < 104, qPrintable(l->text()));
    QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
  }
  QVERIFY(form.CBray->sizeHint().width() <= form.CBray->width());
  QVERIFY(form.CBrisc->sizeHint().width() <= form.CBrisc->width());
}

void FormTest::tabOrderAndFocus() {
  TMForm form;
  QVERIFY(Show(form));
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.TBfaz));
  QStringList order{QApplication::focusWidget()->objectName()};
  for (int k = 0; k < 12; ++k) {
    QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
    order << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(order, (QStringList{"TBfaz", "TBfay", "TBmn", "TBmsz", "TBax", "TBfd", "TBmd", "TBfax",
                               "CBray", "CBrisc", "TBay", "TBaz", "TBfaz"}));
  QCOMPARE(form.img->focusPolicy(), Qt::NoFocus);
  for (QLabel* l : CaptionLabels(form)) QCOMPARE(l->focusPolicy(), Qt::NoFocus);
}

void FormTest::accessibleNames_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("name");
  const std::pair<const char*, const char*> rows[] = {
      {"TBfaz", "Focal Z angle"},   {"TBfay", "Focal Y angle"},     {"TBfax", "Focal X angle"},
      {"TBfd", "Focal distance"},   {"TBmn", "Grid resolution"},    {"TBmsz", "Grid size"},
      {"TBmd", "Grid distance"},    {"TBax", "Camera X angle"},     {"TBay", "Camera Y angle"},
      {"TBaz", "Camera Z angle"},   {"CBray", "Draw rays"},         {"CBrisc", "Draw intersections"},
      {"img", "Scene"}};
  for (const auto& [control, name] : rows) QTest::newRow(control) << control << name;
}

void FormTest::accessibleNames() {
  QFETCH(QString, control);
  QFETCH(QString, name);
  TMForm form;
  auto* w = form.findChild<QWidget*>(control);
  QVERIFY(w);
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  QVERIFY(a);
  QCOMPARE(a->text(QAccessible::Name), name);
}

// --- Layout -------------------------------------------------------------------------

void FormTest::layoutFollowsAnchors_data() {
  QTest::addColumn<int>("dx");
  QTest::addColumn<int>("dy");
  QTest::newRow("as designed") << 0 << 0;
  QTest::newRow("one pixel each way") << 1 << 1;
  QTest::newRow("wider") << 200 << 0;
  QTest::newRow("taller") << 0 << 57;
  QTest::newRow("both") << 300 << 90;
  QTest::newRow("narrower and shorter") << -70 << -60;
}

void FormTest::layoutFollowsAnchors() {
  QFETCH(int, dx);
  QFETCH(int, dy);
  TMForm form;
  QVERIFY(Show(form));
  const int before = form.redrawCount();
  form.resize(416 + dx, 671 + dy);
  QTRY_COMPARE(form.size(), QSize(416 + dx, 671 + dy));
  if (dx != 0 || dy != 0) QVERIFY(form.redrawCount() > before);

  QCOMPARE(form.img->geometry(), QRect(8, 8, 400 + dx, 300 + dy));
  QCOMPARE(QSize(form.img->Bitmap().Width(), form.img->Bitmap().Height()), QSize(400 + dx, 300 + dy));
  struct Row {
    const char* name;
    int left, top, width, height;  // width -1: sized by its text
  };
  const Row rows[] = {
      {"LblFz", 8, 341, -1, -1},     {"LblFy", 8, 373, -1, -1},    {"LblFdst", 8, 437, -1, -1},
      {"LblGres", 8, 479, -1, -1},   {"LblGsize", 8, 511, -1, -1}, {"LblGdst", 8, 543, -1, -1},
      {"LblCax", 8, 582, -1, -1},    {"LblFx", 8, 405, -1, -1},    {"LblCay", 8, 614, -1, -1},
      {"LblCaz", 8, 646, -1, -1},    {"TBfaz", 104, 338, 311, 30}, {"TBfay", 104, 370, 311, 30},
      {"TBmn", 104, 476, 311, 30},   {"TBmsz", 104, 508, 311, 30}, {"TBax", 104, 579, 311, 30},
      {"TBfd", 104, 434, 311, 29},   {"TBmd", 104, 540, 311, 30},  {"TBfax", 104, 402, 311, 30},
      {"CBray", 111, 315, 81, 17},   {"CBrisc", 221, 315, 122, 17}, {"TBay", 104, 611, 311, 30},
      {"TBaz", 104, 643, 311, 30}};
  for (const Row& r : rows) {
    auto* w = form.findChild<QWidget*>(QString::fromLatin1(r.name));
    QVERIFY(w);
    QCOMPARE(w->pos(), QPoint(r.left, r.top + dy));
    if (qobject_cast<QSlider*>(w)) {
      QCOMPARE(w->size(), QSize(r.width + dx, r.height));
    } else if (qobject_cast<QCheckBox*>(w)) {
      QCOMPARE(w->size(), QSize(r.width, r.height));
    }
  }
}

void FormTest::smallestWindow_data() {
  QTest::addColumn<QSize>("asked");
  QTest::addColumn<QSize>("client");
  const QSize minimum(343, 435);
  QTest::newRow("the minimum") << minimum << minimum;
  QTest::newRow("one pixel more each way") << QSize(344, 436) << QSize(344, 436);
  QTest::newRow("1 x 1") << QSize(1, 1) << minimum;
  QTest::newRow("where the image would vanish") << QSize(16, 371) << minimum;
  QTest::newRow("where the sliders would vanish") << QSize(105, 500) << QSize(343, 500);
  QTest::newRow("too low") << QSize(416, 200) << QSize(416, 435);
  QTest::newRow("too narrow") << QSize(10, 671) << QSize(343, 671);
}

void FormTest::smallestWindow() {
  QFETCH(QSize, asked);
  QFETCH(QSize, client);
  TMForm form;
  QCOMPARE(form.minimumSize(), QSize(343, 435));
  QCOMPARE(form.MinimumClientSize(), QSize(343, 435));
  QVERIFY(Show(form));
  const int before = form.redrawCount();
  form.resize(asked);
  QTRY_COMPARE(form.size(), client);
  QCOMPARE(form.redrawCount() > before, client != QSize(416, 671));
  const QSize image(client.width() - 16, client.height() - 371);
  QVERIFY(image.width() >= 64 && image.height() >= 64);
  QCOMPARE(form.img->size(), image);
  QCOMPARE(QSize(form.img->Bitmap().Width(), form.img->Bitmap().Height()), image);
  QCOMPARE(form.TBfaz->width(), client.width() - 105);
  QCOMPARE(form.TBaz->y(), 643 + client.height() - 671);
  // Every control lies wholly inside the window, and none overlaps the picture. The
  // bottom slider's rectangle is designed 2 pixels taller than the room below it (643 +
  // 30 in a client area 671 high), empty space under its ticks; it keeps that at any size.
  const QRect inside(0, 0, client.width(), client.height() + 2);
  for (QWidget* w : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w->isWindow()) continue;  // the ray panel, a window of its own
    QVERIFY2(inside.contains(w->geometry()), qPrintable(w->objectName()));
    if (w != form.img) QVERIFY2(!w->geometry().intersects(form.img->geometry()), qPrintable(w->objectName()));
  }
  QVERIFY(SamePixels(form.img->Picture(), ExpectedFrame(SliderPositions{}, image.width(), image.height())));
  // Back to the start size, the frame is the library's again.
  form.resize(416, 671);
  QTRY_COMPARE(form.size(), QSize(416, 671));
  QVERIFY(SamePixels(form.img->Picture(), ExpectedFrame(SliderPositions{}, 400, 300)));
}

// --- Redraw triggers ----------------------------------------------------------------

void FormTest::sliderChanges_data() {
  QTest::addColumn<QString>("slider");
  QTest::addColumn<int>("start");
  QTest::addColumn<QString>("action");  // "set N" or a key
  QTest::addColumn<int>("value");
  QTest::addColumn<int>("redraws");
  QTest::newRow("set another value") << "TBmsz" << 200 << "set 750" << 750 << 1;
  QTest::newRow("set the same value") << "TBmsz" << 200 << "set 200" << 200 << 0;
  QTest::newRow("set beyond the end") << "TBfaz" << 0 << "set 500" << 180 << 1;
  QTest::newRow("set beyond the end again") << "TBfaz" << 180 << "set 500" << 180 << 0;
  QTest::newRow("set below the start") << "TBmn" << 5 << "set -3" << 1 << 1;
  QTest::newRow("arrow key") << "TBfay" << 0 << "Right" << 1 << 1;
  QTest::newRow("arrow key at the end") << "TBfay" << 180 << "Right" << 180 << 0;
  QTest::newRow("page key") << "TBmd" << 200 << "PageUp" << 202 << 1;
  QTest::newRow("page key down") << "TBax" << 0 << "PageDown" << -2 << 1;
  QTest::newRow("home key") << "TBfd" << 200 << "Home" << 0 << 1;
}

void FormTest::sliderChanges() {
  QFETCH(QString, slider);
  QFETCH(int, start);
  QFETCH(QString, action);
  QFETCH(int, value);
  QFETCH(int, redraws);
  TMForm form;
  QVERIFY(Show(form));
  QSlider* s = Slider(form, qPrintable(slider));
  s->setValue(start);
  s->setFocus();
  QTRY_VERIFY(s->hasFocus());
  std::vector<Positions> seen;
  form.testHookAfterCaptions = [&] { seen.push_back(Read(form)); };
  if (action.startsWith(QLatin1String("set "))) {
    s->setValue(action.mid(4).toInt());
  } else {
    const QHash<QString, Qt::Key> keys{{"Right", Qt::Key_Right}, {"PageUp", Qt::Key_PageUp},
                                       {"PageDown", Qt::Key_PageDown}, {"Home", Qt::Key_Home}};
    QTest::keyClick(form.windowHandle(), keys.value(action));
  }
  QCOMPARE(s->value(), value);
  QCOMPARE(int(seen.size()), redraws);
  // Each redraw sees the new position, and the captions show it.
  for (const Positions& p : seen) QCOMPARE(p, Read(form));
  if (redraws > 0) {
    const SliderPositions sp = ToScene(Read(form));
    const auto captions = quorvex::MakeCaptions(quorvex::MakeScene(sp));
    QStringList expected;
    for (const std::string& c : captions) expected << QString::fromStdString(c);
    QCOMPARE(Captions(form), expected);
    QVERIFY(SamePixels(form.img->Picture(), ExpectedFrame(sp, 400, 300)));
  }
}

void FormTest::channelClickPages_data() {
  QTest::addColumn<QString>("style");
  for (const QString& key : QStyleFactory::keys()) QTest::newRow(qPrintable(key)) << key;
  QTest::newRow("an application style that jumps") << QString();
}

void FormTest::channelClickPages() {
  QFETCH(QString, style);
  if (style.isEmpty()) {
    QApplication::setStyle(new Jumping);
  } else {
    QVERIFY(QApplication::setStyle(style));
  }
  TMForm form;
  QVERIFY(Show(form));
  for (QSlider* s : {form.TBfaz, form.TBmsz}) {
    const int start = s->value();
    QTest::mouseClick(s, Qt::LeftButton, {}, ChannelOf(s).afterThumb);
    QCOMPARE(s->value(), start + 2);
    QTest::mouseClick(s, Qt::LeftButton, {}, ChannelOf(s).beforeThumb);
    QTest::mouseClick(s, Qt::LeftButton, {}, ChannelOf(s).beforeThumb);
    QCOMPARE(s->value(), start - 2);
  }
}

void FormTest::channelClickPagesOverAJumpingStyle() {
  // Some styles move the thumb to the cursor on a left click; ours pages all the same.
  struct Case {
    QStyle* style;
    bool pages;
  };
  Jumping jumping;
  ChannelPagingStyle paging(new Jumping);
  for (const Case& c : {Case{&jumping, false}, Case{&paging, true}}) {
    QSlider s(Qt::Horizontal);
    s.setStyle(c.style);
    s.setRange(-180, 180);
    s.setPageStep(2);
    s.resize(311, 30);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s, 30000));
    QTest::mouseClick(&s, Qt::LeftButton, {}, ChannelOf(&s).afterThumb);
    if (c.pages) {
      QCOMPARE(s.value(), 2);
    } else {
      QVERIFY(s.value() > 2);
    }
  }
}

void FormTest::checkBoxClick_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<bool>("byKeyboard");
  QTest::newRow("rays by mouse") << "CBray" << false;
  QTest::newRow("rays by keyboard") << "CBray" << true;
  QTest::newRow("intersections by mouse") << "CBrisc" << false;
  QTest::newRow("intersections by keyboard") << "CBrisc" << true;
}

void FormTest::checkBoxClick() {
  QFETCH(QString, box);
  QFETCH(bool, byKeyboard);
  TMForm form;
  QVERIFY(Show(form));
  auto* cb = form.findChild<QCheckBox*>(box);
  QVERIFY(cb);
  cb->setFocus();
  QTRY_VERIFY(cb->hasFocus());
  std::vector<quorvex::CheckBoxes> seen;
  form.testHookAfterCaptions = [&] {
    seen.push_back({form.CBray->isChecked(), form.CBrisc->isChecked()});
  };
  auto click = [&] {
    if (byKeyboard) {
      QTest::keyClick(form.windowHandle(), Qt::Key_Space);
    } else {
      QTest::mouseClick(cb, Qt::LeftButton, {}, QPoint(6, cb->height() / 2));
    }
  };
  const QRgb green = 0xFF00FF00u;
  const QRgb red = 0xFFFF0000u;
  QVERIFY(CountPixels(form.img->Picture(), green) > 0);
  QVERIFY(CountPixels(form.img->Picture(), red) > 0);

  click();
  QCOMPARE(cb->isChecked(), false);
  QCOMPARE(int(seen.size()), 1);
  const bool rays = box == QLatin1String("CBray");
  QCOMPARE(seen[0].CBray, !rays);
  QCOMPARE(seen[0].CBrisc, rays);
  QCOMPARE(CountPixels(form.img->Picture(), green) > 0, !rays);
  QCOMPARE(CountPixels(form.img->Picture(), red) > 0, rays);

  click();
  QCOMPARE(cb->isChecked(), true);
  QCOMPARE(int(seen.size()), 2);
  QCOMPARE(seen[1].CBray, true);
  QCOMPARE(seen[1].CBrisc, true);
  QVERIFY(SamePixels(form.img->Picture(), ExpectedFrame(SliderPositions{}, 400, 300)));
}

// --- Help ---------------------------------------------------------------------------

void FormTest::helpKey_data() {
  QTest::addColumn<QString>("focus");
  QTest::addColumn<QString>("event");  // "release", "press", "repeat" (an auto-repeated release)
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<int>("boxes");
  const int none = Qt::NoModifier;
  QTest::newRow("released") << "TBfaz" << "release" << int(Qt::Key_F1) << none << 1;
  QTest::newRow("released with Shift") << "TBfaz" << "release" << int(Qt::Key_F1) << int(Qt::ShiftModifier) << 1;
  QTest::newRow("released with Ctrl") << "TBmn" << "release" << int(Qt::Key_F1) << int(Qt::ControlModifier) << 1;
  QTest::newRow("released with Alt") << "TBaz" << "release" << int(Qt::Key_F1) << int(Qt::AltModifier) << 1;
  QTest::newRow("released with Ctrl+Shift") << "TBfd" << "release" << int(Qt::Key_F1)
                                            << int(Qt::ControlModifier | Qt::ShiftModifier) << 1;
  QTest::newRow("released on a check box") << "CBrisc" << "release" << int(Qt::Key_F1) << none << 1;
  QTest::newRow("released with no focus") << "" << "release" << int(Qt::Key_F1) << none << 1;
  QTest::newRow("pressed") << "TBfaz" << "press" << int(Qt::Key_F1) << none << 0;
  QTest::newRow("auto-repeated") << "TBfaz" << "repeat" << int(Qt::Key_F1) << none << 0;
  QTest::newRow("F2 released") << "TBfaz" << "release" << int(Qt::Key_F2) << none << 0;
  QTest::newRow("letter released") << "CBray" << "release" << int(Qt::Key_H) << none << 0;
  QTest::newRow("Return released") << "TBfaz" << "release" << int(Qt::Key_Return) << none << 0;
}

void FormTest::helpKey() {
  QFETCH(QString, focus);
  QFETCH(QString, event);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(int, boxes);
  TMForm form;
  QVERIFY(Show(form));
  if (focus.isEmpty()) {
    QApplication::focusWidget()->clearFocus();
    QTRY_VERIFY(!QApplication::focusWidget());
  } else {
    auto* w = form.findChild<QWidget*>(focus);
    w->setFocus();
    QTRY_VERIFY(w->hasFocus());
  }
  const Positions before = Read(form);
  const int redraws = form.redrawCount();
  ModalBoxProbe probe;
  const auto k = Qt::Key(key);
  const auto mods = Qt::KeyboardModifiers(modifiers);
  if (event == QLatin1String("release")) {
    QTest::keyRelease(form.windowHandle(), k, mods);
  } else if (event == QLatin1String("press")) {
    QTest::keyPress(form.windowHandle(), k, mods);
  } else {
    QKeyEvent repeated(QEvent::KeyRelease, k, mods, QString(), true);
    QCoreApplication::sendEvent(form.windowHandle(), &repeated);
  }
  QCoreApplication::processEvents();
  QCOMPARE(int(probe.boxes().size()), boxes);
  for (const SeenBox& b : probe.boxes()) {
    QCOMPARE(b.title, QStringLiteral("Quorvex"));
    QCOMPARE(b.text, QString::fromLatin1(kHelp));
    QCOMPARE(b.icon, QMessageBox::NoIcon);
    QCOMPARE(b.buttons, 1);
    QVERIFY(b.okButton);
    const QPoint off = b.frame.center() - b.available.center();
    QVERIFY2(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1,
             qPrintable(QStringLiteral("box centre off by %1,%2").arg(off.x()).arg(off.y())));
  }
  QCOMPARE(Read(form), before);
  QCOMPARE(form.redrawCount(), redraws);
}

void FormTest::helpKeyWhileABoxIsOpen_data() {
  QTest::addColumn<bool>("toTheBox");
  QTest::newRow("released on the box") << true;
  QTest::newRow("released on the window") << false;
}

void FormTest::helpKeyWhileABoxIsOpen() {
  QFETCH(bool, toTheBox);
  TMForm form;
  QVERIFY(Show(form));
  ModalBoxProbe probe([&](QMessageBox* box) {
    if (probe.boxes().size() > 1) return;  // a second box: just let it be closed
    QWindow* target = toTheBox ? box->windowHandle() : form.windowHandle();
    QTest::keyPress(target, Qt::Key_F1);
    QTest::keyRelease(target, Qt::Key_F1);
    QCoreApplication::processEvents();
  });
  QTest::keyRelease(form.windowHandle(), Qt::Key_F1);
  QCOMPARE(int(probe.boxes().size()), 1);
  QCOMPARE(probe.boxes()[0].openBoxes, 1);
}

void FormTest::returnClosingTheBoxResetsNothing() {
  // The Return that closes the help box goes down on the box and comes up on the window.
  TMForm form;
  QVERIFY(Show(form));
  form.TBfaz->setValue(37);
  QTRY_VERIFY(form.TBfaz->hasFocus());
  const int redraws = form.redrawCount();
  ModalBoxProbe probe({}, [](QMessageBox* box) { QTest::keyPress(box->windowHandle(), Qt::Key_Return); });
  QTest::keyRelease(form.windowHandle(), Qt::Key_F1);
  QCOMPARE(int(probe.boxes().size()), 1);
  QTest::keyRelease(form.windowHandle(), Qt::Key_Return);
  QCOMPARE(form.TBfaz->value(), 37);
  QCOMPARE(form.redrawCount(), redraws);
}

// --- Resets -------------------------------------------------------------------------

void FormTest::enterKey_data() {
  QTest::addColumn<QString>("slider");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("value");
  QTest::addColumn<int>("redraws");
  const int ret = Qt::Key_Return;
  const int enter = Qt::Key_Enter;
  QTest::newRow("TBfaz at 37") << "TBfaz" << 37 << ret << 0 << 1;
  QTest::newRow("TBfaz at 0") << "TBfaz" << 0 << ret << 0 << 0;
  QTest::newRow("TBfaz, keypad Enter") << "TBfaz" << 37 << enter << 0 << 1;
  QTest::newRow("TBfay at -180") << "TBfay" << -180 << ret << 0 << 1;
  QTest::newRow("TBfax at 180") << "TBfax" << 180 << ret << 0 << 1;
  QTest::newRow("TBax at 5") << "TBax" << 5 << ret << 0 << 1;
  QTest::newRow("TBay at -1") << "TBay" << -1 << enter << 0 << 1;
  QTest::newRow("TBaz at 90") << "TBaz" << 90 << ret << 0 << 1;
  QTest::newRow("TBfd") << "TBfd" << 500 << ret << 500 << 0;
  QTest::newRow("TBmn") << "TBmn" << 20 << ret << 20 << 0;
  QTest::newRow("TBmsz") << "TBmsz" << 300 << enter << 300 << 0;
  QTest::newRow("TBmd") << "TBmd" << 10 << ret << 10 << 0;
  QTest::newRow("a letter on TBfaz") << "TBfaz" << 37 << int(Qt::Key_R) << 37 << 0;
}

void FormTest::enterKey() {
  QFETCH(QString, slider);
  QFETCH(int, start);
  QFETCH(int, key);
  QFETCH(int, value);
  QFETCH(int, redraws);
  TMForm form;
  QVERIFY(Show(form));
  QSlider* s = Slider(form, qPrintable(slider));
  s->setValue(start);
  s->setFocus();
  QTRY_VERIFY(s->hasFocus());
  Positions expected = Read(form);
  At(expected, qPrintable(slider)) = value;
  std::vector<Positions> seen;
  form.testHookAfterCaptions = [&] { seen.push_back(Read(form)); };
  const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
  // The reset happens as the key goes down.
  QTest::keyPress(form.windowHandle(), Qt::Key(key), modifiers);
  QCOMPARE(Read(form), expected);
  QCOMPARE(int(seen.size()), redraws);
  for (const Positions& p : seen) QCOMPARE(p, expected);
  QTest::keyRelease(form.windowHandle(), Qt::Key(key), modifiers);
  QCOMPARE(Read(form), expected);
  QCOMPARE(int(seen.size()), redraws);
}

void FormTest::doubleClick_data() {
  QTest::addColumn<Positions>("start");
  QTest::addColumn<int>("button");
  QTest::addColumn<int>("redraws");
  // TBfaz TBfay TBfax TBfd TBmn TBmsz TBmd TBax TBay TBaz
  QTest::newRow("all angles at 0") << Positions{0, 0, 0, 321, 7, 650, 90, 0, 0, 0} << int(Qt::LeftButton) << 0;
  QTest::newRow("only TBfax away") << Positions{0, 0, 25, 321, 7, 650, 90, 0, 0, 0} << int(Qt::LeftButton) << 1;
  QTest::newRow("all six away") << Positions{10, -20, 30, 321, 7, 650, 90, -40, 50, 180} << int(Qt::LeftButton) << 6;
  QTest::newRow("two away") << Positions{-7, 0, 0, 200, 5, 200, 200, 0, 3, 0} << int(Qt::LeftButton) << 2;
  QTest::newRow("right button") << Positions{10, -20, 30, 321, 7, 650, 90, -40, 50, 180} << int(Qt::RightButton) << 0;
}

void FormTest::doubleClick() {
  QFETCH(Positions, start);
  QFETCH(int, button);
  QFETCH(int, redraws);
  TMForm form;
  QVERIFY(Show(form));
  SetAll(form, start);
  form.CBray->setChecked(false);
  std::vector<Positions> seen;
  form.testHookAfterCaptions = [&] { seen.push_back(Read(form)); };
  QTest::mouseDClick(form.img, Qt::MouseButton(button), {}, QPoint(50, 50));

  // The frames the reset shows: one per slider it moves, in its order, each with the
  // sliders reset so far at 0.
  std::vector<Positions> expected;
  Positions now = start;
  if (button == Qt::LeftButton) {
    for (const char* name : kResetOrder) {
      if (At(now, name) != 0) {
        At(now, name) = 0;
        expected.push_back(now);
      }
    }
  }
  QCOMPARE(int(seen.size()), redraws);
  for (std::size_t k = 0; k < seen.size(); ++k) QCOMPARE(Describe(seen[k]), Describe(expected[k]));
  QCOMPARE(Read(form), now);
  QVERIFY(!form.CBray->isChecked());
  QVERIFY(form.CBrisc->isChecked());
}

// --- Failures -----------------------------------------------------------------------

void FormTest::redrawFailure_data() {
  QTest::addColumn<QString>("trigger");
  QTest::addColumn<bool>("standard");  // a std::exception, or something else
  for (const char* trigger : {"slider key", "slider write", "check box", "resize"}) {
    QTest::addRow("%s, runtime_error", trigger) << trigger << true;
    QTest::addRow("%s, other", trigger) << trigger << false;
  }
}

void FormTest::redrawFailure() {
  QFETCH(QString, trigger);
  QFETCH(bool, standard);
  TMForm form;
  QVERIFY(Show(form));
  form.TBfay->setFocus();
  QTRY_VERIFY(form.TBfay->hasFocus());
  form.testHookAfterCaptions = [&] {
    if (standard) throw std::runtime_error("the redraw broke <here>");
    throw 42;
  };
  ModalBoxProbe probe;
  const int redraws = form.redrawCount();
  if (trigger == QLatin1String("slider key")) {
    QTest::keyClick(form.windowHandle(), Qt::Key_Right);
  } else if (trigger == QLatin1String("slider write")) {
    form.TBmsz->setValue(333);
  } else if (trigger == QLatin1String("check box")) {
    QTest::mouseClick(form.CBray, Qt::LeftButton, {}, QPoint(6, form.CBray->height() / 2));
  } else {
    form.resize(500, 700);
  }
  QTRY_COMPARE(int(probe.boxes().size()), 1);
  QCOMPARE(form.redrawCount(), redraws + 1);
  const SeenBox& box = probe.boxes()[0];
  QCOMPARE(box.title, QStringLiteral("Quorvex"));
  QCOMPARE(box.text, standard ? QStringLiteral("the redraw broke <here>") : QString());
  QCOMPARE(box.icon, QMessageBox::Critical);
  QCOMPARE(box.buttons, 1);
  QVERIFY(box.okButton);

  // The window carries on: the next event redraws in full.
  form.testHookAfterCaptions = nullptr;
  form.TBfay->setFocus();
  QCOMPARE(form.focusWidget(), form.TBfay);
  const Positions before = Read(form);
  QTest::keyClick(form.windowHandle(), Qt::Key_Left);
  Positions after = before;
  --At(after, "TBfay");
  QCOMPARE(Read(form), after);
  QCOMPARE(form.redrawCount(), redraws + 2);
  QCOMPARE(form.LblFy->text(), QStringLiteral("Foc. Y (%1 deg):").arg(At(after, "TBfay")));
  QCOMPARE(int(probe.boxes().size()), 1);
}

void FormTest::failureEndsTheReset_data() {
  QTest::addColumn<QString>("reset");
  QTest::addColumn<int>("failingRedraw");  // 1 for the first redraw of the reset
  QTest::addColumn<Positions>("after");
  QTest::newRow("double-click, first redraw")
      << "double-click" << 1 << Positions{10, -20, 30, 321, 7, 650, 90, 0, 50, 180};
  QTest::newRow("double-click, second redraw")
      << "double-click" << 2 << Positions{10, -20, 30, 321, 7, 650, 90, 0, 0, 180};
  QTest::newRow("double-click, last redraw")
      << "double-click" << 6 << Positions{0, 0, 0, 321, 7, 650, 90, 0, 0, 0};
  QTest::newRow("Enter") << "Enter" << 1 << Positions{0, -20, 30, 321, 7, 650, 90, -40, 50, 180};
}

void FormTest::failureEndsTheReset() {
  QFETCH(QString, reset);
  QFETCH(int, failingRedraw);
  QFETCH(Positions, after);
  TMForm form;
  QVERIFY(Show(form));
  SetAll(form, Positions{10, -20, 30, 321, 7, 650, 90, -40, 50, 180});
  QTRY_VERIFY(form.TBfaz->hasFocus());
  int redraws = 0;
  form.testHookAfterCaptions = [&] {
    if (++redraws == failingRedraw) throw std::runtime_error("no frame");
  };
  ModalBoxProbe probe;
  if (reset == QLatin1String("Enter")) {
    QTest::keyClick(form.windowHandle(), Qt::Key_Return);
  } else {
    QTest::mouseDClick(form.img, Qt::LeftButton, {}, QPoint(50, 50));
  }
  QCOMPARE(redraws, failingRedraw);
  QCOMPARE(Describe(Read(form)), Describe(after));
  QCOMPARE(int(probe.boxes().size()), 1);
  QCOMPARE(probe.boxes()[0].text, QStringLiteral("no frame"));
  QCOMPARE(probe.boxes()[0].icon, QMessageBox::Critical);

  // The next double-click finishes what the failed one left.
  form.testHookAfterCaptions = nullptr;
  QTest::mouseDClick(form.img, Qt::LeftButton, {}, QPoint(50, 50));
  QCOMPARE(Describe(Read(form)), Describe(Positions{0, 0, 0, 321, 7, 650, 90, 0, 0, 0}));
  QCOMPARE(int(probe.boxes().size()), 1);
}

// --- The mouse on the picture -------------------------------------------------------

namespace {

void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = {}) {
  QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, modifiers);
  QCoreApplication::sendEvent(w, &event);
}

}  // namespace

void FormTest::dragTurns_data() {
  QTest::addColumn<bool>("shift");
  QTest::addColumn<Positions>("start");
  QTest::addColumn<QList<QPoint>>("moves");  // offsets from the press point
  QTest::addColumn<Positions>("after");
  QTest::addColumn<QList<int>>("redrawsPerMove");
  // TBfaz TBfay TBfax TBfd TBmn TBmsz TBmd TBax TBay TBaz
  const Positions rest{0, 0, 0, 200, 5, 200, 200, 0, 0, 0};
  QTest::newRow("right and down") << false << rest << QList<QPoint>{{30, 40}}
                                  << Positions{0, 0, 0, 200, 5, 200, 200, -40, 0, 30} << QList<int>{1};
  QTest::newRow("on and back to the press point")
      << false << Positions{0, 0, 0, 200, 5, 200, 200, 12, 7, -5}
      << QList<QPoint>{{20, 0}, {20, -15}, {0, 0}} << Positions{0, 0, 0, 200, 5, 200, 200, 12, 7, -5}
      << QList<int>{1, 1, 1};
  QTest::newRow("past 180") << false << Positions{0, 0, 0, 200, 5, 200, 200, -175, 0, 170}
                            << QList<QPoint>{{15, 10}}
                            << Positions{0, 0, 0, 200, 5, 200, 200, 175, 0, -175} << QList<int>{1};
  QTest::newRow("a move that changes nothing") << false << rest << QList<QPoint>{{10, 0}, {10, 0}}
                                               << Positions{0, 0, 0, 200, 5, 200, 200, 0, 0, 10}
                                               << QList<int>{1, 0};
  QTest::newRow("Shift swings the focal point") << true << rest << QList<QPoint>{{-25, 35}}
                                                << Positions{-25, -35, 0, 200, 5, 200, 200, 0, 0, 0}
                                                << QList<int>{1};
  const int near = QApplication::startDragDistance() - 1;
  QTest::newRow("short of the drag distance") << false << rest << QList<QPoint>{{near, 0}, {0, near}}
                                              << rest << QList<int>{0, 0};
  QTest::newRow("no movement") << false << rest << QList<QPoint>{} << rest << QList<int>{};
}

void FormTest::dragTurns() {
  QFETCH(bool, shift);
  QFETCH(Positions, start);
  QFETCH(QList<QPoint>, moves);
  QFETCH(Positions, after);
  QFETCH(QList<int>, redrawsPerMove);
  TMForm form;
  QVERIFY(Show(form));
  SetAll(form, start);
  std::vector<Positions> seen;
  form.testHookAfterCaptions = [&] { seen.push_back(Read(form)); };
  const QPoint press(120, 90);
  const auto modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
  SendMouse(form.img, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton, modifiers);
  for (int k = 0; k < moves.size(); ++k) {
    const std::size_t before = seen.size();
    // Shift matters at the press only.
    SendMouse(form.img, QEvent::MouseMove, press + moves[k], Qt::NoButton, Qt::LeftButton);
    QCOMPARE(int(seen.size() - before), redrawsPerMove[k]);
  }
  const std::size_t beforeRelease = seen.size();
  SendMouse(form.img, QEvent::MouseButtonRelease, press + (moves.isEmpty() ? QPoint() : moves.back()),
            Qt::LeftButton, Qt::NoButton);
  QCOMPARE(seen.size(), beforeRelease);
  QCOMPARE(Describe(Read(form)), Describe(after));
  // The last redraw saw both sliders of its move set, and the frame is the library's.
  if (!seen.empty()) QCOMPARE(Describe(seen.back()), Describe(after));
  QVERIFY(SamePixels(form.img->Picture(), ExpectedFrame(ToScene(after), 400, 300)));
  // Captions follow, as for any slider change.
  QCOMPARE(form.LblCaz->text(), QStringLiteral("Cam. Z (%1):").arg(At(after, "TBaz")));
}

void FormTest::dragFailureIsReported() {
  TMForm form;
  QVERIFY(Show(form));
  form.testHookAfterCaptions = [] { throw std::runtime_error("no frame while turning"); };
  ModalBoxProbe probe;
  SendMouse(form.img, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
  SendMouse(form.img, QEvent::MouseMove, {80, 50}, Qt::NoButton, Qt::LeftButton);
  QTRY_COMPARE(int(probe.boxes().size()), 1);
  QCOMPARE(probe.boxes()[0].text, QStringLiteral("no frame while turning"));
  SendMouse(form.img, QEvent::MouseButtonRelease, {80, 50}, Qt::LeftButton, Qt::NoButton);
  form.testHookAfterCaptions = nullptr;
  QCOMPARE(form.TBaz->value(), 30);
}

void FormTest::pinFollowsItsRay() {
  // At the start frame the chords of row 2 lie on the picture's centre row, and the last
  // drawn of them, ray (2, 4), covers the centre.
  TMForm form;
  QVERIFY(Show(form));
  const QPoint centre(200, 150);
  QCOMPARE(form.pinning->RayAt(centre), (std::optional<quorvex::RayCell>{{2, 4}}));
  QTest::mouseClick(form.img, Qt::LeftButton, {}, centre);
  QTRY_VERIFY(form.pinning->PinnedRay().has_value());
  QCOMPARE(*form.pinning->PinnedRay(), (quorvex::RayCell{2, 4}));
  // An overlay: the bitmap is still the frame, the screen shows the pin.
  const int redraws = form.redrawCount();
  QVERIFY(SamePixels(form.img->Picture(), ExpectedFrame(SliderPositions{}, 400, 300)));
  QCOMPARE(form.img->grab().toImage().pixel(centre), kPinColor);
  QCOMPARE(form.redrawCount(), redraws);

  // Through redraws the pin keeps its cell while the grid has it.
  form.TBmd->setValue(150);
  QCOMPARE(form.pinning->PinnedRay(), (std::optional<quorvex::RayCell>{{2, 4}}));
  SliderPositions s;
  s.gridDist = 150;
  const quorvex::RayPixels expected = quorvex::PixelsOfRay(quorvex::MakeScene(s), 400, 300, {2, 4});
  QVERIFY(form.img->Pin().has_value());
  QCOMPARE(form.img->Pin()->exit->x, expected.exit->x);
  QCOMPARE(form.img->Pin()->exit->y, expected.exit->y);
  form.TBmn->setValue(4);  // a 4 x 4 grid has no column 4
  QVERIFY(!form.pinning->PinnedRay().has_value());
  QVERIFY(!form.img->Pin().has_value());

  // Esc unpins; so does a click on empty picture.
  form.TBmn->setValue(5);
  form.TBmd->setValue(200);
  form.pinning->PinAt(centre);
  QVERIFY(form.pinning->PinnedRay().has_value());
  QTest::keyClick(form.windowHandle(), Qt::Key_Escape);
  QVERIFY(!form.pinning->PinnedRay().has_value());
  form.pinning->PinAt(centre);
  QVERIFY(form.pinning->PinnedRay().has_value());
  QTest::mouseClick(form.img, Qt::LeftButton, {}, QPoint(5, 5));
  QTRY_VERIFY(!form.pinning->PinnedRay().has_value());
}

void FormTest::pinWaitsForTheDoubleClick() {
  // A double-click resets the angles and leaves the pin as it was, on a ray or not.
  TMForm form;
  QVERIFY(Show(form));
  form.TBaz->setValue(3);
  const QPoint onRay = [&] {
    for (int x = 150; x < 260; ++x) {
      if (form.pinning->RayAt({x, 150})) return QPoint(x, 150);
    }
    return QPoint();
  }();
  QVERIFY(!onRay.isNull());
  QTest::mouseDClick(form.img, Qt::LeftButton, {}, onRay);
  QCOMPARE(form.TBaz->value(), 0);
  QTest::qWait(QApplication::doubleClickInterval() + 100);
  QVERIFY(!form.pinning->PinnedRay().has_value());

  form.pinning->PinAt({200, 150});
  const auto pinned = form.pinning->PinnedRay();
  QVERIFY(pinned.has_value());
  form.TBaz->setValue(3);
  QTest::mouseDClick(form.img, Qt::LeftButton, {}, QPoint(5, 5));
  QCOMPARE(form.TBaz->value(), 0);
  QTest::qWait(QApplication::doubleClickInterval() + 100);
  QCOMPARE(form.pinning->PinnedRay(), pinned);
}

void FormTest::rayPanel_data() {
  QTest::addColumn<QString>("ending");  // how the pin ends
  QTest::newRow("Esc in the panel") << "panel Esc";
  QTest::newRow("Esc in the main window") << "window Esc";
  QTest::newRow("closing the panel") << "close";
}

void FormTest::rayPanel() {
  QFETCH(QString, ending);
  TMForm form;
  QVERIFY(Show(form));
  QVERIFY(!form.pinning->panel->isVisible());
  form.pinning->PinAt({200, 150});
  QVERIFY(form.pinning->panel->isVisible());
  QVERIFY(!form.pinning->panel->isModal());
  QVERIFY(form.pinning->panel->windowTitle().startsWith(QStringLiteral("Ray")));
  QCOMPARE(form.pinning->panel->Text(), form.pinning->RayText({2, 4}));
  QVERIFY(QTest::qWaitForWindowExposed(form.pinning->panel, 30000));

  // The Copy button, and Ctrl+A, Ctrl+C in the text.
  QGuiApplication::clipboard()->clear();
  form.pinning->panel->copyButton->click();
  QCOMPARE(QGuiApplication::clipboard()->text(), form.pinning->RayText({2, 4}));
  QGuiApplication::clipboard()->clear();
  form.pinning->panel->activateWindow();
  form.pinning->panel->text->setFocus();
  QTest::keyClick(form.pinning->panel->text, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(form.pinning->panel->text, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), form.pinning->RayText({2, 4}));

  // F1 in the panel shows the help, as in the main window.
  {
    ModalBoxProbe probe;
    QTest::keyRelease(form.pinning->panel->windowHandle(), Qt::Key_F1);
    QCOMPARE(int(probe.boxes().size()), 1);
    QCOMPARE(probe.boxes()[0].text, QString::fromLatin1(kHelp));
  }

  // The panel follows its ray through a redraw.
  form.TBaz->setValue(10);
  QCOMPARE(form.pinning->panel->Text(), form.pinning->RayText({2, 4}));

  // Esc works in the window that has the keyboard.
  if (ending == QLatin1String("panel Esc")) {
    form.pinning->panel->activateWindow();
    QTRY_VERIFY(form.pinning->panel->isActiveWindow());
    QTest::keyClick(form.pinning->panel->windowHandle(), Qt::Key_Escape);
  } else if (ending == QLatin1String("window Esc")) {
    form.activateWindow();
    QTRY_VERIFY(form.isActiveWindow());
    QTest::keyClick(form.windowHandle(), Qt::Key_Escape);
  } else {
    form.pinning->panel->close();
  }
  QVERIFY(!form.pinning->PinnedRay().has_value());
  QVERIFY(!form.pinning->panel->isVisible());
  QVERIFY(!form.img->Pin().has_value());
}

void FormTest::hoverShowsRayOrHints() {
  TMForm form;
  QVERIFY(Show(form));
  int redraws = form.redrawCount();
  auto hover = [&](QPoint at) {
    QHelpEvent help(QEvent::ToolTip, at, form.img->mapToGlobal(at));
    QCoreApplication::sendEvent(form.img, &help);
    return QToolTip::text();
  };
  QCOMPARE(hover({200, 150}), form.pinning->RayText({2, 4}));
  QVERIFY(form.pinning->RayText({2, 4}).startsWith(QStringLiteral("Ray row 2, column 4")));
  const QString hints = hover({5, 5});
  for (const char* hint : {"Drag", "Shift+drag", "Double-click", "Right-click", "F1"}) {
    QVERIFY2(hints.contains(QLatin1String(hint)), qPrintable(hints));
  }
  // Hovering draws nothing.
  QCOMPARE(form.redrawCount(), redraws);
  // With both boxes cleared (each click redraws) no ray is drawn, and none is found.
  QTest::mouseClick(form.CBray, Qt::LeftButton);
  QTest::mouseClick(form.CBrisc, Qt::LeftButton);
  QVERIFY(!form.CBray->isChecked() && !form.CBrisc->isChecked());
  redraws = form.redrawCount();
  QCOMPARE(hover({200, 150}), hints);
  QCOMPARE(form.redrawCount(), redraws);
}

void FormTest::savePicture() {
  TMForm form;
  QVERIFY(Show(form));
  form.TBfaz->setValue(30);
  form.pinning->PinAt({200, 150});
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("picture.png"));
  form.actions->SavePicture(path);
  // The frame as quorvex-render draws it: no pin.
  SliderPositions s;
  s.focalZDegrees = 30;
  QVERIFY(SamePixels(QImage(path), ExpectedFrame(s, 400, 300)));
}

void FormTest::savePictureFailure_data() {
  QTest::addColumn<QString>("where");
  QTest::newRow("a folder") << "folder";
  QTest::newRow("below a file") << "below a file";
}

void FormTest::savePictureFailure() {
  QFETCH(QString, where);
  TMForm form;
  QVERIFY(Show(form));
  QTemporaryDir dir;
  QFile kept(dir.filePath(QStringLiteral("kept")));
  QVERIFY(kept.open(QIODevice::WriteOnly));
  kept.write("keep me");
  kept.close();
  QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
  const QString path = where == QLatin1String("folder") ? dir.filePath(QStringLiteral("folder.png"))
                                                        : dir.filePath(QStringLiteral("kept/picture.png"));
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, form.actions->SavePicture(path));
  QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder.png"))).isDir());
  QVERIFY(kept.open(QIODevice::ReadOnly));
  QCOMPARE(kept.readAll(), QByteArray("keep me"));
}

void FormTest::copyPicture() {
  TMForm form;
  QVERIFY(Show(form));
  form.TBaz->setValue(-45);
  form.pinning->PinAt({200, 150});
  QGuiApplication::clipboard()->clear();
  form.actions->copyPictureAction->trigger();
  SliderPositions s;
  s.camZDegrees = -45;
  QVERIFY(SamePixels(QGuiApplication::clipboard()->image(), ExpectedFrame(s, 400, 300)));
  // Ctrl+C with a slider focused does the same.
  QGuiApplication::clipboard()->clear();
  form.activateWindow();
  QTRY_VERIFY(form.isActiveWindow());
  QTRY_VERIFY(form.TBfaz->hasFocus());
  QTest::keyClick(form.windowHandle(), Qt::Key_C, Qt::ControlModifier);
  QVERIFY(SamePixels(QGuiApplication::clipboard()->image(), ExpectedFrame(s, 400, 300)));
}

void FormTest::menuAndShortcuts() {
  TMForm form;
  QCOMPARE(form.img->contextMenuPolicy(), Qt::ActionsContextMenu);
  QStringList menu;
  for (QAction* a : form.img->actions()) menu << a->text() + QLatin1Char('\t') + a->shortcut().toString();
  QCOMPARE(menu, (QStringList{QString::fromUtf8("Save picture\u2026\tCtrl+S"), "Copy picture\tCtrl+C",
                              "Copy as command\tCtrl+Shift+C", QString::fromUtf8("Export ray data\u2026\t"),
                              "Projection view\t", "Voxel grid\t",
                              QString::fromUtf8("Export voxel paths\u2026\t"),
                              QString::fromUtf8("Save animation\u2026\t"), "Labels\t", "Theme\t",
                              "Mouse and keys\t"}));
  // The picture takes no part in the Tab order.
  QCOMPARE(form.img->focusPolicy(), Qt::NoFocus);
}

void FormTest::copyAsCommand_data() {
  QTest::addColumn<Positions>("positions");
  QTest::addColumn<bool>("rays");
  QTest::addColumn<bool>("chords");
  QTest::addColumn<QSize>("client");
  QTest::addColumn<QString>("command");
  QTest::addColumn<bool>("labels");
  QTest::addColumn<bool>("light");
  // TBfaz TBfay TBfax TBfd TBmn TBmsz TBmd TBax TBay TBaz
  QTest::newRow("the start") << Positions{0, 0, 0, 200, 5, 200, 200, 0, 0, 0} << true << true
                             << QSize(416, 671) << "quorvex-render --size 400x300 --output quorvex.png"
                             << false << false;
  QTest::newRow("labelled, light") << Positions{0, 0, 0, 200, 5, 200, 200, 20, 0, 30} << true << true
                                   << QSize(416, 671)
                                   << "quorvex-render --cam-x 20 --cam-z 30 --labels --theme light "
                                      "--size 400x300 --output quorvex.png"
                                   << true << true;
  QTest::newRow("turned, larger") << Positions{30, 0, 0, 200, 9, 200, 200, -10, 0, 25} << true << true
                                  << QSize(516, 721)
                                  << "quorvex-render --focal-z 30 --grid-res 9 --cam-x -10 --cam-z 25 "
                                     "--size 500x350 --output quorvex.png"
                                  << false << false;
  QTest::newRow("chords only, smallest") << Positions{0, -45, 170, 640, 64, 1000, 0, 0, 5, 0} << false << true
                                         << QSize(343, 435)
                                         << "quorvex-render --focal-y -45 --focal-x 170 --focal-dist 640 "
                                            "--grid-res 64 --grid-size 1000 --grid-dist 0 --cam-y 5 "
                                            "--no-rays --size 327x64 --output quorvex.png"
                                         << false << false;
  QTest::newRow("nothing but the cube") << Positions{0, 0, 0, 200, 5, 200, 200, 0, 0, 0} << false << false
                                        << QSize(416, 671)
                                        << "quorvex-render --no-rays --no-chords --size 400x300 --output quorvex.png"
                                        << false << true;
}

void FormTest::copyAsCommand() {
  QFETCH(Positions, positions);
  QFETCH(bool, rays);
  QFETCH(bool, chords);
  QFETCH(QSize, client);
  QFETCH(QString, command);
  QFETCH(bool, labels);
  QFETCH(bool, light);
  if (light && !labels) command.replace(QStringLiteral(" --size"), QStringLiteral(" --theme light --size"));
  TMForm form;
  QVERIFY(Show(form));
  // On a scaled screen the window draws K times as fine, and says so.
  const int K = form.img->DrawScale();
  if (K != 1) command.replace(QStringLiteral(" --output"), QStringLiteral(" --scale %1 --output").arg(K));
  if (labels) form.actions->labelsAction->trigger();
  if (light) form.actions->themes->actions()[1]->trigger();
  form.resize(client);
  QTRY_COMPARE(form.size(), client);
  SetAll(form, positions);
  if (!rays) QTest::mouseClick(form.CBray, Qt::LeftButton, {}, QPoint(6, form.CBray->height() / 2));
  if (!chords) QTest::mouseClick(form.CBrisc, Qt::LeftButton, {}, QPoint(6, form.CBrisc->height() / 2));
  form.pinning->PinAt({100, 100});  // a pin or none: never part of the command's picture
  // In the build tree the PATH does not lead to the program beside the window's: the
  // command names it by its absolute path, so that it runs as copied.
  const QString program = QFileInfo(QStringLiteral(QUORVEX_RENDER_EXE)).canonicalFilePath();
  QGuiApplication::clipboard()->clear();
  form.actions->copyCommandAction->trigger();
  const QString copied = QGuiApplication::clipboard()->text();
  QCOMPARE(copied, program + command.mid(QStringLiteral("quorvex-render").size()));

  // Run as copied, in a folder of its own: it writes the picture of the window.
  QTemporaryDir dir;
  QStringList words = copied.split(QLatin1Char(' '));
  QCOMPARE(words.takeFirst(), program);
  QProcess render;
  render.setWorkingDirectory(dir.path());
  render.start(QStringLiteral(QUORVEX_RENDER_EXE), words);
  QVERIFY(render.waitForFinished(60000));
  QCOMPARE(render.exitCode(), 0);
  QVERIFY(SamePixels(QImage(dir.filePath(QStringLiteral("quorvex.png"))), form.img->Bitmap()));
  QCOMPARE(form.img->Bitmap().Width(), K * (client.width() - 16));
}

// Labels and Theme redraw the picture in their look, at the screen's scale, and back.
void FormTest::lookMenu() {
  TMForm form;
  QVERIFY(Show(form));
  const int K = form.img->DrawScale();
  const auto expected = [&](quorvex::Look look) {
    quorvex::RasterCanvas canvas;
    look.scale = K;
    quorvex::DrawProducts(quorvex::MakeScene({}), {}, form.img->width(), form.img->height(),
                          {.picture = &canvas}, look);
    return canvas;
  };
  QVERIFY(SamePixels(form.img->Picture(), expected({})));
  QVERIFY(!form.actions->labelsAction->isChecked());
  form.actions->labelsAction->trigger();
  QVERIFY(form.actions->labelsAction->isChecked());
  QVERIFY(SamePixels(form.img->Picture(), expected({.labels = true})));
  QVERIFY(!SamePixels(form.img->Picture(), expected({})));
  form.actions->themes->actions()[1]->trigger();
  QVERIFY(SamePixels(form.img->Picture(), expected({.labels = true, .theme = quorvex::Theme::Light})));
  QCOMPARE(form.img->Bitmap().Pixel(0, 0), 0xFFFFFFFFu);
  form.actions->labelsAction->trigger();
  form.actions->themes->actions()[0]->trigger();
  QVERIFY(SamePixels(form.img->Picture(), expected({})));
  QCOMPARE(form.img->Scale(), K);
}

void FormTest::copyAsCommandProgramAndLimits() {
  TMForm form;
  QVERIFY(Show(form));
  const QString program = QFileInfo(QStringLiteral(QUORVEX_RENDER_EXE)).canonicalFilePath();
  const QByteArray path = qgetenv("PATH");
  // The PATH leads to that very program: the bare name.
  qputenv("PATH", QFileInfo(program).path().toLocal8Bit() + ":" + path);
  QVERIFY(form.actions->RenderCommand().startsWith(QStringLiteral("quorvex-render --size ")));
  // Elsewhere, or nowhere: the absolute path.
  qputenv("PATH", "/nonexistent");
  QVERIFY(form.actions->RenderCommand().startsWith(program + QStringLiteral(" --size ")));
  qputenv("PATH", path);

  // A picture with no pixels has no command: the error box says why, the clipboard keeps
  // what it had.
  // (A window manager may make the window smaller than its minimum size.)
  form.setMinimumSize(0, 0);
  form.resize(416, 371);
  QTRY_COMPARE(form.img->Bitmap().Height(), 0);
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  ModalBoxProbe probe;
  form.actions->copyCommandAction->trigger();
  QCOMPARE(probe.boxes().size(), std::size_t(1));
  QVERIFY2(probe.boxes()[0].text.contains(QStringLiteral("writes no empty PNG")),
           qPrintable(probe.boxes()[0].text));
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));

  // Wider than quorvex-render draws: the picture stops at 16384 pixels and the rest of the
  // widget stays empty, so the command is one quorvex-render runs.
  form.resize(17000, 800);
  QTRY_COMPARE(form.img->width(), 16984);
  QCOMPARE(form.img->Bitmap().Width(), quorvex::kMaxImageSide);
  QVERIFY2(form.actions->RenderCommand().contains(QStringLiteral(" --size 16384x429 ")),
           qPrintable(form.actions->RenderCommand()));
}

void FormTest::focusCueFollowsTheFocus() {
  // The cue of the focus (the style's tick row in the highlight color) is where the keys
  // go: after a click on a slider's thumb, on that slider and on no other. Fusion is the
  // style of the desktop platforms; the offscreen one would choose another.
  QApplication::setStyle(QStringLiteral("Fusion"));
  TMForm form;
  QVERIFY(Show(form));
  QApplication::setActiveWindow(&form);
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.TBfaz));
  const QImage unfocused = form.TBfay->grab().toImage();  // the same slider, position and size
  const QImage focused = form.TBfaz->grab().toImage();
  QVERIFY2(focused != unfocused, "the start shows no cue at all");
  QTest::mouseClick(form.TBax, Qt::LeftButton, {}, ChannelOf(form.TBax).thumb.center());
  QTest::mouseMove(&form, QPoint(5, 5));
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.TBax));
  QCOMPARE(form.TBax->grab().toImage(), focused);
  QCOMPARE(form.TBfaz->grab().toImage(), unfocused);
  // The keys follow the cue.
  QTest::keyClick(form.TBax, Qt::Key_Right);
  QCOMPARE(form.TBax->value(), 1);
  QCOMPARE(form.TBfaz->value(), 0);
}

void FormTest::startSettings_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<Positions>("positions");
  QTest::addColumn<bool>("rays");
  QTest::addColumn<QSize>("client");
  // TBfaz TBfay TBfax TBfd TBmn TBmsz TBmd TBax TBay TBaz
  QTest::newRow("settings") << QStringList{"--focal-z", "30", "--grid-res", "9"}
                            << Positions{30, 0, 0, 200, 9, 200, 200, 0, 0, 0} << true << QSize(416, 671);
  QTest::newRow("a box cleared") << QStringList{"--no-rays", "--cam-y=-7"}
                                 << Positions{0, 0, 0, 200, 5, 200, 200, 0, -7, 0} << false << QSize(416, 671);
  QTest::newRow("a size") << QStringList{"--size", "600x300"} << Positions{0, 0, 0, 200, 5, 200, 200, 0, 0, 0}
                          << true << QSize(616, 671);
  QTest::newRow("below the minimum") << QStringList{"--size", "100x50"}
                                     << Positions{0, 0, 0, 200, 5, 200, 200, 0, 0, 0} << true << QSize(343, 435);
  QTest::newRow("beyond the screen") << QStringList{"--size", "2000x2000"}
                                     << Positions{0, 0, 0, 200, 5, 200, 200, 0, 0, 0} << true << QSize(1024, 768);
}

void FormTest::startSettings() {
  QFETCH(QStringList, args);
  QFETCH(Positions, positions);
  QFETCH(bool, rays);
  QFETCH(QSize, client);
  std::vector<std::string> words;
  for (const QString& a : args) words.push_back(a.toStdString());
  const quorvex::WindowArgs parsed = quorvex::ParseWindowArgs(words);
  QVERIFY(std::holds_alternative<quorvex::WindowStart>(parsed));
  TMForm form(nullptr, std::get<quorvex::WindowStart>(parsed));
  QCOMPARE(Describe(Read(form)), Describe(positions));
  QCOMPARE(form.CBray->isChecked(), rays);
  QCOMPARE(form.size(), client);
  // Construction draws nothing; the first frame is quorvex-render's of these settings.
  QCOMPARE(form.redrawCount(), 0);
  QVERIFY(Show(form));
  QCOMPARE(form.size(), client);
  const QSize picture(client.width() - 16, client.height() - 371);
  QVERIFY(SamePixels(form.img->Picture(),
                     ExpectedFrame(ToScene(positions), picture.width(), picture.height(), {rays, true})));
}

void FormTest::rayTextOfKnownRays_data() {
  QTest::addColumn<Positions>("positions");
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("text");
  // TBfaz TBfay TBfax TBfd TBmn TBmsz TBmd TBax TBay TBaz
  QTest::newRow("two hits") << Positions{0, 0, 0, 200, 5, 200, 200, 0, 0, 0} << 2 << 3
                            << "Ray row 2, column 3\nFocal point (-200, 0, 0)\nGrid point (200, 40, 0)\n"
                               "Hit 1 on x- at (-100, 10, 0)\nHit 2 on x+ at (100, 30, 0)\nChord 200.99751";
  QTest::newRow("one hit") << Positions{0, 0, 0, 300, 3, 600, 100, 0, 0, 0} << 1 << 2
                           << "Ray row 1, column 2\nFocal point (-300, 0, 0)\nGrid point (100, 200, 0)\n"
                              "Hit 1 on y+ at (-100, 100, 0)\nNo chord: the line touches the cube at one point.";
  QTest::newRow("out through an edge") << Positions{0, 0, 0, 200, 5, 200, 0, 0, 0, 0} << 4 << 4
                                       << "Ray row 4, column 4\nFocal point (-200, 0, 0)\nGrid point (0, 80, 80)\n"
                                          "Hit 1 on x- at (-100, 40, 40.000004)\n"
                                          "Hit 2 on y+ at (49.999996, 100, 100)\nChord 172.33687";
  QTest::newRow("none") << Positions{0, 0, 0, 1000, 2, 1000, 0, 0, 0, 0} << 1 << 0
                        << "Ray row 1, column 0\nFocal point (-1000, 0, 0)\nGrid point (0, -250, 250)\n"
                           "Misses the cube";
}

void FormTest::rayTextOfKnownRays() {
  QFETCH(Positions, positions);
  QFETCH(int, row);
  QFETCH(int, column);
  QFETCH(QString, text);
  TMForm form;
  QVERIFY(Show(form));
  SetAll(form, positions);
  QCOMPARE(form.pinning->RayText({row, column}), text);
}

void FormTest::exportRayData() {
  TMForm form;
  QVERIFY(Show(form));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("rays.csv"));
  form.actions->ExportRayData(path);
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  QCOMPARE(lines.size(), 1 + 25 + 1);  // the header, the rays, and after the last line ending
  QCOMPARE(lines.front(), QStringLiteral("row,column,focal_x,focal_y,focal_z,grid_x,grid_y,grid_z,count,"
                                         "hit0_x,hit0_y,hit0_z,hit0_face,hit1_x,hit1_y,hit1_z,hit1_face,chord"));
  QCOMPARE(lines[1 + 2 * 5 + 3], QStringLiteral("2,3,-200,0,0,200,40,0,2,-100,10,0,x-,100,30,0,x+,200.99751"));
  QVERIFY(lines.back().isEmpty());
  // The data of the frame as it stands: after a change, the new rays.
  form.TBmn->setValue(2);
  form.actions->ExportRayData(path);
  QFile again(path);  // a new file under the name: the old one is replaced whole
  QVERIFY(again.open(QIODevice::ReadOnly));
  QCOMPARE(QString::fromUtf8(again.readAll()).count(QLatin1Char('\n')), 1 + 4);
}

void FormTest::saveTypeFromTheNameThenTheFilter_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("written");  // "" when refused
  QTest::addColumn<QByteArray>("starts");
  const QString png = QStringLiteral("PNG image (*.png)"), svg = QStringLiteral("SVG image (*.svg)");
  const QByteArray pngMagic("\x89PNG"), svgStart("<?xml");
  QTest::newRow("no suffix, SVG chosen, a dotted folder") << "out.d/vecpic" << svg << "out.d/vecpic.svg" << svgStart;
  QTest::newRow("no suffix, PNG chosen") << "out.d/vecpic" << png << "out.d/vecpic.png" << pngMagic;
  QTest::newRow("no suffix, no filter") << "vecpic" << QString() << "vecpic.png" << pngMagic;
  QTest::newRow("the name's suffix wins: .png with SVG chosen") << "x.png" << svg << "x.png" << pngMagic;
  QTest::newRow("the name's suffix wins: .SVG with PNG chosen") << "x.SVG" << png << "x.SVG" << svgStart;
  QTest::newRow("a suffix it cannot write") << "pic.jpg" << svg << "" << QByteArray();
}

void FormTest::saveTypeFromTheNameThenTheFilter() {
  QFETCH(QString, name);
  QFETCH(QString, filter);
  QFETCH(QString, written);
  QFETCH(QByteArray, starts);
  TMForm form;
  QVERIFY(Show(form));
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out.d")));
  if (written.isEmpty()) {
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, form.actions->SavePicture(dir.filePath(name), filter));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
    return;
  }
  form.actions->SavePicture(dir.filePath(name), filter);
  QFile file(dir.filePath(written));
  QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(written));
  QVERIFY(file.readAll().startsWith(starts));
}

void FormTest::saveRefusesFifosAndDevices() {
  // Opening a FIFO for writing waits for a reader: the window would hang. A device is no
  // picture's file either. Both are refused at once, the FIFO left as it was.
  TMForm form;
  QVERIFY(Show(form));
  QTemporaryDir dir;
  const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
  QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QElapsedTimer clock;
  clock.start();
  try {
    form.actions->SavePicture(fifo);
    QFAIL("a FIFO was accepted");
  } catch (const std::runtime_error& e) {
    QVERIFY2(QString::fromStdString(e.what()).contains(QStringLiteral("not a regular file")), e.what());
  }
  QVERIFY(clock.elapsed() < 5000);
  QVERIFY(QFileInfo(fifo).exists());
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, form.actions->ExportRayData(QStringLiteral("/dev/null")));
}

void FormTest::saveEndedBySignalLeavesNothing() {
  // SIGTERM while a large picture is being written: the program ends as the signal says,
  // and the temporary file it was writing goes with it. The save runs in a child of this
  // test, forked with the window drawn; the test ends it once its temporary file appears.
  TMForm form;
  QVERIFY(Show(form));
  form.resize(6016, 4371);  // a 6000 x 4000 picture, some 90 MB to encode
  QTRY_COMPARE(form.img->Bitmap().Width(), 6000);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.png"));
  const pid_t child = ::fork();
  QVERIFY(child >= 0);
  if (child == 0) {
    try {
      form.actions->SavePicture(path);
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(0);
  }
  bool seen = false;
  for (int k = 0; k < 20000 && !seen; ++k) {
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
      seen |= name.startsWith(QStringLiteral(".quorvex-"));
    }
    if (!seen) QThread::usleep(500);
  }
  ::kill(child, SIGTERM);
  int status = 0;
  QCOMPARE(::waitpid(child, &status, 0), child);
  QVERIFY2(seen, "the save ended before its temporary file was seen");
  QVERIFY(WIFSIGNALED(status));
  QCOMPARE(WTERMSIG(status), SIGTERM);
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void FormTest::savePictureAsSvg() {
  TMForm form;
  QVERIFY(Show(form));
  form.TBax->setValue(20);
  form.CBray->click();
  form.pinning->PinAt({200, 150});
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("picture.SVG"));
  form.actions->SavePicture(path);
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  // The frame's calls on the vector canvas, without the pin.
  SliderPositions s;
  s.camXDegrees = 20;
  quorvex::SvgCanvas svg;
  quorvex::DrawFrame(svg, 400, 300, quorvex::MakeScene(s), {false, true});
  QCOMPARE(file.readAll(), QByteArray::fromStdString(svg.Document()));
}

void FormTest::projectionView() {
  TMForm form;
  QVERIFY(Show(form));
  QVERIFY(!form.projectionView->isVisible());
  form.actions->projectionViewAction->trigger();
  QVERIFY(form.projectionView->isVisible());
  QVERIFY(!form.projectionView->isModal());
  QVERIFY(form.projectionView->windowTitle().startsWith(QStringLiteral("Projection")));
  QVERIFY(QTest::qWaitForWindowExposed(form.projectionView, 30000));
  // The start frame's projection: 5 x 5 cells of 102 pixels, the longest chords at the corners.
  const quorvex::ChordProjection& shown = form.projectionView->Projection();
  QCOMPARE(shown.n, 5);
  QCOMPARE(shown.k, 102);
  QVERIFY(shown.longest.has_value());
  QCOMPARE(shown.pixels[0], 0xFF000000u | 0xFDE725u);  // the last color of the map

  // Every redraw updates it, and hovering draws nothing.
  form.TBmn->setValue(7);
  QCOMPARE(form.projectionView->Projection().n, 7);
  const int redraws = form.redrawCount();
  const QRect picture = form.projectionView->PictureRect();
  QVERIFY(picture.width() > 7);
  const QPoint cell(picture.left() + picture.width() * 5 / 14, picture.top() + picture.height() * 3 / 14);
  QCOMPARE(form.projectionView->CellAt(cell), (std::optional<quorvex::RayCell>{{1, 2}}));
  QHelpEvent help(QEvent::ToolTip, cell, form.projectionView->mapToGlobal(cell));
  QCoreApplication::sendEvent(form.projectionView, &help);
  QCOMPARE(QToolTip::text(), form.pinning->RayText({1, 2}));
  QCOMPARE(form.redrawCount(), redraws);

  // A click pins that ray in the main picture.
  QTest::mouseClick(form.projectionView, Qt::LeftButton, {}, cell);
  QCOMPARE(form.pinning->PinnedRay(), (std::optional<quorvex::RayCell>{{1, 2}}));
  QVERIFY(form.img->Pin().has_value());

  // F1 there too.
  ModalBoxProbe probe;
  QTest::keyRelease(form.projectionView->windowHandle(), Qt::Key_F1);
  QCOMPARE(int(probe.boxes().size()), 1);
  QCOMPARE(probe.boxes()[0].text, QString::fromLatin1(kHelp));
}

void FormTest::cellUnder_data() {
  QTest::addColumn<int>("n");
  QTest::addColumn<int>("side");
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<QPoint>("cell");  // (column, row); (-1, -1) for none
  QTest::newRow("first cell") << 5 << 500 << QPoint(0, 0) << QPoint(0, 0);
  QTest::newRow("last pixel of the first cell") << 5 << 500 << QPoint(99, 99) << QPoint(0, 0);
  QTest::newRow("first pixel of the next column") << 5 << 500 << QPoint(100, 99) << QPoint(1, 0);
  QTest::newRow("first pixel of the next row") << 5 << 500 << QPoint(99, 100) << QPoint(0, 1);
  QTest::newRow("last cell") << 5 << 500 << QPoint(499, 499) << QPoint(4, 4);
  QTest::newRow("cells of unequal size") << 3 << 100 << QPoint(33, 34) << QPoint(0, 1);
  QTest::newRow("right of the picture") << 5 << 500 << QPoint(500, 10) << QPoint(-1, -1);
  QTest::newRow("above the picture") << 5 << 500 << QPoint(10, -1) << QPoint(-1, -1);
  QTest::newRow("a picture smaller than its cells") << 64 << 10 << QPoint(9, 0) << QPoint(57, 0);
  QTest::newRow("no picture") << 5 << 0 << QPoint(0, 0) << QPoint(-1, -1);
}

void FormTest::cellUnder() {
  QFETCH(int, n);
  QFETCH(int, side);
  QFETCH(QPoint, at);
  QFETCH(QPoint, cell);
  const std::optional<quorvex::RayCell> got = CellUnder(n, side, at.x(), at.y());
  if (cell.x() < 0) {
    QVERIFY(!got.has_value());
  } else {
    QVERIFY(got.has_value());
    QCOMPARE(got->column, cell.x());
    QCOMPARE(got->row, cell.y());
  }
}

// The entries of the Voxel grid submenu, the checked one marked with a '*'.
QStringList VoxelGridEntries(TMForm& form) {
  QStringList entries;
  for (QAction* a : form.actions->voxelGridAction->menu()->actions()) {
    entries << a->text() + (a->isChecked() ? QStringLiteral("*") : QString());
  }
  return entries;
}

TMForm* Started(const QStringList& args, std::unique_ptr<TMForm>& form) {
  std::vector<std::string> words;
  for (const QString& a : args) words.push_back(a.toStdString());
  const quorvex::WindowArgs parsed = quorvex::ParseWindowArgs(words);
  if (!std::holds_alternative<quorvex::WindowStart>(parsed)) qFatal("not a start");
  form = std::make_unique<TMForm>(nullptr, std::get<quorvex::WindowStart>(parsed));
  return form.get();
}

void FormTest::voxelGridMenu_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QStringList>("entries");
  QTest::newRow("off at the start") << QStringList{} << QStringList{"Off*", "2", "4", "8", "16", "32", "64"};
  QTest::newRow("--voxels 4, a usual side") << QStringList{"--voxels", "4"}
                                            << QStringList{"Off", "2", "4*", "8", "16", "32", "64"};
  QTest::newRow("--voxels 5, an entry of its own") << QStringList{"--voxels", "5"}
                                                   << QStringList{"Off", "2", "4", "5*", "8", "16", "32", "64"};
  QTest::newRow("--voxels 1") << QStringList{"--voxels=1"} << QStringList{"Off", "1*", "2", "4", "8", "16", "32", "64"};
  QTest::newRow("--voxels 64") << QStringList{"--voxels", "64"}
                               << QStringList{"Off", "2", "4", "8", "16", "32", "64*"};
}

void FormTest::voxelGridMenu() {
  QFETCH(QStringList, args);
  QFETCH(QStringList, entries);
  std::unique_ptr<TMForm> owner;
  TMForm& form = *Started(args, owner);
  QVERIFY(form.img->actions().contains(form.actions->voxelGridAction));
  QCOMPARE(form.actions->voxelGridAction->text(), QStringLiteral("Voxel grid"));
  QCOMPARE(VoxelGridEntries(form), entries);
  QVERIFY(form.actions->voxelGrids->isExclusive());
  // Choosing another moves the check; Off takes it back.
  QVERIFY(Show(form));
  QAction* eight = form.actions->voxelGridAction->menu()->actions().at(entries.indexOf(QStringLiteral("8")));
  eight->trigger();
  QStringList moved = entries;
  for (QString& e : moved) e.remove(QLatin1Char('*'));
  moved[moved.indexOf(QStringLiteral("8"))] += QLatin1Char('*');
  QCOMPARE(VoxelGridEntries(form), moved);
  form.actions->voxelGridAction->menu()->actions().at(0)->trigger();
  QCOMPARE(VoxelGridEntries(form).at(0), QStringLiteral("Off*"));
  QCOMPARE(VoxelGridEntries(form).filter(QStringLiteral("*")).size(), 1);
}

void FormTest::voxelsOfThePin() {
  // The centre ray of the start frame runs along the x axis, through the centres of the
  // voxels (i, 2, 2) of a 5-grid, 40 long in each: its text gains them, its pin their boxes.
  std::unique_ptr<TMForm> owner;
  TMForm& form = *Started({"--voxels", "5"}, owner);
  QVERIFY(Show(form));
  form.pinning->PinCell({2, 2});
  const QString voxels = QStringLiteral(
      "\nVoxel grid 5: 5 voxels\nVoxel 1 (0, 2, 2) 40\nVoxel 2 (1, 2, 2) 40\nVoxel 3 (2, 2, 2) 40\n"
      "Voxel 4 (3, 2, 2) 40\nVoxel 5 (4, 2, 2) 40\nVoxel lengths sum 200");
  const QString plain = QStringLiteral(
      "Ray row 2, column 2\nFocal point (-200, 0, 0)\nGrid point (200, 0, 0)\n"
      "Hit 1 on x- at (-100, 0, 0)\nHit 2 on x+ at (100, 0, 0)\nChord 200");
  QCOMPARE(form.pinning->panel->Text(), plain + voxels);
  QCOMPARE(form.img->PinVoxels().size(), std::size_t(5 * 12));
  const QImage withGrid = form.img->grab().toImage();

  // The boxes are an overlay: the bitmap, a save and a copy are the frame alone.
  QVERIFY(SamePixels(form.img->Picture(), ExpectedFrame(SliderPositions{}, 400, 300)));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("picture.png"));
  form.actions->SavePicture(path);
  QVERIFY(SamePixels(QImage(path), ExpectedFrame(SliderPositions{}, 400, 300)));
  QGuiApplication::clipboard()->clear();
  form.actions->copyPictureAction->trigger();
  QVERIFY(SamePixels(QGuiApplication::clipboard()->image(), ExpectedFrame(SliderPositions{}, 400, 300)));

  // Off: the text and the pin of the window without a grid, and fewer magenta pixels.
  form.actions->SetVoxelGrid(0);
  QCOMPARE(form.pinning->panel->Text(), plain);
  QVERIFY(form.img->PinVoxels().empty());
  QVERIFY(form.img->Pin().has_value());
  const QImage without = form.img->grab().toImage();
  QVERIFY2(CountPixels(withGrid, kPinColor) > CountPixels(without, kPinColor) + 100,
           qPrintable(QStringLiteral("%1 %2").arg(CountPixels(withGrid, kPinColor)).arg(CountPixels(without, kPinColor))));
  // Another side follows at once; a side that is no entry changes nothing.
  form.actions->SetVoxelGrid(16);
  QVERIFY(form.pinning->panel->Text().startsWith(plain + QStringLiteral("\nVoxel grid 16: 16 voxels\n")));
  form.actions->SetVoxelGrid(3);
  QVERIFY(form.pinning->panel->Text().startsWith(plain + QStringLiteral("\nVoxel grid 16: ")));
  // Unpinned, nothing is drawn over the frame.
  form.pinning->Unpin();
  QVERIFY(form.img->PinVoxels().empty());
  QVERIFY(SamePixels(form.img->grab().toImage(), ExpectedFrame(SliderPositions{}, 400, 300)));
}

void FormTest::methodOfThePin() {
  // A wide grid through the cube's middle: rays whose candidates are worked out whole and
  // turned away by the half-open rule. The panel shows the method's steps for the pinned
  // ray, and the overlay crosses those candidates out.
  std::unique_ptr<TMForm> owner;
  TMForm& form = *Started({"--grid-size", "500", "--grid-dist", "0"}, owner);
  QVERIFY(Show(form));
  SliderPositions wide;
  wide.gridSize = 500;
  wide.gridDist = 0;
  std::vector<quorvex::RayRecord> rays;
  quorvex::ProductTargets to;
  to.rays = &rays;
  quorvex::DrawProducts(quorvex::MakeScene(wide), {true, true}, 1, 1, to);
  // The first ray with such a candidate inside the picture.
  const QImage before = form.img->grab().toImage();
  QCOMPARE(CountPixels(before, kRejectedColor), 0);
  const quorvex::RayRecord* chosen = nullptr;
  for (const quorvex::RayRecord& ray : rays) {
    int whole = 0;
    for (const quorvex::MethodStep& step : quorvex::TraceMethod(ray.focal, ray.grid).steps) {
      whole += step.kind == quorvex::MethodStep::Kind::Rejected && step.known == 3;
    }
    form.pinning->PinCell({ray.row, ray.column});
    QCOMPARE(int(form.img->PinRejected().size()) <= whole, true);
    for (const quorvex::Pixel& p : form.img->PinRejected()) {
      if (p.x >= 0 && p.x < 400 && p.y >= 0 && p.y < 300) chosen = &ray;
    }
    if (chosen) break;
  }
  QVERIFY(chosen);
  QCOMPARE(form.pinning->panel->Method().toStdString(),
           quorvex::ExplainMethod(quorvex::TraceMethod(chosen->focal, chosen->grid)));
  QVERIFY(form.pinning->panel->Method().contains(QStringLiteral("off the face")));
  QVERIFY(CountPixels(form.img->grab().toImage(), kRejectedColor) > 0);
  // An overlay: the saved picture is the frame alone; unpinned, the crosses go.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("picture.png"));
  form.actions->SavePicture(path);
  QVERIFY(SamePixels(QImage(path), ExpectedFrame(wide, 400, 300)));
  form.pinning->Unpin();
  QVERIFY(form.img->PinRejected().empty());
  QCOMPARE(CountPixels(form.img->grab().toImage(), kRejectedColor), 0);
}

void FormTest::longTextsFit() {
  // A ray that touches the cube at an edge has the one-hit sentence: in a panel at its
  // narrowest it wraps (no horizontal scroll bar), its numbers stay one line each; in the
  // tooltip, at twice the usual font, no line is wider than 480 pixels.
  std::unique_ptr<TMForm> owner;
  TMForm& form = *Started({"--focal-dist", "300", "--grid-dist", "100", "--grid-size", "600",
                           "--grid-res", "3"}, owner);
  QVERIFY(Show(form));
  form.pinning->PinCell({1, 2});
  RayPanel* panel = form.pinning->panel;
  QVERIFY(QTest::qWaitForWindowExposed(panel));
  QVERIFY(panel->Text().contains(QStringLiteral("touches the cube at one point")));
  panel->resize(1, panel->height());
  QTRY_COMPARE(panel->width(), panel->minimumSizeHint().width());
  QCOMPARE(panel->text->horizontalScrollBar()->maximum(), 0);
  QTextDocument* document = panel->text->document();
  int wrapped = 0;
  for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
    if (b.text().endsWith(QLatin1Char('.'))) {
      wrapped += b.layout()->lineCount() > 1;
    } else {
      QCOMPARE(b.layout()->lineCount(), 1);  // a line of numbers, whole
    }
  }
  QCOMPARE(wrapped, 1);  // the sentence
  const QFont usual = QToolTip::font();
  QFont large = usual;
  large.setPointSizeF(usual.pointSizeF() * 2);
  QToolTip::setFont(large);
  const QString tip = form.pinning->ToolTipText({1, 2});
  QToolTip::setFont(usual);
  const QFontMetrics metrics(large);
  QVERIFY(tip.count(QLatin1Char('\n')) > panel->Text().count(QLatin1Char('\n')));
  for (const QString& line : tip.split(QLatin1Char('\n'))) {
    QVERIFY2(metrics.horizontalAdvance(line) <= RayPinning::kToolTipMaxWidth, qPrintable(line));
  }
  // Joined again, the wrapped tooltip is the ray's text.
  QCOMPARE(QString(tip).replace(QLatin1Char('\n'), QLatin1Char(' ')),
           QString(panel->Text()).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

void FormTest::panelsOpenBesideTheWindow() {
  TMForm form;
  QVERIFY(Show(form));
  const QRect available = form.screen()->availableGeometry();
  form.move(available.left() + 10, available.top() + 10);
  QTRY_COMPARE(form.frameGeometry().topLeft(), available.topLeft() + QPoint(10, 10));
  RayPanel* panel = form.pinning->panel;
  // Room on the right: there, level with the window.
  form.pinning->PinCell({2, 2});
  QVERIFY(QTest::qWaitForWindowExposed(panel));
  QCOMPARE(panel->frameGeometry().left(), form.frameGeometry().right() + 9);
  QCOMPARE(panel->frameGeometry().top(), form.frameGeometry().top());
  form.pinning->Unpin();
  QVERIFY(!panel->isVisible());
  // The window against the right edge: the panel opens on its left, and so does the
  // projection view, each beside the window and not over it.
  form.move(available.right() + 1 - form.frameGeometry().width(), available.top());
  QTRY_COMPARE(form.frameGeometry().right(), available.right());
  form.pinning->PinCell({2, 2});
  QVERIFY(QTest::qWaitForWindowExposed(panel));
  QCOMPARE(panel->frameGeometry().right(), form.frameGeometry().left() - 9);
  form.actions->projectionViewAction->trigger();
  QWidget* view = form.findChild<ProjectionView*>();
  QVERIFY(view && view->isVisible());
  QVERIFY(!view->frameGeometry().intersects(form.frameGeometry()) ||
          view->frameGeometry().width() > available.width() - form.frameGeometry().width());
  // Moved by the user, the panel stays where it was put while the program runs.
  panel->move(available.topLeft() + QPoint(5, 7));
  QTRY_COMPARE(panel->pos(), available.topLeft() + QPoint(5, 7));
  form.pinning->Unpin();
  form.move(available.topLeft() + QPoint(10, 10));
  form.pinning->PinCell({1, 1});
  QVERIFY(QTest::qWaitForWindowExposed(panel));
  QCOMPARE(panel->pos(), available.topLeft() + QPoint(5, 7));
}

void FormTest::projectionViewTools() {
  TMForm form;
  QVERIFY(Show(form));
  form.actions->projectionViewAction->trigger();
  auto* view = form.findChild<ProjectionView*>();
  QVERIFY(view && QTest::qWaitForWindowExposed(view));
  ProjectionActions* tools = form.actions->projection;
  QStringList menu;
  for (QAction* a : view->actions()) menu << a->text();
  QCOMPARE(menu, (QStringList{QString::fromUtf8("Save picture\u2026"), "Copy picture",
                              QString::fromUtf8("Export numbers\u2026"), "Color range"}));
  QCOMPARE(view->contextMenuPolicy(), Qt::ActionsContextMenu);
  QCOMPARE(tools->savePictureAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  QCOMPARE(tools->copyPictureAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));

  // Its files are quorvex-render's, byte for byte, for the frame on screen.
  QTemporaryDir dir;
  tools->SavePicture(dir.filePath(QStringLiteral("view.png")));
  tools->ExportNumbers(dir.filePath(QStringLiteral("view.npy")));
  QProcess render;
  render.setWorkingDirectory(dir.path());
  render.start(QStringLiteral(QUORVEX_RENDER_EXE),
               {"--projection", "cli.png", "--projection-data", "cli.npy"});
  QVERIFY(render.waitForFinished(60000));
  QCOMPARE(render.exitCode(), 0);
  const auto bytes = [&](const char* name) {
    QFile f(dir.filePath(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  QVERIFY(!bytes("cli.png").isEmpty());
  QCOMPARE(bytes("view.png"), bytes("cli.png"));
  QCOMPARE(bytes("view.npy"), bytes("cli.npy"));
  QGuiApplication::clipboard()->clear();
  tools->copyPictureAction->trigger();
  QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
           QImage(dir.filePath(QStringLiteral("cli.png"))).convertToFormat(QImage::Format_RGB32));

  // The pinned ray's cell is framed, and no longer once unpinned.
  QCOMPARE(CountPixels(view->grab().toImage(), kPinnedCellColor), 0);
  form.pinning->PinCell({1, 3});
  QCOMPARE(view->Pinned(), (std::optional<quorvex::RayCell>{{1, 3}}));
  QVERIFY(CountPixels(view->grab().toImage(), kPinnedCellColor) > 0);
  form.pinning->Unpin();
  QCOMPARE(view->Pinned(), std::nullopt);

  // Shortest to longest: the picture and its legend change, and so does the saved file,
  // which is then that of quorvex-render --projection-range chords.
  const QImage full = view->grab().toImage();
  tools->SetColorRange(quorvex::ProjectionRange::Chords);
  QCOMPARE(view->Projection().range, quorvex::ProjectionRange::Chords);
  const QImage chords = view->grab().toImage();
  const QRect legend(0, view->PictureRect().bottom() + 1, view->width(),
                     view->height() - view->PictureRect().bottom() - 1);
  QVERIFY(full.copy(view->PictureRect()) != chords.copy(view->PictureRect()));
  QVERIFY(full.copy(legend) != chords.copy(legend));
  tools->SavePicture(dir.filePath(QStringLiteral("view-chords.png")));
  render.start(QStringLiteral(QUORVEX_RENDER_EXE),
               {"--projection", "cli-chords.png", "--projection-range", "chords"});
  QVERIFY(render.waitForFinished(60000));
  QCOMPARE(bytes("view-chords.png"), bytes("cli-chords.png"));
}

void FormTest::mouseAndKeys() {
  // The README's two tables, in a window of their own: every row of them, nothing else.
  TMForm form;
  QVERIFY(Show(form));
  form.actions->mouseAndKeysAction->trigger();
  QWidget* window = form.actions->MouseAndKeysWindow();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QFile readme(QStringLiteral(QUORVEX_SOURCE_DIR "/README.md"));
  QVERIFY(readme.open(QIODevice::ReadOnly));
  const QString text = qobject_cast<QTextBrowser*>(window)->toPlainText();
  int rows = 0;
  bool inTables = false;
  for (const QString& line : QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'))) {
    if (line.startsWith(QStringLiteral("| on the picture | does |"))) inTables = true;
    if (!inTables) continue;
    if (line.startsWith(QStringLiteral("Export ray data"))) break;  // the prose after the tables
    if (!line.startsWith(QLatin1Char('|')) || line.startsWith(QStringLiteral("|---"))) continue;
    const QString first = line.section(QLatin1Char('|'), 1, 1).trimmed().remove(QLatin1Char('`'));
    QVERIFY2(text.contains(first), qPrintable(first));
    ++rows;
  }
  QVERIFY(rows > 10);  // both tables, their headers included
  QVERIFY(text.contains(QStringLiteral("Shift+drag")));
  QVERIFY(!text.contains(QLatin1Char('|')));  // tables, not Markdown
}

void FormTest::exportVoxelPaths() {
  {
    TMForm off;
    QVERIFY(!off.actions->exportVoxelPathsAction->isEnabled());  // no grid, no paths
    off.actions->SetVoxelGrid(8);
    QVERIFY(off.actions->exportVoxelPathsAction->isEnabled());
  }
  std::unique_ptr<TMForm> owner;
  TMForm& form = *Started({"--voxels", "5"}, owner);
  QVERIFY(Show(form));
  QAction* exportAction = form.actions->exportVoxelPathsAction;
  QVERIFY(exportAction->isEnabled());

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("voxels.csv"));
  form.actions->ExportVoxelPaths(path);
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  QVERIFY(text.startsWith(QStringLiteral("row,column,step,i,j,k,length\n")));
  QVERIFY(text.endsWith(QLatin1Char('\n')));
  // The centre ray along the x axis: the voxels (i, 2, 2) of the 5-grid, 40 long in each.
  QVERIFY2(text.contains(QStringLiteral("\n2,2,0,0,2,2,40\n2,2,1,1,2,2,40\n2,2,2,2,2,2,40\n"
                                        "2,2,3,3,2,2,40\n2,2,4,4,2,2,40\n")),
           qPrintable(text.left(400)));
  // Every ray of the 5 x 5 grid, in order: the rows begin with row 0 and end with row 4.
  const QStringList lines = text.trimmed().split(QLatin1Char('\n'));
  QVERIFY(lines[1].startsWith(QStringLiteral("0,0,0,")));
  QVERIFY(lines.back().startsWith(QStringLiteral("4,4,")));

  // Off again: disabled, and the writer refuses a grid of no side, leaving the file.
  form.actions->SetVoxelGrid(0);
  QVERIFY(!exportAction->isEnabled());
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, form.actions->ExportVoxelPaths(path));
  QFile kept(path);
  QVERIFY(kept.open(QIODevice::ReadOnly));
  QCOMPARE(QString::fromUtf8(kept.readAll()), text);
}

void FormTest::saveAnimation() {
  TMForm form;
  QVERIFY(Show(form));
  form.activateWindow();
  QTRY_VERIFY(form.isActiveWindow());
  form.TBaz->setValue(30);
  QTest::mouseClick(form.CBray, Qt::LeftButton);
  QVERIFY(!form.CBray->isChecked());
  form.pinning->PinAt({200, 150});  // the pin is no part of a saved frame
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sweep.png"));

  // The answer the dialogs would give, and the slider they were asked about.
  const quorvex::Slider* asked = nullptr;
  std::optional<PictureActions::AnimationAnswer> answer;
  form.actions->askAnimation = [&](const quorvex::Slider& slider) {
    asked = &slider;
    return answer;
  };

  // The focused slider is the one asked about; cancelled, nothing is written.
  form.TBmn->setFocus();
  QTRY_VERIFY(form.TBmn->hasFocus());
  form.actions->saveAnimationAction->trigger();
  QVERIFY(asked != nullptr);
  QCOMPARE(QString::fromLatin1(asked->control), QStringLiteral("TBmn"));
  QVERIFY(!QFileInfo::exists(path));

  // With the focus on a check box, the slider that had it last.
  form.TBfd->setFocus();
  form.CBrisc->setFocus();
  QTRY_VERIFY(form.CBrisc->hasFocus());
  form.actions->saveAnimationAction->trigger();
  QCOMPARE(QString::fromLatin1(asked->control), QStringLiteral("TBfd"));

  // Answered: the sweep of the frame as shown, every other setting kept, byte for byte
  // what quorvex-render --animation writes of those settings.
  const quorvex::Sweep sweep{asked, 100, 300, 100};
  answer = PictureActions::AnimationAnswer{sweep, path};
  form.actions->saveAnimationAction->trigger();
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  quorvex::FrameSettings shown;
  shown.sliders.camZDegrees = 30;
  shown.boxes.CBray = false;
  QByteArray expected;
  const quorvex::WriteResult made = quorvex::EncodeAnimation(shown, sweep, {}, [&](std::span<const std::byte> b) {
    expected.append(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
    return true;
  });
  QVERIFY(made.ok);
  QCOMPARE(written, expected);
  // The still picture a viewer without APNG shows is the first frame.
  SliderPositions first;
  first.camZDegrees = 30;
  first.focalDist = 100;
  QVERIFY(SamePixels(QImage(path), ExpectedFrame(first, 400, 300, {false, true})));
  // The window itself is as it was.
  QCOMPARE(form.TBfd->value(), 200);

  // A file that cannot be written: the error box, and nothing left behind.
  answer = PictureActions::AnimationAnswer{sweep, dir.filePath(QStringLiteral("no/such/sweep.png"))};
  ModalBoxProbe probe;
  form.actions->saveAnimationAction->trigger();
  QCOMPARE(probe.boxes().size(), std::size_t(1));
  QVERIFY2(probe.boxes()[0].text.contains(QStringLiteral("the folder does not exist")),
           qPrintable(probe.boxes()[0].text));
}

void FormTest::sweepDialog() {
  // The slider's full range in steps of 1 to begin with; OK only for a sweep that can be drawn.
  for (const quorvex::Slider& slider : quorvex::kSliders) {
    SweepDialog dialog(slider);
    QCOMPARE(dialog.from->value(), slider.min);
    QCOMPARE(dialog.to->value(), slider.max);
    QCOMPARE(dialog.step->value(), 1);
    QCOMPARE(dialog.frames->text(), QStringLiteral("%1 frames").arg(slider.max - slider.min + 1));
    QVERIFY(dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled());
    const quorvex::Sweep chosen = dialog.Chosen();
    QCOMPARE(chosen.slider, &slider);
  }
  SweepDialog dialog(quorvex::kSliders[0]);  // focal Z, -180 to 180
  dialog.step->setValue(-1);
  QVERIFY(!dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled());
  QCOMPARE(dialog.frames->text(), QStringLiteral("Step must be positive to go from -180 to 180"));
  dialog.from->setValue(30);
  dialog.to->setValue(-30);
  dialog.step->setValue(-10);
  QVERIFY(dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled());
  QCOMPARE(dialog.frames->text(), QStringLiteral("7 frames"));
  dialog.step->setValue(0);
  QVERIFY(!dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled());
  dialog.to->setValue(30);
  dialog.step->setValue(100);
  QCOMPARE(dialog.frames->text(), QStringLiteral("1 frame"));
  const quorvex::Sweep chosen = dialog.Chosen();
  QCOMPARE(chosen.from, 30);
  QCOMPARE(chosen.to, 30);
  QCOMPARE(chosen.step, 100);
}

QTEST_MAIN(FormTest)
#include "tmform_test.moc"

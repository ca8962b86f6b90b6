// Tests of FormLayout: the sliders as their rows describe them, the start geometry (also
// run on screens smaller than the window), the anchors and the smallest window.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <QSlider>
#include <QStyleFactory>
#include <QTest>

#include "app/tmform.h"
#include "app/window_test.h"

using quorvex::SliderPositions;

class FormLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { QApplication::setStyle(QStringLiteral("Fusion")); }
  void sliderSettings_data();
  void sliderSettings();
  void startGeometry();
  void layoutFollowsAnchors_data();
  void layoutFollowsAnchors();
  void smallestWindow_data();
  void smallestWindow();
  void bothLayouts_data();
  void bothLayouts();
  void besideAndBackKeepsThePicture();
};

void FormLayoutTest::sliderSettings_data() {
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

void FormLayoutTest::sliderSettings() {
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

void FormLayoutTest::startGeometry() {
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

void FormLayoutTest::layoutFollowsAnchors_data() {
  QTest::addColumn<int>("dx");
  QTest::addColumn<int>("dy");
  QTest::newRow("as designed") << 0 << 0;
  QTest::newRow("one pixel each way") << 1 << 1;
  QTest::newRow("wider") << 200 << 0;
  QTest::newRow("taller") << 0 << 57;
  QTest::newRow("both") << 300 << 90;
  QTest::newRow("narrower and shorter") << -70 << -60;
}

void FormLayoutTest::layoutFollowsAnchors() {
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

void FormLayoutTest::smallestWindow_data() {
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

void FormLayoutTest::smallestWindow() {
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

// Both arrangements at the sizes of a maximised window on three common screens: every
// control inside the window, none over another or over the picture, and the picture the
// library's frame at its size. Run on a screen large enough for all three.
void FormLayoutTest::bothLayouts_data() {
  QTest::addColumn<bool>("beside");
  QTest::addColumn<QSize>("client");
  QTest::addColumn<QSize>("picture");
  QTest::newRow("below, 1024 x 600") << false << QSize(1024, 575) << QSize(1008, 204);
  QTest::newRow("below, 1366 x 768") << false << QSize(1366, 740) << QSize(1350, 369);
  QTest::newRow("below, 1920 x 1080") << false << QSize(1920, 1050) << QSize(1904, 679);
  QTest::newRow("beside, 1024 x 600") << true << QSize(1024, 575) << QSize(600, 559);
  QTest::newRow("beside, 1366 x 768") << true << QSize(1366, 740) << QSize(942, 724);
  QTest::newRow("beside, 1920 x 1080") << true << QSize(1920, 1050) << QSize(1496, 1034);
}

void FormLayoutTest::bothLayouts() {
  QFETCH(bool, beside);
  QFETCH(QSize, client);
  QFETCH(QSize, picture);
  const auto parsed = quorvex::ParseWindowArgs(std::vector<std::string>{"--layout", beside ? "side" : "below"});
  TMForm form(nullptr, std::get<quorvex::WindowStart>(parsed));
  if (form.screen()->availableGeometry().width() < client.width() ||
      form.screen()->availableGeometry().height() < client.height()) {
    QSKIP("the screen is smaller than the window (quorvex_app_form_layouts runs it on a large one)");
  }
  QCOMPARE(form.besideAction->isChecked(), beside);
  QVERIFY(Show(form));
  form.resize(client);
  QTRY_COMPARE(form.size(), client);
  QCOMPARE(form.img->size(), picture);
  QVERIFY(SamePixels(form.img->Picture(), ExpectedFrame(SliderPositions{}, picture.width(), picture.height())));
  // The bottom slider's rectangle reaches 2 pixels below the controls' block, as designed.
  const QRect inside(0, 0, client.width(), client.height() + 2);
  std::vector<QWidget*> controls;
  for (QWidget* w : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w->isWindow()) continue;
    QVERIFY2(inside.contains(w->geometry()), qPrintable(w->objectName()));
    if (w != form.img) controls.push_back(w);
  }
  QCOMPARE(controls.size(), std::size_t(22));
  for (QWidget* w : controls) {
    QVERIFY2(!w->geometry().intersects(form.img->geometry()), qPrintable(w->objectName()));
    for (QWidget* v : controls) {
      QVERIFY2(v == w || !v->geometry().intersects(w->geometry()),
               qPrintable(w->objectName() + QStringLiteral(" over ") + v->objectName()));
    }
  }
  if (beside) {
    // The column right of the picture, level with its top; the sliders at their designed width.
    QCOMPARE(form.TBfaz->geometry(), QRect(client.width() - 416 + 104, 38, 311, 30));
    QCOMPARE(form.CBray->pos(), QPoint(client.width() - 416 + 111, 15));
  } else {
    QCOMPARE(form.TBfaz->geometry(), QRect(104, 338 + client.height() - 671, 311 + client.width() - 416, 30));
  }
}

void FormLayoutTest::besideAndBackKeepsThePicture() {
  // From the designed window to the column and back: the picture keeps its size each
  // way, the window changes round it, and back below every pixel of the window is what
  // it was.
  TMForm form;
  QVERIFY(Show(form));
  const QImage designed = form.grab().toImage();
  const QSize minimum = form.minimumSize();
  form.besideAction->trigger();
  QVERIFY(form.besideAction->isChecked());
  QTRY_COMPARE(form.size(), QSize(824, 371));  // 400 x 355: the column is 371 high
  QCOMPARE(form.img->size(), QSize(400, 355));
  QCOMPARE(form.minimumSize(), QSize(488, 371));
  form.resize(900, 400);
  QTRY_COMPARE(form.img->size(), QSize(476, 384));
  form.SetControlsBeside(false);
  QVERIFY(!form.besideAction->isChecked());
  QCOMPARE(form.minimumSize(), minimum);
  form.resize(416, 671);
  QTRY_COMPARE(form.size(), QSize(416, 671));
  QCOMPARE(form.grab().toImage(), designed);
}

QUORVEX_WINDOW_TEST(FormLayoutTest);
#include "form_layout_test.moc"

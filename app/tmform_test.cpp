// Tests of TMForm: its start state and captions, what redraws it, F1's help, the resets
// of Enter and the double-click, and the failures of a redraw.
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QWindow>

#include "app/modal_box_probe_test.h"
#include "app/tmform.h"
#include "app/window_test.h"
#include "render/scene.h"

using quorvex::SliderPositions;

namespace {

// The angle sliders in the order a double-click resets them.
const std::array<const char*, 6> kResetOrder = {"TBax", "TBay", "TBaz", "TBfaz", "TBfay", "TBfax"};

std::array<QLabel*, 10> CaptionLabels(TMForm& form) {
  return {form.LblFz, form.LblFy, form.LblFx, form.LblFdst, form.LblGres,
          form.LblGsize, form.LblGdst, form.LblCax, form.LblCay, form.LblCaz};
}

QStringList Captions(TMForm& form) {
  QStringList texts;
  for (QLabel* l : CaptionLabels(form)) texts << l->text();
  return texts;
}

}  // namespace

class FormTest : public QObject {
  Q_OBJECT

 private slots:
  void startState();
  void firstFrame();
  void captionsFitLeftOfSliders();
  void tabOrderAndFocus();
  void accessibleNames_data();
  void accessibleNames();
  void startSettings_data();
  void startSettings();
  void sliderChanges_data();
  void sliderChanges();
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
};

// --- Start --------------------------------------------------------------------------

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

QUORVEX_WINDOW_TEST(FormTest);
#include "tmform_test.moc"

// Tests of RayPinning: the pin follows its ray through redraws and waits for the
// double-click, hovering shows a ray's numbers or the hints, and the pinned ray's text,
// voxels and method.
#include <memory>
#include <optional>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "app/image_view.h"
#include "app/picture_actions.h"
#include "app/ray_panel.h"
#include "app/ray_pinning.h"
#include "app/tmform.h"
#include "app/window_test.h"
#include "products/frame_products.h"
#include "products/method_walk.h"
#include "products/ray_explanation.h"
#include "render/scene.h"

using quorvex::SliderPositions;

class RayPinningTest : public QObject {
  Q_OBJECT

 private slots:
  void pinFollowsItsRay();
  void pinWaitsForTheDoubleClick();
  void hoverShowsRayOrHints();
  void rayTextOfKnownRays_data();
  void rayTextOfKnownRays();
  void voxelsOfThePin();
  void methodOfThePin();
  void methodStepByStep();
  void zoomForTheBackOfTheRoom();
};

void RayPinningTest::pinFollowsItsRay() {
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
  QCOMPARE(form.img->grab().toImage().pixel(centre), kPinRgb);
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

void RayPinningTest::pinWaitsForTheDoubleClick() {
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

void RayPinningTest::hoverShowsRayOrHints() {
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

void RayPinningTest::rayTextOfKnownRays_data() {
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

void RayPinningTest::rayTextOfKnownRays() {
  QFETCH(Positions, positions);
  QFETCH(int, row);
  QFETCH(int, column);
  QFETCH(QString, text);
  TMForm form;
  QVERIFY(Show(form));
  SetAll(form, positions);
  QCOMPARE(form.pinning->RayText({row, column}), text);
}

void RayPinningTest::voxelsOfThePin() {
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
  QVERIFY2(CountPixels(withGrid, kPinRgb) > CountPixels(without, kPinRgb) + 100,
           qPrintable(QStringLiteral("%1 %2").arg(CountPixels(withGrid, kPinRgb)).arg(CountPixels(without, kPinRgb))));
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

void RayPinningTest::methodOfThePin() {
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
  QCOMPARE(CountPixels(before, kRejectedRgb), 0);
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
  QVERIFY(CountPixels(form.img->grab().toImage(), kRejectedRgb) > 0);
  // An overlay: the saved picture is the frame alone; unpinned, the crosses go.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("picture.png"));
  form.actions->SavePicture(path);
  QVERIFY(SamePixels(QImage(path), ExpectedFrame(wide, 400, 300)));
  form.pinning->Unpin();
  QVERIFY(form.img->PinRejected().empty());
  QCOMPARE(CountPixels(form.img->grab().toImage(), kRejectedRgb), 0);
}

// Previous and Next, and Left and Right in the panel, walk the pinned ray's method: each
// step's lines marked, the picture the frame with the pin and the step as quorvex-render
// --pin --step draws it; a save holds the step only with the pin; a new pin or none gives
// the frame back.
void RayPinningTest::methodStepByStep() {
  TMForm form;
  QVERIFY(Show(form));
  form.TBfaz->setValue(30);
  SliderPositions s;
  s.focalZDegrees = 30;
  const quorvex::Scene scene = quorvex::MakeScene(s);
  const quorvex::RayCell cell{2, 3};
  form.pinning->PinCell(cell);
  RayPanel* panel = form.pinning->panel;
  QVERIFY(!panel->previousButton->isEnabled());
  QVERIFY(panel->nextButton->isEnabled());
  QVERIFY(panel->stepLabel->text().isEmpty());
  QVERIFY(panel->method->extraSelections().isEmpty());
  QVERIFY(!form.img->PinInBitmap());

  std::vector<quorvex::RayRecord> rays;
  quorvex::ProductTargets to;
  to.rays = &rays;
  quorvex::DrawProducts(scene, {true, true}, 400, 300, to);
  const quorvex::RayRecord& ray = rays[2 * 5 + 3];
  const std::vector<quorvex::WalkStep> walk =
      quorvex::WalkMethod(quorvex::TraceMethod(ray.focal, ray.grid));
  QCOMPARE(int(walk.size()), quorvex::kWalkSteps);
  const auto withStep = [&](int step) {
    quorvex::RasterCanvas expected;
    quorvex::DrawProducts(scene, {}, 400, 300, {.picture = &expected}, {},
                          quorvex::PinnedRay{cell, 0, step});
    return expected;
  };
  for (int step = 1; step <= quorvex::kWalkSteps; ++step) {
    // Next's button for the first half, the Right key in the method's text for the rest.
    if (step <= 3) {
      QTest::mouseClick(panel->nextButton, Qt::LeftButton);
    } else {
      QTest::keyClick(panel->method, Qt::Key_Right);
    }
    QCOMPARE(form.pinning->Step(), step);
    QCOMPARE(panel->stepLabel->text(), QStringLiteral("Step %1 of 7").arg(step));
    QVERIFY(form.img->PinInBitmap());
    QVERIFY(SamePixels(form.img->Picture(), withStep(step)));
    const QList<QTextEdit::ExtraSelection> marks = panel->method->extraSelections();
    QCOMPARE(marks.size(), 1);
    const quorvex::WalkStep& shown = walk[std::size_t(step - 1)];
    QStringList lines;
    for (const std::string& line : shown.lines) lines << QString::fromStdString(line);
    QCOMPARE(marks[0].cursor.selectedText(),
             lines.join(QChar(0x2029)));  // Qt's paragraph separator
    QCOMPARE(panel->previousButton->isEnabled(), true);
    QCOMPARE(panel->nextButton->isEnabled(), step < quorvex::kWalkSteps);
  }
  // Past the last step nothing moves; Left goes back one.
  QTest::keyClick(panel->method, Qt::Key_Right);
  QCOMPARE(form.pinning->Step(), quorvex::kWalkSteps);
  QTest::keyClick(panel->text, Qt::Key_Left);
  QCOMPARE(form.pinning->Step(), quorvex::kWalkSteps - 1);

  // Redraws keep the step.
  form.CBray->click();
  form.CBray->click();
  QCOMPARE(form.pinning->Step(), quorvex::kWalkSteps - 1);
  QVERIFY(SamePixels(form.img->Picture(), withStep(quorvex::kWalkSteps - 1)));

  // Saves: the frame alone without the pin in saves, the step with it.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("picture.png"));
  form.actions->SavePicture(path);
  QVERIFY(SamePixels(QImage(path), ExpectedFrame(s, 400, 300)));
  form.actions->pinInSavesAction->trigger();
  form.actions->SavePicture(path);
  QVERIFY(SamePixels(QImage(path), withStep(quorvex::kWalkSteps - 1)));
  QVERIFY(form.actions->RenderCommand().contains(QStringLiteral(" --pin 2,3 --step 6 ")));
  form.actions->pinInSavesAction->trigger();

  // Another pin starts at the whole method, the frame drawn without the step.
  form.pinning->PinCell({1, 1});
  QCOMPARE(form.pinning->Step(), 0);
  QVERIFY(!form.img->PinInBitmap());
  QVERIFY(SamePixels(form.img->Picture(), ExpectedFrame(s, 400, 300)));
  QVERIFY(panel->method->extraSelections().isEmpty());
  QTest::mouseClick(panel->nextButton, Qt::LeftButton);
  QCOMPARE(form.pinning->Step(), 1);
  form.pinning->Unpin();
  QCOMPARE(form.pinning->Step(), 0);
  QVERIFY(SamePixels(form.img->Picture(), ExpectedFrame(s, 400, 300)));
}

// Ctrl+plus, Ctrl+minus and Ctrl+0: the frame of a picture Z times smaller drawn at scale
// Z (quorvex-render --size W/Z x H/Z --scale Z), filling the same widget; the mouse picks
// in the frame's pixels; the panel's text and the tooltips Z times as large.
void RayPinningTest::zoomForTheBackOfTheRoom() {
  TMForm form;
  QVERIFY(Show(form));
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  const QFont panelFont = form.pinning->panel->method->font();
  const QFont tipFont = QToolTip::font();
  QCOMPARE(form.Zoom(), 1);

  QTest::keyClick(&form, Qt::Key_Plus, Qt::ControlModifier);
  QCOMPARE(form.Zoom(), 2);
  quorvex::RasterCanvas expected;
  quorvex::Look look;
  look.scale = 2;
  quorvex::DrawProducts(quorvex::MakeScene({}), {}, 200, 150, {.picture = &expected}, look);
  QVERIFY(SamePixels(form.img->Picture(), expected));
  QCOMPARE(form.img->grab().toImage().size(), QSize(form.img->width(), form.img->height()));
  QVERIFY(form.actions->RenderCommand().contains(QStringLiteral("--size 200x150 --scale 2 ")));
  QCOMPARE(form.pinning->panel->method->font(), ZoomedFont(panelFont, 2));
  QVERIFY(form.pinning->panel->method->font() != panelFont);
  QCOMPARE(QToolTip::font().pointSizeF(), 2 * tipFont.pointSizeF());
  // The widget's centre is the frame's (100, 75): the ray drawn there is pinned.
  const std::optional<quorvex::RayCell> atCentre = form.pinning->RayAt({100, 75});
  QVERIFY(atCentre.has_value());
  QTest::mouseClick(form.img, Qt::LeftButton, {}, QPoint(201, 151));
  QTRY_COMPARE(form.pinning->PinnedRay(), atCentre);
  // The pin is drawn over the zoomed picture, on the ray.
  QCOMPARE(form.img->grab().toImage().pixel(QPoint(200, 150)), kPinRgb);

  // The keys work from the panel too; the zoom stops at kMaxZoom and at 1.
  form.pinning->panel->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form.pinning->panel));
  for (int k = 0; k < 5; ++k)
    QTest::keyClick(form.pinning->panel, Qt::Key_Equal, Qt::ControlModifier);
  QCOMPARE(form.Zoom(), TMForm::kMaxZoom);
  QTest::keyClick(form.pinning->panel, Qt::Key_Minus, Qt::ControlModifier);
  QCOMPARE(form.Zoom(), TMForm::kMaxZoom - 1);
  QTest::keyClick(form.pinning->panel, Qt::Key_0, Qt::ControlModifier);
  QCOMPARE(form.Zoom(), 1);
  QTest::keyClick(form.pinning->panel, Qt::Key_Minus, Qt::ControlModifier);
  QCOMPARE(form.Zoom(), 1);
  // Back at 1, the frame is the plain one again, and so are the fonts.
  form.pinning->Unpin();
  QVERIFY(SamePixels(form.img->Picture(), ExpectedFrame(SliderPositions{}, 400, 300)));
  QCOMPARE(form.pinning->panel->method->font(), panelFont);
  QCOMPARE(QToolTip::font(), tipFont);
}

QUORVEX_WINDOW_TEST(RayPinningTest);
#include "ray_pinning_test.moc"

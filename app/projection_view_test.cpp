// Tests of ProjectionView: the projection of the frame shown, followed and hovered, a
// click on a cell pins its ray, and the cell under a point.
#include <optional>

#include <QSlider>
#include <QTest>
#include <QToolTip>

#include "app/modal_box_probe_test.h"
#include "app/picture_actions.h"
#include "app/projection_view.h"
#include "app/ray_pinning.h"
#include "app/tmform.h"
#include "app/window_test.h"

// Checks the projection window in two ways: as part of a running TMForm, and through its cell
// arithmetic alone. projectionView opens the window by its menu action, then changes the grid,
// hovers, clicks and presses F1 in turn, each step building on the state the previous one left.
// cellUnder needs no form: Qt Test runs it once for each row that cellUnder_data adds.
class ProjectionViewTest : public QObject {
  Q_OBJECT

 private slots:
  void projectionView();
  void cellUnder_data();
  void cellUnder();
};

void ProjectionViewTest::projectionView() {
  TMForm form;
  QVERIFY(Show(form));
  QVERIFY(!form.projectionView->isVisible());
  form.actions->projectionViewAction->trigger();
  QVERIFY(form.projectionView->isVisible());
  QVERIFY(!form.projectionView->isModal());
  QVERIFY(form.projectionView->windowTitle().startsWith(QStringLiteral("Projection")));
  // The positions used below depend on the window's real size and place, so it has to be on screen
  // first.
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
  // Counted after the slider's own redraw, so that an equal count later shows that hovering caused
  // none.
  const int redraws = form.redrawCount();
  const QRect picture = form.projectionView->PictureRect();
  // Leaves each of the 7 columns at least one pixel.
  QVERIFY(picture.width() > 7);
  // The middle of column 2 and row 1, as 5/14 is 2.5/7 and 3/14 is 1.5/7. In a square of 384 that
  // is (137, 82) from its corner, and 137 * 7 / 384 = 2, 82 * 7 / 384 = 1.
  const QPoint cell(picture.left() + picture.width() * 5 / 14, picture.top() + picture.height() * 3 / 14);
  QCOMPARE(form.projectionView->CellAt(cell), (std::optional<quorvex::RayCell>{{1, 2}}));
  QHelpEvent help(QEvent::ToolTip, cell, form.projectionView->mapToGlobal(cell));
  // sendEvent returns once the event is handled, so the tooltip can be compared at once, without
  // waiting for a real hover.
  QCoreApplication::sendEvent(form.projectionView, &help);
  QCOMPARE(QToolTip::text(), form.pinning->RayText({1, 2}));
  QCOMPARE(form.redrawCount(), redraws);

  // A click pins that ray in the main picture.
  QTest::mouseClick(form.projectionView, Qt::LeftButton, {}, cell);
  QCOMPARE(form.pinning->PinnedRay(), (std::optional<quorvex::RayCell>{{1, 2}}));
  QVERIFY(form.img->Pin().has_value());

  // F1 there too.
  ModalBoxProbe probe;
  // Sent to the native window rather than the widget, with the probe already in place when the
  // help box opens.
  QTest::keyRelease(form.projectionView->windowHandle(), Qt::Key_F1);
  QCOMPARE(int(probe.boxes().size()), 1);
  QCOMPARE(probe.boxes()[0].text, QString::fromLatin1(kHelp));
}

void ProjectionViewTest::cellUnder_data() {
  // The column names must match those that cellUnder fetches.
  QTest::addColumn<int>("n");
  QTest::addColumn<int>("side");
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<QPoint>("cell");  // (column, row); (-1, -1) for none
  QTest::newRow("first cell") << 5 << 500 << QPoint(0, 0) << QPoint(0, 0);
  QTest::newRow("last pixel of the first cell") << 5 << 500 << QPoint(99, 99) << QPoint(0, 0);
  // 100 * 5 / 500 is exactly 1, while 99 * 5 / 500 still rounds down to 0.
  QTest::newRow("first pixel of the next column") << 5 << 500 << QPoint(100, 99) << QPoint(1, 0);
  QTest::newRow("first pixel of the next row") << 5 << 500 << QPoint(99, 100) << QPoint(0, 1);
  QTest::newRow("last cell") << 5 << 500 << QPoint(499, 499) << QPoint(4, 4);
  // The three cells are 34, 33 and 33 pixels wide, so 33 is the last pixel of the first and 34
  // begins the second.
  QTest::newRow("cells of unequal size") << 3 << 100 << QPoint(33, 34) << QPoint(0, 1);
  QTest::newRow("right of the picture") << 5 << 500 << QPoint(500, 10) << QPoint(-1, -1);
  // Without the bounds check, -1 * 5 / 500 would round to row 0.
  QTest::newRow("above the picture") << 5 << 500 << QPoint(10, -1) << QPoint(-1, -1);
  // 9 * 64 / 10 = 57: with fewer pixels than cells, some cells have no pixel, here the last six
  // columns among them.
  QTest::newRow("a picture smaller than its cells") << 64 << 10 << QPoint(9, 0) << QPoint(57, 0);
  QTest::newRow("no picture") << 5 << 0 << QPoint(0, 0) << QPoint(-1, -1);
}

void ProjectionViewTest::cellUnder() {
  QFETCH(int, n);
  QFETCH(int, side);
  QFETCH(QPoint, at);
  QFETCH(QPoint, cell);
  const std::optional<quorvex::RayCell> got = CellUnder(n, side, at.x(), at.y());
  if (cell.x() < 0) {
    QVERIFY(!got.has_value());
  } else {
    QVERIFY(got.has_value());
    // The table holds (column, row) as x and y, whereas a RayCell is written row first.
    QCOMPARE(got->column, cell.x());
    QCOMPARE(got->row, cell.y());
  }
}

QUORVEX_WINDOW_TEST(ProjectionViewTest);
#include "projection_view_test.moc"

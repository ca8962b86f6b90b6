// Tests of SliderDrag: a drag on the picture turns the camera, or with Shift the focal
// point, and a failing redraw while turning is reported.
#include <stdexcept>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>

#include "app/modal_box_probe_test.h"
#include "app/tmform.h"
#include "app/window_test.h"

namespace {

// Synthetic mouse events sent to the picture of a shown TMForm play whole drags, and the sliders,
// the redraws and the final picture are checked. SendMouse uses sendEvent, which returns after the
// event has been handled, so redraws can be counted right after a move. The rows of dragTurns_data
// give the start, the pointer offsets and the expected outcome, and dragTurns plays one as press,
// moves and release. Both tests use testHookAfterCaptions, one to record positions, the other to
// make a redraw fail.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = {}) {
  QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, modifiers);
  QCoreApplication::sendEvent(w, &event);
}

}  // namespace

class SliderDragTest : public QObject {
  Q_OBJECT

 private slots:
  void dragTurns_data();
  void dragTurns();
  void dragFailureIsReported();
};

void SliderDragTest::dragTurns_data() {
  QTest::addColumn<bool>("shift");
  QTest::addColumn<Positions>("start");
  QTest::addColumn<QList<QPoint>>("moves");  // offsets from the press point
  QTest::addColumn<Positions>("after");
  QTest::addColumn<QList<int>>("redrawsPerMove");
  // TBfaz TBfay TBfax TBfd TBmn TBmsz TBmd TBax TBay TBaz
  const Positions rest{0, 0, 0, 200, 5, 200, 200, 0, 0, 0};
  // One pixel is one slider step: 30 to the right takes TBaz from 0 to 30, and 40 down takes TBax
  // from 0 to -40, both within a single redraw.
  QTest::newRow("right and down") << false << rest << QList<QPoint>{{30, 40}}
                                  << Positions{0, 0, 0, 200, 5, 200, 200, -40, 0, 30} << QList<int>{1};
  // Offsets count from the press, not from the previous move: TBaz goes from -5 to 15, stays there
  // while TBax goes to 27, and {0, 0} brings back 12 and -5 exactly.
  QTest::newRow("on and back to the press point")
      << false << Positions{0, 0, 0, 200, 5, 200, 200, 12, 7, -5}
      << QList<QPoint>{{20, 0}, {20, -15}, {0, 0}} << Positions{0, 0, 0, 200, 5, 200, 200, 12, 7, -5}
      << QList<int>{1, 1, 1};
  // Angles wrap round instead of stopping at the end: 170 + 15 = 185 becomes -175, and -175 - 10 =
  // -185 becomes 175.
  QTest::newRow("past 180") << false << Positions{0, 0, 0, 200, 5, 200, 200, -175, 0, 170}
                            << QList<QPoint>{{15, 10}}
                            << Positions{0, 0, 0, 200, 5, 200, 200, 175, 0, -175} << QList<int>{1};
  // The second move has the same offset as the first, so no slider changes and no redraw may
  // follow.
  QTest::newRow("a move that changes nothing") << false << rest << QList<QPoint>{{10, 0}, {10, 0}}
                                               << Positions{0, 0, 0, 200, 5, 200, 200, 0, 0, 10}
                                               << QList<int>{1, 0};
  // With Shift the same signs apply to the other pair: -25 across puts TBfaz at -25, 35 down puts
  // TBfay at -35, and TBax and TBaz stay at 0.
  QTest::newRow("Shift swings the focal point") << true << rest << QList<QPoint>{{-25, 35}}
                                                << Positions{-25, -35, 0, 200, 5, 200, 200, 0, 0, 0}
                                                << QList<int>{1};
  // The threshold is a setting of the platform, so it is read at run time; one pixel less, along
  // either axis, must not start a turn.
  const int near = QApplication::startDragDistance() - 1;
  QTest::newRow("short of the drag distance") << false << rest << QList<QPoint>{{near, 0}, {0, near}}
                                              << rest << QList<int>{0, 0};
  QTest::newRow("no movement") << false << rest << QList<QPoint>{} << rest << QList<int>{};
}

void SliderDragTest::dragTurns() {
  QFETCH(bool, shift);
  QFETCH(Positions, start);
  QFETCH(QList<QPoint>, moves);
  QFETCH(Positions, after);
  QFETCH(QList<int>, redrawsPerMove);
  TMForm form;
  QVERIFY(Show(form));
  SetAll(form, start);
  std::vector<Positions> seen;
  // Installed only after Show and SetAll, so that the redraws they cause are not counted.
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
  // back() must not be called on an empty list, so a row without moves releases at the press
  // point.
  SendMouse(form.img, QEvent::MouseButtonRelease, press + (moves.isEmpty() ? QPoint() : moves.back()),
            Qt::LeftButton, Qt::NoButton);
  // The release itself draws nothing, since the last move has already shown the final positions.
  QCOMPARE(seen.size(), beforeRelease);
  QCOMPARE(Describe(Read(form)), Describe(after));
  // The last redraw saw both sliders of its move set, and the frame is the library's.
  if (!seen.empty()) QCOMPARE(Describe(seen.back()), Describe(after));
  QVERIFY(SamePixels(form.img->Picture(), ExpectedFrame(ToScene(after), 400, 300)));
  // Captions follow, as for any slider change.
  QCOMPARE(form.LblCaz->text(), QStringLiteral("Cam. Z (%1):").arg(At(after, "TBaz")));
}

void SliderDragTest::dragFailureIsReported() {
  TMForm form;
  QVERIFY(Show(form));
  form.testHookAfterCaptions = [] { throw std::runtime_error("no frame while turning"); };
  // In place before the drag, so that it is there when the box opens.
  ModalBoxProbe probe;
  SendMouse(form.img, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
  SendMouse(form.img, QEvent::MouseMove, {80, 50}, Qt::NoButton, Qt::LeftButton);
  // Waits with the event loop running, as the box need not be open when the move returns.
  QTRY_COMPARE(int(probe.boxes().size()), 1);
  QCOMPARE(probe.boxes()[0].text, QStringLiteral("no frame while turning"));
  SendMouse(form.img, QEvent::MouseButtonRelease, {80, 50}, Qt::LeftButton, Qt::NoButton);
  form.testHookAfterCaptions = nullptr;
  // 80 - 50 = 30: the slider keeps its new position although the redraw failed.
  QCOMPARE(form.TBaz->value(), 30);
}

QUORVEX_WINDOW_TEST(SliderDragTest);
#include "slider_drag_test.moc"

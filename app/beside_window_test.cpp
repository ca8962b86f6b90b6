// PlaceBeside: right of the main window where there is room, then left, then below,
// clear of the other open windows; else over the picture as little as the screen allows.
#include "app/beside_window.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

const QRect kScreen(0, 0, 1024, 768);
const QSize kPanel(300, 200);

QRect Place(QRect main, std::vector<QRect> others = {}, QRect available = kScreen, QRect picture = {}) {
  return PlaceBeside({main, picture, others, available}, kPanel);
}

TEST(PlaceBeside, RightThenLeftThenBelow) {
  const struct {
    const char* name;
    QRect main, available, placed;
  } cases[] = {
      {"room on the right", {100, 50, 416, 671}, kScreen, {524, 50, 300, 200}},
      {"room only on the left", {600, 50, 416, 671}, kScreen, {292, 50, 300, 200}},
      {"room only below", {100, 50, 900, 300}, kScreen, {100, 358, 300, 200}},
      {"its top moved up onto the screen", {100, 700, 416, 60}, kScreen, {524, 568, 300, 200}},
      {"a second screen", {1124, 20, 416, 600}, {1024, 0, 1024, 768}, {1548, 20, 300, 200}},
  };
  for (const auto& c : cases) EXPECT_EQ(Place(c.main, {}, c.available), c.placed) << c.name;
}

TEST(PlaceBeside, ClearOfTheOtherOpenWindows) {
  const QRect main(100, 50, 416, 671);
  const QRect onRight(524, 50, 300, 200);
  const struct {
    const char* name;
    QRect main;
    std::vector<QRect> others;
    QRect placed;
  } cases[] = {
      // The projection view on the right: the panel goes under it, in the same column.
      {"below the other on the right", main, {onRight}, {524, 258, 300, 200}},
      {"below both on the right", main, {onRight, {524, 258, 300, 200}}, {524, 466, 300, 200}},
      // The column full: past it on a wide screen's right, else on the left.
      {"the right column full, room on the left", {330, 50, 416, 671},
       {{754, 50, 270, 700}}, {22, 50, 300, 200}},
      // Another that only grazes the column's top moves the panel down past it.
      {"past a window that reaches into the column", main, {{700, 0, 300, 100}}, {524, 108, 300, 200}},
      // Neither side nor below: against the edge over the least of the picture.
      {"the left one taken, nothing below: the least of the main window", {330, 50, 400, 671},
       {{22, 50, 300, 700}}, {724, 568, 300, 200}},
  };
  for (const auto& c : cases) EXPECT_EQ(Place(c.main, c.others), c.placed) << c.name;
}

TEST(PlaceBeside, WithoutRoomItCoversTheLeastOfThePicture) {
  // A 1024 x 600 screen and a window on it too wide for a panel on either side: the
  // panel goes to the bottom of an edge, over the sliders and not over the picture at
  // the top.
  const QRect screen(0, 0, 1024, 600);
  const QRect main(262, 0, 500, 600);
  const QRect picture(270, 8, 484, 229);
  EXPECT_EQ(Place(main, {}, screen, picture), QRect(724, 400, 300, 200));
  // A second one there too goes to the other edge rather than over the first.
  EXPECT_EQ(Place(main, {{724, 400, 300, 200}}, screen, picture), QRect(0, 400, 300, 200));
  // Without a picture to spare, the least of the main window: the right edge, at its top.
  EXPECT_EQ(Place({100, 50, 700, 718}, {}, kScreen), QRect(724, 50, 300, 200));
}

TEST(PlaceBeside, APanelLargerThanTheScreenKeepsItsCornerOnIt) {
  const QRect placed = PlaceBeside({{100, 100, 400, 400}, {}, {}, {0, 0, 1024, 768}}, {2000, 1000});
  EXPECT_EQ(placed.topLeft(), QPoint(0, 0));
}

}  // namespace

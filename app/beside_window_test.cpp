// PlaceBeside: right of the main window where there is room, else left, else over it as
// little as the screen allows.
#include "app/beside_window.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaceBeside, RightThenLeftThenTheLeastOverlap) {
  const QRect screen(0, 0, 1024, 768);
  const QSize panel(300, 200);
  const struct {
    const char* name;
    QRect main, available, placed;
  } cases[] = {
      {"room on the right", {100, 50, 416, 671}, screen, {524, 50, 300, 200}},
      {"room only on the left", {600, 50, 416, 671}, screen, {292, 50, 300, 200}},
      {"no room: the right edge covers less", {100, 50, 700, 671}, screen, {724, 50, 300, 200}},
      {"no room: the left edge covers less", {100, 50, 900, 300}, screen, {0, 50, 300, 200}},
      {"its top moved up onto the screen", {100, 700, 416, 60}, screen, {524, 568, 300, 200}},
      {"a second screen", {1124, 20, 416, 600}, {1024, 0, 1024, 768}, {1548, 20, 300, 200}},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceBeside(c.main, panel, c.available), c.placed) << c.name;
}

TEST(PlaceBeside, APanelLargerThanTheScreenKeepsItsCornerOnIt) {
  const QRect placed = PlaceBeside({100, 100, 400, 400}, {2000, 1000}, {0, 0, 1024, 768});
  EXPECT_EQ(placed.topLeft(), QPoint(0, 0));
}

}  // namespace

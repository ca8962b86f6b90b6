// ShownFrame: the frame on screen answers for its rays what a drawing of its settings
// would, whether its drawing recorded them or not.
#include "app/shown_frame.h"

#include <gtest/gtest.h>

#include "products/frame_products.h"
#include "products/hits_csv.h"
#include "products/ray_text.h"

namespace quorvex {
namespace {

// The answers of a ShownFrame are compared with those of DrawProducts, RayText and PickRay called
// directly for the same settings. Turned supplies the common frame, a grid of 6 by 6 rays on a
// picture of 200 by 150 pixels. A test draws first and asks afterwards, because Rays, RayText and
// RayAt answer for the frame drawn last.
FrameSettings Turned() {
  FrameSettings s;
  s.sliders.TBfaz = 40;
  s.sliders.TBmn = 6;
  s.sliders.TBaz = 30;
  s.width = 200;
  s.height = 150;
  return s;
}

TEST(ShownFrame, RaysAreThoseOfTheFrameRecordedOrNot) {
  const FrameSettings settings = Turned();
  std::vector<RayRecord> expected;
  DrawProducts(MakeScene(settings.sliders), settings.boxes, 200, 150, {.rays = &expected});
  for (const bool record : {false, true}) {
    SCOPED_TRACE(record ? "recorded" : "made on demand");
    ShownFrame frame;
    RasterCanvas bitmap;
    frame.Draw(settings, MakeScene(settings.sliders), bitmap, record, nullptr);
    EXPECT_EQ(bitmap.Width(), 200);
    EXPECT_EQ(HitsCsv(frame.Rays()), HitsCsv(expected));
    // Rays lie row after row, so row 2, column 3 of a grid of 6 is ray 2 * 6 + 3 = 15.
    EXPECT_EQ(frame.RayText({2, 3}), RayText(expected[2 * 6 + 3]));
  }
}

TEST(ShownFrame, ANewFrameForgetsTheOldRecord) {
  ShownFrame frame;
  RasterCanvas bitmap;
  frame.Draw(Turned(), MakeScene(Turned().sliders), bitmap, true, nullptr);
  FrameSettings other = Turned();
  other.sliders.TBmn = 3;
  frame.Draw(other, MakeScene(other.sliders), bitmap, false, nullptr);
  // The new grid has 3 * 3 = 9 rays; a record left over from the first frame would still hold 36.
  EXPECT_EQ(frame.Rays().size(), 9u);
  EXPECT_EQ(frame.scene().params.GridRes, 3);
}

TEST(ShownFrame, CellsOutsideTheGridHaveNoText) {
  ShownFrame frame;
  RasterCanvas bitmap;
  frame.Draw(Turned(), MakeScene(Turned().sliders), bitmap, false, nullptr);
  // Rows and columns run from 0 to 5. The column needs its own check: {0, 6} would give index 6, a
  // valid one that belongs to row 1.
  for (const RayCell cell : {RayCell{-1, 0}, RayCell{0, -1}, RayCell{6, 0}, RayCell{0, 6}}) {
    EXPECT_EQ(frame.RayText(cell), "") << cell.row << "," << cell.column;
  }
}

TEST(ShownFrame, PicksOnThePictureItDrew) {
  const FrameSettings settings = Turned();
  ShownFrame frame;
  RasterCanvas bitmap;
  frame.Draw(settings, MakeScene(settings.sliders), bitmap, false, nullptr);
  const Scene scene = MakeScene(settings.sliders);
  // The optionals are compared whole, so a pixel that meets no ray must be a miss on both sides.
  for (const Pixel p : {Pixel{100, 75}, Pixel{10, 10}, Pixel{150, 60}, Pixel{199, 149}}) {
    EXPECT_EQ(frame.RayAt(p), PickRay(scene, 200, 150, settings.boxes, p)) << p.x << "," << p.y;
  }
}

}  // namespace
}  // namespace quorvex

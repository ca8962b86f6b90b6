// ShownFrame: the frame on screen answers for its rays what a drawing of its settings
// would, whether its drawing recorded them or not.
#include "products/shown_frame.h"

#include <gtest/gtest.h>

#include <cmath>

#include "products/frame_products.h"
#include "products/hits_csv.h"
#include "products/ray_text.h"

namespace quorvex {
namespace {

// Checks that a ShownFrame, once drawn, answers for its rays, ray text and picks as the same
// settings worked out without it would, with or without recording while it draws. Turned supplies
// the shared settings: a rotated 6 by 6 grid on a 200 by 150 picture. The tests draw first and
// question the frame afterwards, since the answers belong to the last Draw. Further tests cover
// rejected candidates, the choice of a device scale, enlarged pictures and the look set by Start.
FrameSettings Turned() {
  FrameSettings s;
  s.sliders.focalZDegrees = 40;
  s.sliders.gridRes = 6;
  s.sliders.camZDegrees = 30;
  s.width = 200;
  s.height = 150;
  return s;
}

TEST(ShownFrame, RaysAreThoseOfTheFrameRecordedOrNot) {
  const FrameSettings settings = Turned();
  std::vector<RayRecord> expected;
  // The reference goes straight through DrawProducts, without a ShownFrame, so both passes of the
  // loop are held against the same independent records.
  DrawProducts(MakeScene(settings.sliders), settings.boxes, 200, 150, {.rays = &expected});
  for (const bool record : {false, true}) {
    SCOPED_TRACE(record ? "recorded" : "made on demand");
    ShownFrame frame;
    RasterCanvas bitmap;
    frame.Draw(settings, MakeScene(settings.sliders), bitmap, record, nullptr);
    EXPECT_EQ(bitmap.Width(), 200);
    EXPECT_EQ(HitsCsv(frame.Rays()), HitsCsv(expected));
    // Records lie row by row: with gridRes 6, cell {2, 3} is at index 2 * 6 + 3 = 15.
    EXPECT_EQ(frame.RayText({2, 3}), RayText(expected[2 * 6 + 3]));
  }
}

TEST(ShownFrame, ANewFrameForgetsTheOldRecord) {
  ShownFrame frame;
  RasterCanvas bitmap;
  // This drawing records 6 * 6 = 36 rays and the next records none. Were the old record kept, Rays
  // would still return 36 entries and not the 3 * 3 = 9 of the new grid.
  frame.Draw(Turned(), MakeScene(Turned().sliders), bitmap, true, nullptr);
  FrameSettings other = Turned();
  other.sliders.gridRes = 3;
  frame.Draw(other, MakeScene(other.sliders), bitmap, false, nullptr);
  EXPECT_EQ(frame.Rays().size(), 9u);
  EXPECT_EQ(frame.scene().params.GridRes, 3);
}

TEST(ShownFrame, CellsOutsideTheGridHaveNoText) {
  ShownFrame frame;
  RasterCanvas bitmap;
  frame.Draw(Turned(), MakeScene(Turned().sliders), bitmap, false, nullptr);
  // Rows and columns run from 0 to 5, so each cell is one step outside on one side while its other
  // coordinate is valid.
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
  for (const Pixel p : {Pixel{100, 75}, Pixel{10, 10}, Pixel{150, 60}, Pixel{199, 149}}) {
    EXPECT_EQ(frame.RayAt(p), PickRay(scene, 200, 150, settings.boxes, p)) << p.x << "," << p.y;
  }
}

// Crossed out: candidates the method turned away, but none where the ray's hits are
// ringed. Each row's method rejects candidates with all three coordinates.
TEST(ShownFrame, RejectedCandidatesOnAHitAreNotCrossedOut) {
  struct Row {
    const char* name;
    int focalDist, gridSize, gridDist, gridRes;
    RayCell cell;
    // How many rejected candidates must remain once those lying on a hit are left out.
    std::size_t crosses;
  };
  const Row rows[] = {
      // y- rejects (92.3077, -100, 100) on z, which z+ accepts as hit 2.
      {"an edge point one face rejects and another accepts", 100, 130, 0, 5, {4, 0}, 0},
      // z- rejects (49.999996, -100, -100.00001) by a rounding: the exit, hit 2.
      {"an end the check restores", 200, 200, 0, 5, {0, 0}, 0},
      // x- and x+ reject z = -360 and -440: the line passes under the cube.
      {"a miss", 1000, 1000, 0, 5, {0, 2}, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FrameSettings s;
    s.sliders.focalDist = r.focalDist;
    s.sliders.gridSize = r.gridSize;
    s.sliders.gridDist = r.gridDist;
    s.sliders.gridRes = r.gridRes;
    ShownFrame frame;
    RasterCanvas bitmap;
    frame.Draw(s, MakeScene(s.sliders), bitmap, false, nullptr);
    EXPECT_EQ(frame.RejectedOf(r.cell).size(), r.crosses);
  }
}

}  // namespace
}  // namespace quorvex

namespace quorvex {
namespace {

// A ratio below 1, negative or not a number gives 1; a fraction rounds up, so 1.0000001 gives 2;
// nothing exceeds 8. The picture's sides limit it further: 8192 * 2 = 16384 is allowed, 8193 * 2 =
// 16386 falls back to 1, and a height of 6000 turns 3 into 2.
TEST(DeviceScale, WholeRatiosAsTheyAreOthersRoundedUpWithinTheLimits) {
  struct Case {
    double ratio;
    int W, H;
    int scale;
  };
  const Case cases[] = {
      {1, 400, 300, 1},      {0.5, 400, 300, 1},    {-2, 400, 300, 1},     {std::nan(""), 400, 300, 1},
      {2, 400, 300, 2},      {1.5, 400, 300, 2},    {1.25, 400, 300, 2},   {1.0000001, 400, 300, 2},
      {2.5, 400, 300, 3},    {3, 400, 300, 3},      {8, 400, 300, 8},      {9.5, 400, 300, 8},
      {1e300, 400, 300, 8},  {2, 8192, 300, 2},     {2, 8193, 300, 1},     {3, 100, 6000, 2},
      {2, 0, 0, 2},          {4, 16384, 16384, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeviceScale(c.ratio, c.W, c.H), c.scale) << c.ratio << " " << c.W << "x" << c.H;
  }
}

TEST(ShownFrame, AFineFrameIsDrawnKTimesAsLargeAndPickedInLogicalPixels) {
  FrameSettings logical = Turned(), fine = Turned();
  fine.look = {.labels = true, .scale = 3, .theme = Theme::Light};
  ShownFrame a, b;
  RasterCanvas small, large;
  a.Draw(logical, MakeScene(logical.sliders), small, false, nullptr);
  b.Draw(fine, MakeScene(fine.sliders), large, false, nullptr);
  EXPECT_EQ(large.Width(), 3 * 200);
  EXPECT_EQ(large.Height(), 3 * 150);
  EXPECT_EQ(large.Pixel(0, 0), 0xFFFFFFFFu);
  // The settings keep the logical width; only the bitmap grows.
  EXPECT_EQ(b.settings().width, 200);
  // Both frames get the same unscaled point, so picking in the large bitmap's own pixels would
  // give other rays here.
  for (int y = 0; y < 150; y += 7) {
    for (int x = 0; x < 200; x += 7) EXPECT_EQ(b.RayAt({x, y}), a.RayAt({x, y})) << x << "," << y;
  }
}

TEST(ShownFrame, StartsWithTheCommandLinesChoices) {
  ShownFrame frame;
  frame.Start(8, {.labels = true, .scale = 1, .theme = Theme::Light});
  EXPECT_EQ(frame.voxelGrid(), 8);
  EXPECT_TRUE(frame.labels());
  EXPECT_EQ(frame.theme(), Theme::Light);
  // The scale is the argument's 2, not the 1 given to Start; labels and theme carry over.
  const Look look = frame.LookAt(2);
  EXPECT_TRUE(look.labels);
  EXPECT_EQ(look.scale, 2);
  EXPECT_EQ(look.theme, Theme::Light);
}

}  // namespace
}  // namespace quorvex

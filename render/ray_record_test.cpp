// The record of a ray pass: what the default frame and its edge cases give, and that the
// record comes from the pass that draws without changing what it draws.
#include "render/ray_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "geometry/ray_grid.h"
#include "geometry/voxel_path.h"
#include "render/canvas_fan_out.h"
#include "render/frame.h"
#include "render/ray_pass.h"
#include "render/recording_canvas_test.h"

namespace quorvex {
namespace {

bool Same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

std::vector<RayRecord> RecordFrame(const SliderPositions& s, CheckBoxes boxes = {}) {
  RecordingCanvas canvas;
  std::vector<RayRecord> record;
  DrawFrame(canvas, 400, 300, MakeScene(s), boxes, &record);
  return record;
}

TEST(ChordLength, IsTheDistanceBetweenTwoHitsRoundedOnce) {
  struct Case {
    const char* name;
    BoxHits hits;
    std::optional<float> length;
  };
  const Case cases[] = {
      {"across the cube", {2, {{-100, 0, 0}, {100, 0, 0}}}, 200.0f},
      {"space diagonal", {2, {{-100, -100, -100}, {100, 100, 100}}}, 346.410156f},
      {"the same point twice", {2, {{-100, -100, 0}, {-100, -100, 0}}}, 0.0f},
      // Formed in float, the squares and their sum would round and give 223.562103.
      {"arithmetic in double", {2, {{-100, -100, -100}, {100, -0.1f, -100}}}, 223.562088f},
      {"across a corner", {2, {{-100, 99.5f, 0}, {99.5f, -100, 30}}}, 283.726105f},
      {"one hit", {1, {{-100, 0, 0}, {100, 0, 0}}}, std::nullopt},
      {"no hit", {0, {{-100, 0, 0}, {100, 0, 0}}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChordLength(c.hits), c.length);
  }
}

TEST(RayRecord, DefaultFrameEntersEveryRayAtXMinusAndLeavesAtXPlus) {
  const std::vector<RayRecord> record = RecordFrame({});
  ASSERT_EQ(record.size(), 25u);
  float longest = 0;
  for (std::size_t k = 0; k < record.size(); ++k) {
    const RayRecord& r = record[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(r.row, int(k / 5));
    EXPECT_EQ(r.column, int(k % 5));
    EXPECT_EQ(r.focal.x, -200.0f);
    EXPECT_EQ(r.focal.y, 0.0f);
    EXPECT_EQ(r.focal.z, 0.0f);
    ASSERT_EQ(r.hits.count, 2);
    EXPECT_EQ(r.faces.face[0], Face::XMinus);
    EXPECT_EQ(r.faces.face[1], Face::XPlus);
    longest = std::max(longest, *ChordLength(r.hits));
  }
  // The grid of the start values: the plane x = 200, cells 40 apart about the x axis.
  EXPECT_EQ(record[0].grid.x, 200.0f);
  EXPECT_EQ(record[0].grid.y, -80.0f);
  EXPECT_EQ(record[0].grid.z, -80.0f);
  EXPECT_EQ(record[24].grid.y, 80.0f);
  EXPECT_EQ(record[24].grid.z, 80.0f);

  const RayRecord& centre = record[2 * 5 + 2];
  EXPECT_EQ(ChordLength(centre.hits), 200.0f);
  for (const int corner : {0, 4, 20, 24}) {
    SCOPED_TRACE(corner);
    EXPECT_EQ(*ChordLength(record[corner].hits), longest);
    EXPECT_GT(longest, 200.0f);
  }
}

// The four corner rays leave the cube exactly through an edge: the slope method accepts
// them once, and the exit, on the first face through that edge, is their second hit.
TEST(RayRecord, GridThroughTheCentreGivesTheCornerRaysBothEnds) {
  SliderPositions s;
  s.gridDist = 0;
  const std::vector<RayRecord> record = RecordFrame(s);
  ASSERT_EQ(record.size(), 25u);
  for (const RayRecord& r : record) {
    SCOPED_TRACE(testing::Message() << r.row << ", " << r.column);
    const bool corner = (r.row == 0 || r.row == 4) && (r.column == 0 || r.column == 4);
    EXPECT_EQ(SlopeMethod(r.focal, r.grid).hits.count, corner ? 1 : 2);
    ASSERT_EQ(r.hits.count, 2);
    ASSERT_TRUE(ChordLength(r.hits).has_value());
    // From (-100, -40, -40) to (50, -100, -100) and its mirror images.
    if (corner) { EXPECT_NEAR(*ChordLength(r.hits), std::sqrt(29700.0), 1e-4); }
  }
}

// Frames full of ties: 45 and 90 degree turns on each focal angle, grids from 1 to 64
// rays a side, narrow and wide, in front of the cube and through its centre. Every ray
// whose line runs a positive length through the cube has a chord that long, within the
// roundings of its ends: its one-voxel path is its exact length inside the cube. Every
// other ray has no path, and no chord longer than 0.
TEST(RayRecord, EveryLineThroughTheCubeHasItsChordInFramesFullOfTies) {
  struct Grid {
    int res, size, distance;
  };
  const Grid grids[] = {{1, 200, 200}, {2, 200, 0},   {3, 400, 0},  {5, 200, 200},
                        {5, 200, 0},   {5, 100, 0},   {8, 400, 200}, {8, 200, 0},
                        {16, 200, 0},  {32, 400, 200}, {64, 200, 0}};
  const int angles[] = {-90, -45, 0, 45, 90};
  std::vector<SliderPositions> frames;
  for (const int z : angles) {
    for (const int y : angles) {
      for (const int x : angles) {
        for (const Grid& g : grids) {
          SliderPositions s;
          s.focalZDegrees = z, s.focalYDegrees = y, s.focalXDegrees = x;
          s.gridRes = g.res, s.gridSize = g.size, s.gridDist = g.distance;
          frames.push_back(s);
        }
      }
    }
  }
  const auto Describe = [](const SliderPositions& s) {
    return testing::Message() << "focal angles " << s.focalZDegrees << ", " << s.focalYDegrees << ", " << s.focalXDegrees
                              << ", grid " << s.gridRes << " size " << s.gridSize << " distance " << s.gridDist;
  };
  CanvasFanOut nowhere;
  std::vector<RayRecord> record;
  std::vector<VoxelStep> path;
  int through = 0;
  for (const SliderPositions& s : frames) {
    DrawFrame(nowhere, 1, 1, MakeScene(s), {}, &record);
    for (const RayRecord& r : record) {
      VoxelPath(r.focal, r.grid, 1, path);
      const std::optional<float> chord = ChordLength(r.hits);
      if (path.empty()) {
        ASSERT_TRUE(!chord || *chord == 0.0f)
            << Describe(s) << " ray " << r.row << "," << r.column << " chord " << *chord;
        continue;
      }
      ++through;
      const float L = path[0].length;
      ASSERT_TRUE(chord.has_value()) << Describe(s) << " ray " << r.row << "," << r.column << " L " << L;
      ASSERT_LE(std::abs(*chord - L), 1e-5f * L + 1e-4f)
          << Describe(s) << " ray " << r.row << "," << r.column << " chord " << *chord << " L " << L;
    }
  }
  EXPECT_GT(through, 100000);
}

// Every ray is recorded whatever the boxes say, and the record is each ray's own grid
// point, intersection and faces; recording changes no call the canvas receives.
TEST(RayRecord, ComesFromThePassThatDrawsWithoutChangingIt) {
  SliderPositions s;
  s.gridRes = 37;  // rows of two batches, the second cut short
  s.focalZDegrees = 40;
  s.focalYDegrees = -25;
  s.gridSize = 700;
  s.gridDist = 30;
  s.camXDegrees = 20;
  const Scene scene = MakeScene(s);
  const SceneParams& p = scene.params;
  for (const CheckBoxes boxes : {CheckBoxes{true, true}, CheckBoxes{false, false}}) {
    RecordingCanvas plain, recorded;
    std::vector<RayRecord> record;
    DrawFrame(plain, 640, 480, scene, boxes);
    DrawFrame(recorded, 640, 480, scene, boxes, &record);
    EXPECT_EQ(recorded.calls, plain.calls);
    ASSERT_EQ(record.size(), 37u * 37u);
    int meeting = 0;
    for (int i = 0; i < 37; ++i) {
      for (int j = 0; j < 37; ++j) {
        const RayRecord& r = record[std::size_t(i) * 37 + j];
        ASSERT_EQ(r.row, i);
        ASSERT_EQ(r.column, j);
        const Vec3 g = GridPoint(i, j, p.GridCenter, p.GridResF, p.GridSize, p.GridDist, scene.trig);
        ASSERT_TRUE(Same(r.grid, g));
        ASSERT_TRUE(Same(r.focal, scene.focal));
        const BoxHitsOnFaces expected = IntersectLineBoxOnFaces(scene.focal, g);
        ASSERT_EQ(r.hits.count, expected.hits.count);
        for (int k = 0; k < r.hits.count; ++k) {
          ASSERT_TRUE(Same(r.hits.hits[k], expected.hits.hits[k]));
          ASSERT_EQ(r.faces.face[k], expected.faces.face[k]);
        }
        meeting += r.hits.count > 0;
      }
    }
    // The scene is chosen so that some rays meet the cube and some miss it.
    EXPECT_GT(meeting, 0);
    EXPECT_LT(meeting, 37 * 37);
  }
}

}  // namespace
}  // namespace quorvex

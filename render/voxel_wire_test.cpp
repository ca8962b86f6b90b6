// Tests of the voxel wire: the grid's planes, the one voxel of a 1-grid drawn where the
// frame draws the cube, and the corners of a voxel of a finer grid.
#include "render/voxel_wire.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "render/frame.h"
#include "render/recording_canvas_test.h"

namespace quorvex {
namespace {

TEST(VoxelPlane, EndsAtTheCubeAndRoundsOnce) {
  struct Row {
    int index, N;
    float plane;
  };
  const Row rows[] = {
      {0, 1, -100.0f}, {1, 1, 100.0f}, {0, 64, -100.0f}, {64, 64, 100.0f},
      {2, 4, 0.0f},    {1, 8, -75.0f}, {33, 64, 3.125f},
      // -100 + 66.666... = -33.333..., the nearest float of which is not -100 + float(200 / 3).
      {1, 3, float(-100.0 / 3.0)},
  };
  for (const Row& r : rows) EXPECT_EQ(VoxelPlane(r.index, r.N), r.plane) << r.index << "/" << r.N;
}

Camera TurnedCamera() { return MakeCamera(20.0f, 0.0f, 30.0f, 400, 300); }

TEST(VoxelWire, TheVoxelOfAOneGridIsTheCube) {
  RecordingCanvas canvas;
  DrawCube(canvas, TurnedCamera());
  std::vector<std::string> cube;
  for (const std::string& call : canvas.calls) {
    if (call.starts_with("MoveTo") || call.starts_with("LineTo")) cube.push_back(call);
  }
  const VoxelStep whole[] = {{0, 0, 0, 200.0f}};
  std::vector<PixelSegment> edges;
  VoxelWire(TurnedCamera(), whole, 1, edges);
  std::vector<std::string> wire;
  for (const PixelSegment& e : edges) {
    wire.push_back("MoveTo " + std::to_string(e.a.x) + " " + std::to_string(e.a.y));
    wire.push_back("LineTo " + std::to_string(e.b.x) + " " + std::to_string(e.b.y));
  }
  EXPECT_EQ(wire, cube);
}

TEST(VoxelWire, TwelveEdgesAVoxelBetweenItsCorners) {
  // Voxel (1, 0, 1) of a 2-grid spans x 0 ... 100, y -100 ... 0, z 0 ... 100; the next
  // voxel along the path adds twelve edges of its own.
  const Camera camera = TurnedCamera();
  const VoxelStep path[] = {{1, 0, 1, 100.0f}, {1, 1, 1, 100.0f}};
  std::vector<PixelSegment> edges = {{{1, 2}, {3, 4}}};  // cleared first
  VoxelWire(camera, path, 2, edges);
  ASSERT_EQ(edges.size(), 24u);
  auto key = [](Pixel p) { return std::pair(p.x, p.y); };
  std::vector<std::pair<int, int>> expected, got;
  for (float x : {0.0f, 100.0f}) {
    for (float y : {-100.0f, 0.0f}) {
      for (float z : {0.0f, 100.0f}) expected.push_back(key(*PixelOf(camera, {x, y, z})));
    }
  }
  for (int k = 0; k < 12; ++k) {
    got.push_back(key(edges[std::size_t(k)].a));
    got.push_back(key(edges[std::size_t(k)].b));
  }
  std::sort(expected.begin(), expected.end());
  std::sort(got.begin(), got.end());
  got.erase(std::unique(got.begin(), got.end()), got.end());
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  EXPECT_EQ(got, expected);
  // The second voxel shares the face y = 0 with the first.
  EXPECT_EQ(key(edges[12 + 4].a), key(edges[0].a));
}

TEST(VoxelWire, AnEmptyPathDrawsNothing) {
  std::vector<PixelSegment> edges = {{{1, 2}, {3, 4}}};
  VoxelWire(TurnedCamera(), {}, 8, edges);
  EXPECT_TRUE(edges.empty());
}

}  // namespace
}  // namespace quorvex

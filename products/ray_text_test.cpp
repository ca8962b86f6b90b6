// Tests of a ray's text: two hits, one and none, from the record the ray pass leaves or
// from lines chosen for it; the lines of its voxel path, from lines along an axis
// whose voxels and lengths are known, and from paths made by hand.
#include "products/ray_text.h"

#include <vector>

#include <gtest/gtest.h>

#include "geometry/box_intersection.h"
#include "render/canvas_fan_out.h"
#include "render/frame.h"

namespace quorvex {
namespace {

// Ray (row, column) of the frame of these positions, as the pass records it.
RayRecord Recorded(const SliderPositions& s, int row, int column) {
  const Scene scene = MakeScene(s);
  CanvasFanOut nowhere;
  std::vector<RayRecord> record;
  DrawFrame(nowhere, 400, 300, scene, {}, &record);
  return record.at(std::size_t(row * scene.params.GridRes + column));
}

TEST(RayText, TwoHitsAndTheChord) {
  EXPECT_EQ(RayText(Recorded({}, 2, 3)),
            "Ray row 2, column 3\n"
            "Focal point (-200, 0, 0)\n"
            "Grid point (200, 40, 0)\n"
            "Hit 1 on x- at (-100, 10, 0)\n"
            "Hit 2 on x+ at (100, 30, 0)\n"
            "Chord 200.99751");
}

// A ray on the line through F and G, as the pass would record it.
RayRecord OnLine(Vec3 F, Vec3 G) {
  const BoxHitsOnFaces h = IntersectLineBoxOnFaces(F, G);
  return {0, 0, F, G, h.hits, h.faces};
}

TEST(RayText, OneHitSaysWhy) {
  struct Row {
    const char* name;
    RayRecord ray;
    const char* last;
  };
  const Row rows[] = {
      {"touching the cube at its edge x = -100, z = +100", OnLine({-300, 0, 0}, {100, 0, 200}),
       "Hit 1 on z+ at (-100, 0, 100)\nNo chord: the line touches the cube at one point."},
      {"in the plane x = +100", OnLine({100, 0, 0}, {100, 300, 0}),
       "Hit 1 on x+ at (100, 0, 0)\nNo chord: the line lies in the plane x = +100, which the "
       "half-open rule counts as outside."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string text = RayText(r.ray);
    EXPECT_EQ(text.substr(text.find("\nHit") + 1), r.last);
  }
}

// With the grid through the cube's centre, the corner rays leave through an edge, which
// the slope method accepts on no face: the exit is the second hit, on the first face
// through it, rounded as that face's formula rounds it.
TEST(RayText, ARayLeavingThroughAnEdgeHasItsChord) {
  SliderPositions s;
  s.gridDist = 0;
  // The exact exit is (50, -100, -100), and the chord from (-100, -40, -40) sqrt(29700).
  EXPECT_EQ(RayText(Recorded(s, 0, 0)),
            "Ray row 0, column 0\n"
            "Focal point (-200, 0, 0)\n"
            "Grid point (0, -80, -80)\n"
            "Hit 1 on x- at (-100, -40, -40.000004)\n"
            "Hit 2 on y- at (49.999996, -100, -100)\n"
            "Chord 172.33687");
}

TEST(RayText, AMissIsSaid) {
  // A focal point far away and a wide grid through the centre: the corner ray passes by.
  SliderPositions s;
  s.focalDist = 1000;
  s.gridDist = 0;
  s.gridSize = 1000;
  s.gridRes = 2;
  EXPECT_EQ(RayText(Recorded(s, 0, 0)),
            "Ray row 0, column 0\n"
            "Focal point (-1000, 0, 0)\n"
            "Grid point (0, -250, -250)\n"
            "Misses the cube");
}

TEST(RayText, WithoutAGridItIsTheRaysText) {
  SliderPositions oneHit;
  oneHit.gridDist = 0;
  SliderPositions miss;
  miss.focalDist = 1000;
  miss.gridDist = 0;
  miss.gridSize = 1000;
  miss.gridRes = 2;
  for (const RayRecord& ray : {Recorded({}, 2, 3), Recorded(oneHit, 0, 0), Recorded(miss, 0, 0)}) {
    EXPECT_EQ(RayText(ray, 0), RayText(ray));
  }
}

// The record of the line through focal and grid, as the pass would leave it.
RayRecord Line(Vec3 focal, Vec3 grid) {
  const BoxHitsOnFaces on = IntersectLineBoxOnFaces(focal, grid);
  return {0, 0, focal, grid, on.hits, on.faces};
}

TEST(RayText, TheVoxelsOfALineAlongAnAxis) {
  // Lines parallel to an axis through voxel centres: they cross one voxel of each
  // plane of the grid, each for exactly 200 / N.
  struct Row {
    Vec3 focal, grid;
    int N;
    const char* lines;
  };
  const Row rows[] = {
      {{-200, 25, -75}, {200, 25, -75}, 4,
       "Voxel grid 4: 4 voxels\n"
       "Voxel 1 (0, 2, 0) 50\n"
       "Voxel 2 (1, 2, 0) 50\n"
       "Voxel 3 (2, 2, 0) 50\n"
       "Voxel 4 (3, 2, 0) 50\n"
       "Voxel lengths sum 200"},
      // From +z towards -z: the path runs from k = 7 down, three voxels at each end shown.
      {{12.5f, -87.5f, 300}, {12.5f, -87.5f, 250}, 8,
       "Voxel grid 8: 8 voxels\n"
       "Voxel 1 (4, 0, 7) 25\n"
       "Voxel 2 (4, 0, 6) 25\n"
       "Voxel 3 (4, 0, 5) 25\n"
       "...\n"
       "Voxel 6 (4, 0, 2) 25\n"
       "Voxel 7 (4, 0, 1) 25\n"
       "Voxel 8 (4, 0, 0) 25\n"
       "Voxel lengths sum 200"},
      {{0, -300, 0}, {0, 300, 0}, 1,
       "Voxel grid 1: 1 voxel\n"
       "Voxel 1 (0, 0, 0) 200\n"
       "Voxel lengths sum 200"},
      {{-200, 150, 0}, {200, 150, 0}, 8,
       "Voxel grid 8: 0 voxels\n"
       "Voxel lengths sum 0"},
  };
  for (const Row& r : rows) {
    const RayRecord ray = Line(r.focal, r.grid);
    EXPECT_EQ(RayText(ray, r.N), RayText(ray) + "\n" + r.lines);
  }
}

TEST(AppendVoxelPathText, SixShownWholeSevenShortened) {
  std::vector<VoxelStep> path;
  for (int s = 0; s < 7; ++s) path.push_back({s, 6 - s, 2, 1.5f + float(s)});
  std::string six = "before";
  AppendVoxelPathText(six, std::span(path).first(6), 7);
  EXPECT_EQ(six,
            "before\n"
            "Voxel grid 7: 6 voxels\n"
            "Voxel 1 (0, 6, 2) 1.5\n"
            "Voxel 2 (1, 5, 2) 2.5\n"
            "Voxel 3 (2, 4, 2) 3.5\n"
            "Voxel 4 (3, 3, 2) 4.5\n"
            "Voxel 5 (4, 2, 2) 5.5\n"
            "Voxel 6 (5, 1, 2) 6.5\n"
            "Voxel lengths sum 24");
  std::string seven;
  AppendVoxelPathText(seven, path, 7);
  EXPECT_EQ(seven,
            "\nVoxel grid 7: 7 voxels\n"
            "Voxel 1 (0, 6, 2) 1.5\n"
            "Voxel 2 (1, 5, 2) 2.5\n"
            "Voxel 3 (2, 4, 2) 3.5\n"
            "...\n"
            "Voxel 5 (4, 2, 2) 5.5\n"
            "Voxel 6 (5, 1, 2) 6.5\n"
            "Voxel 7 (6, 0, 2) 7.5\n"
            "Voxel lengths sum 31.5");
}

TEST(AppendVoxelPathText, TheSumIsAddedInDoubleAndRoundedOnce) {
  // 2^24 and eight lengths of 1: floats above 2^24 lie 2 apart, so adding in float would
  // lose every 1 (2^24 + 1 rounds back to 2^24, the even one); in double the sum is
  // 2^24 + 8, a float.
  std::vector<VoxelStep> path = {{0, 0, 0, 16777216.0f}};
  for (int s = 1; s <= 8; ++s) path.push_back({s, 0, 0, 1.0f});
  std::string text;
  AppendVoxelPathText(text, path, 64);
  EXPECT_TRUE(text.ends_with("\nVoxel 9 (8, 0, 0) 1\nVoxel lengths sum 16777224")) << text;
  // The lengths are written as the coordinates are: the shortest decimal of the float.
  path = {{0, 0, 0, 0.1f}, {1, 0, 0, 0.2f}};
  text.clear();
  AppendVoxelPathText(text, path, 2);
  EXPECT_EQ(text, "\nVoxel grid 2: 2 voxels\nVoxel 1 (0, 0, 0) 0.1\nVoxel 2 (1, 0, 0) 0.2\n"
                  "Voxel lengths sum 0.3");
}

}  // namespace
}  // namespace quorvex

// The forward projection: cell sizes, viridis colors by chord length, black where a ray
// has no chord, and the trace line.
#include "products/chord_projection.h"
#include "products/projection_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "products/npy.h"
#include "render/frame.h"
#include "render/recording_canvas_test.h"

namespace quorvex {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;

ChordProjection ProjectFrame(const SliderPositions& s) {
  const Scene scene = MakeScene(s);
  RecordingCanvas canvas;
  std::vector<RayRecord> rays;
  DrawFrame(canvas, 400, 300, scene, {}, &rays);
  return ProjectChords(rays, scene.params.GridRes);
}

std::uint32_t At(const ChordProjection& p, int row, int column) {
  return p.pixels[std::size_t(row) * std::size_t(p.Side()) + std::size_t(column)];
}

// A ray with `count` hits, the two of them this far apart along x.
RayRecord RayWithChord(int count, float length) {
  return {0, 0, {-200, 0, 0}, {200, 0, 0}, {count, {{0, 0, 0}, {length, 0, 0}}}, {}};
}

// In the start frame (5 x 5 rays from (-200, 0, 0) to the plane x = 200, 40 apart) a ray
// through grid point (200, v, w) runs from x = -100 to x = 100 over half of its length,
// so its chord is half of |(400, v, w)|: 200 in the centre, sqrt(43200) = 207.85 at the
// corners, the longest. Entry floor(256 L / 207.85) of viridis.
TEST(ProjectChords, ColorsTheStartFrameByChordLength) {
  const ChordProjection p = ProjectFrame({});
  EXPECT_EQ(p.n, 5);
  EXPECT_EQ(p.k, 102);
  ASSERT_EQ(p.pixels.size(), 510u * 510u);
  EXPECT_EQ(p.shortest, 200.0f);
  ASSERT_TRUE(p.longest.has_value());
  EXPECT_NEAR(*p.longest, 207.846f, 1e-3f);

  struct Cell {
    int row, column;
    std::uint32_t color;
  };
  const Cell cells[] = {
      {0, 0, 0xFFFDE725u},  // corner, entry 255
      {4, 4, 0xFFFDE725u},
      {0, 1, 0xFFF6E620u},  // sqrt(168000) / 2 = 204.94, entry 252
      {1, 2, 0xFFEAE51Au},  // 201, entry 247
      {2, 2, 0xFFE7E419u},  // 200, entry 246
  };
  for (const Cell& c : cells) {
    SCOPED_TRACE(testing::Message() << "cell " << c.row << ", " << c.column);
    // Every pixel of the cell, its corners included.
    const int top = c.row * 102, left = c.column * 102;
    for (const int y : {top, top + 50, top + 101}) {
      for (const int x : {left, left + 50, left + 101}) EXPECT_EQ(At(p, y, x), c.color);
    }
  }
}

TEST(ProjectChords, RaysWithoutAChordAreBlack) {
  // A far focal point and a wide grid through the centre: all rays but the centre one
  // pass by.
  SliderPositions s;
  s.focalDist = 1000;
  s.gridDist = 0;
  s.gridSize = 1000;
  const ChordProjection p = ProjectFrame(s);
  ASSERT_EQ(p.pixels.size(), 510u * 510u);
  for (const auto& [row, column] : {std::pair{0, 0}, {0, 4}, {4, 0}, {4, 4}}) {
    EXPECT_EQ(At(p, row * 102 + 7, column * 102 + 90), kBlack);
  }
  // Only the centre ray runs through the cube.
  EXPECT_NE(At(p, 2 * 102 + 7, 2 * 102 + 90), kBlack);
}

TEST(ProjectChords, CellSizeIs512DivNAtLeastOne) {
  const int cases[][3] = {{1, 512, 512}, {3, 170, 510}, {5, 102, 510}, {64, 8, 512},
                          {600, 1, 600}};
  for (const auto& [n, k, side] : cases) {
    SCOPED_TRACE(n);
    const std::vector<RayRecord> rays(std::size_t(n) * n, RayWithChord(0, 0));
    const ChordProjection p = ProjectChords(rays, n);
    EXPECT_EQ(p.k, k);
    EXPECT_EQ(p.Side(), side);
    EXPECT_EQ(p.pixels.size(), std::size_t(side) * side);
  }
}

TEST(ProjectChords, NoChordAtAllIsAllBlack) {
  const std::vector<RayRecord> rays = {RayWithChord(0, 0), RayWithChord(1, 0),
                                       RayWithChord(0, 0), RayWithChord(1, 0)};
  const ChordProjection p = ProjectChords(rays, 2);
  EXPECT_FALSE(p.shortest.has_value());
  EXPECT_FALSE(p.longest.has_value());
  for (const std::uint32_t pixel : p.pixels) ASSERT_EQ(pixel, kBlack);
  EXPECT_EQ(ProjectionTraceLine(p), "projection 2 256 - -\n");
}

// Entry floor(256 L / Lmax), the longest chord capped at 255, and a chord of length 0 at
// the low end even when no chord is longer.
TEST(ProjectChords, PicksTheViridisEntryOfEachLength) {
  const std::vector<RayRecord> rays = {RayWithChord(2, 200), RayWithChord(2, 100),
                                       RayWithChord(2, 0), RayWithChord(2, 0.78125f)};
  const ChordProjection p = ProjectChords(rays, 2);
  EXPECT_EQ(At(p, 0, 0), 0xFFFDE725u);    // 256 -> 255
  EXPECT_EQ(At(p, 0, 256), 0xFF21918Cu);  // 128
  EXPECT_EQ(At(p, 256, 0), 0xFF440154u);  // 0
  EXPECT_EQ(At(p, 256, 256), 0xFF440256u);  // exactly 1
  EXPECT_EQ(ProjectionTraceLine(p), "projection 2 256 0 200\n");

  const std::vector<RayRecord> allZero = {RayWithChord(2, 0)};
  const ChordProjection z = ProjectChords(allZero, 1);
  EXPECT_EQ(At(z, 511, 511), 0xFF440154u);
  EXPECT_EQ(ProjectionTraceLine(z), "projection 1 512 0 0\n");
}

// From the shortest to the longest: chords of 200 to 210 use the whole table instead of
// its last 13 entries. Entry floor(256 (L - 200) / 10): 200 -> 0, 205 -> 128, 210 -> 255
// (256 clamped), 200.0390625 (1/256 of the span) -> 1. Equal chords all take 255.
TEST(ProjectChords, TheChordsRangeSpansShortestToLongest) {
  const std::vector<RayRecord> rays = {RayWithChord(2, 210), RayWithChord(2, 205),
                                       RayWithChord(2, 200), RayWithChord(2, 200.0390625f)};
  const ChordProjection full = ProjectChords(rays, 2);
  const ChordProjection chords = ProjectChords(rays, 2, ProjectionRange::Chords);
  EXPECT_EQ(chords.range, ProjectionRange::Chords);
  EXPECT_EQ(At(chords, 0, 0), 0xFFFDE725u);      // 255
  EXPECT_EQ(At(chords, 0, 256), 0xFF21918Cu);    // 128
  EXPECT_EQ(At(chords, 256, 0), 0xFF440154u);    // 0
  EXPECT_EQ(At(chords, 256, 256), 0xFF440256u);  // 1
  EXPECT_EQ(At(full, 256, 0), At(full, 256, 256));  // 243 both: full cannot tell them apart
  // The trace line is the same either way.
  EXPECT_EQ(ProjectionTraceLine(chords), ProjectionTraceLine(full));

  const std::vector<RayRecord> equal = {RayWithChord(2, 150), RayWithChord(1, 0), RayWithChord(2, 150)};
  const ChordProjection flat = ProjectChords(equal, 2, ProjectionRange::Chords);
  EXPECT_EQ(At(flat, 0, 0), 0xFFFDE725u);
  EXPECT_EQ(At(flat, 256, 0), 0xFFFDE725u);
  EXPECT_EQ(At(flat, 0, 256), 0xFF000000u);  // no chord: black
  EXPECT_EQ(ProjectionRangeNamed("chords"), ProjectionRange::Chords);
  EXPECT_EQ(ProjectionRangeNamed("full"), ProjectionRange::Full);
  EXPECT_EQ(ProjectionRangeNamed("Full"), std::nullopt);
  EXPECT_EQ(ProjectionRangeName(ProjectionRange::Chords), "chords");
}

TEST(ProjectionTraceLine, WritesLengthsAsTheShortestFloats) {
  const std::vector<RayRecord> rays = {RayWithChord(2, 0.1f), RayWithChord(2, 199.99998f)};
  EXPECT_EQ(ProjectionTraceLine(ProjectChords(rays, 1)), "projection 1 512 0.1 0.1\n");
  const ChordProjection p = ProjectChords(rays, 2);
  EXPECT_EQ(ProjectionTraceLine(p), "projection 2 256 0.1 199.99998\n");
}

RayRecord At(int row, int column, RayRecord ray) {
  ray.row = row;
  ray.column = column;
  return ray;
}

// The numbers behind the cells: the chord where there is one, 0 for one hit, none, or a
// chord of length 0, each at row * n + column whatever order the records come in.
TEST(ChordLengthGrid, ChordsAtTheirCellsZeroWithout) {
  const std::vector<RayRecord> rays = {At(0, 1, RayWithChord(1, 0)), At(0, 0, RayWithChord(2, 3.5f)),
                                       At(1, 0, RayWithChord(2, 0)), At(1, 1, RayWithChord(2, 200))};
  EXPECT_EQ(ChordLengthGrid(rays), (std::vector<float>{3.5f, 0, 0, 200}));
  EXPECT_EQ(ChordLengthGrid({}), std::vector<float>{});

  // The array written is exactly that grid, n x n.
  std::string bytes, expected;
  const auto into = [](std::string& s) {
    return [&s](std::span<const std::byte> b) {
      s.append(reinterpret_cast<const char*>(b.data()), b.size());
      return true;
    };
  };
  ASSERT_TRUE(EncodeProjectionNpy({.rays = rays}, into(bytes)).ok);
  ASSERT_TRUE(EncodeNpyFloat32(std::vector<float>{3.5f, 0, 0, 200}, 2, 2, into(expected)).ok);
  EXPECT_EQ(bytes, expected);
}

// The start frame's centre ray runs 200 through the cube, its corner rays sqrt(43200);
// with the grid at distance 0 the corner rays leave through an edge, and run from
// (-100, -40, -40) to (50, -100, -100), sqrt(29700).
TEST(ChordLengthGrid, TheFramesChords) {
  SliderPositions s;
  for (const int distance : {200, 0}) {
    s.gridDist = distance;
    const Scene scene = MakeScene(s);
    RecordingCanvas canvas;
    std::vector<RayRecord> rays;
    DrawFrame(canvas, 400, 300, scene, {}, &rays);
    const std::vector<float> grid = ChordLengthGrid(rays);
    ASSERT_EQ(grid.size(), 25u);
    if (distance == 200) {
      EXPECT_EQ(grid[12], 200.0f);
      EXPECT_NEAR(grid[0], std::sqrt(43200.0), 1e-4);
    } else {
      for (const int corner : {0, 4, 20, 24}) {
        EXPECT_NEAR(grid[std::size_t(corner)], std::sqrt(29700.0), 1e-4) << corner;
      }
      EXPECT_GT(grid[12], 0.0f);
    }
  }
}

}  // namespace
}  // namespace quorvex

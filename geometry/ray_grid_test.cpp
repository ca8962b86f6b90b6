/*
 * Pins the focal point and grid points to worked values, then shows that the routes for a whole
 * grid (offsets, columns, pairs, corners) give exactly the floats of the one-point call. Angles
 * are given in whole degrees and become a FocalTrig, which the focal point and the grid share.
 * Coordinates are compared without tolerance; only the rigid-turn test, which measures lengths,
 * allows one.
 */
#include "geometry/ray_grid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/degrees.h"

namespace quorvex {
namespace {

struct Grid {
  int n;
  float size, dist;
};

// The centre index is whole for odd n and a half for even: 2 for n = 5, 31.5 for n = 64.
// Multiplying by 0.5f keeps the half that integer division would drop.
Vec3 GridPointOf(int i, int j, Grid g, const FocalTrig& trig) {
  const float center = (g.n - 1) * 0.5f;
  return GridPoint(i, j, center, float(g.n), g.size, g.dist, trig);
}

FocalTrig TrigOf(int z, int y, int x) { return MakeFocalTrig(DegToRad(z), DegToRad(y), DegToRad(x)); }

// Compares with == and no tolerance: a difference of one last place fails, as does a NaN on either
// side, while -0 and +0 pass as equal.
void ExpectSameBits(Vec3 expected, Vec3 actual) {
  EXPECT_EQ(expected.x, actual.x);
  EXPECT_EQ(expected.y, actual.y);
  EXPECT_EQ(expected.z, actual.z);
}

TEST(MakeFocalTrig, RoundsEachCosineAndSineToFloat) {
  const FocalTrig t = TrigOf(30, 45, 60);
  const CosSin pairs[] = {t.z, t.y, t.x};
  const int degrees[] = {30, 45, 60};
  for (int k = 0; k < 3; ++k) {
    const double a = DegToRad(degrees[k]);
    EXPECT_EQ(pairs[k].cos, double(float(std::cos(a))));
    EXPECT_EQ(pairs[k].sin, double(float(std::sin(a))));
    // Holds only for angles whose double sine is not already a float; at 0 degrees both sides
    // would be 0 and this line would fail.
    EXPECT_NE(pairs[k].sin, std::sin(a)) << "the pair was not rounded";
  }
}

TEST(FocalPoint, WorkedExamples) {
  struct Case {
    int z, y, x;
    float dist;
    Vec3 expected;
  };
  // As a float, 90 degrees is slightly more than pi / 2, so its cosine is about -4.37e-8 and x
  // becomes -200 * -4.37e-8 = 8.74e-6, not 0. A distance of 0 stays at the centre whatever the
  // angles.
  const Case cases[] = {
      {0, 0, 0, 200, {-200, 0, 0}},
      {90, 0, 0, 200, {0.0000087422777f, -200, 0}},
      {0, 90, 0, 200, {0.0000087422777f, 0, -200}},
      {30, 45, 60, 200, {-122.47448f, 56.066021f, -147.83978f}},
      {180, 0, 0, 200, {200, 0.000017484555f, 0}},
      {77, -130, 12, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.z << " " << c.y << " " << c.x << " " << c.dist);
    const Vec3 f = FocalPoint(c.dist, TrigOf(c.z, c.y, c.x));
    // -0 and +0 are the same point.
    EXPECT_EQ(f.x, c.expected.x);
    EXPECT_EQ(f.y, c.expected.y);
    EXPECT_EQ(f.z, c.expected.z);
  }
}

TEST(GridPoint, WorkedExamples) {
  struct Case {
    Grid grid;
    int z, y;
    int i, j;
    Vec3 expected;
  };
  // Five points over 200 lie 40 apart: cell (1, 3) has y = (3 - 2) * 200 / 5 = 40 and z = (1 - 2)
  // * 200 / 5 = -40, so j moves y and i moves z. After 90 degrees about Z, cell (0, 0) has its
  // offset's 80 in x, less the cosine's 8.7e-6, and the distance 200 in y.
  const Grid defaults{5, 200, 200};
  const Case cases[] = {
      {defaults, 0, 0, 0, 0, {200, -80, -80}},
      {defaults, 0, 0, 0, 4, {200, 80, -80}},
      {defaults, 0, 0, 4, 0, {200, -80, 80}},
      {defaults, 0, 0, 2, 2, {200, 0, 0}},
      {defaults, 0, 0, 1, 3, {200, 40, -40}},
      {{2, 200, 200}, 0, 0, 0, 0, {200, -50, -50}},
      {{2, 200, 200}, 0, 0, 1, 1, {200, 50, 50}},
      {{3, 1000, 0}, 0, 0, 0, 0, {0, -333.33334f, -333.33334f}},
      {{64, 1000, 200}, 0, 0, 0, 0, {200, -492.1875f, -492.1875f}},
      {{64, 1000, 200}, 0, 0, 63, 63, {200, 492.1875f, 492.1875f}},
      {{64, 1000, 200}, 0, 0, 0, 1, {200, -476.5625f, -492.1875f}},
      {defaults, 90, 0, 0, 0, {79.999992f, 200, -80}},
      {defaults, 0, 90, 0, 0, {79.999992f, -80, 200}},
      {{1, 200, 350}, 0, 0, 0, 0, {350, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n " << c.grid.n << " size " << c.grid.size << " dist "
                                    << c.grid.dist << " z " << c.z << " y " << c.y << " cell "
                                    << c.i << "," << c.j);
    ExpectSameBits(c.expected, GridPointOf(c.i, c.j, c.grid, TrigOf(c.z, c.y, 0)));
  }
}

TEST(GridPoint, ZeroSizeGridCollapsesToOnePoint) {
  const FocalTrig trig = TrigOf(40, -70, 15);
  const Grid g{7, 0, 300};
  // Every offset is (index - 3) * 0 / 7, a zero that is negative below the middle, so all 49 cells
  // must land on the turned (300, 0, 0).
  const Vec3 first = GridPointOf(0, 0, g, trig);
  for (int i = 0; i < g.n; ++i)
    for (int j = 0; j < g.n; ++j) ExpectSameBits(first, GridPointOf(i, j, g, trig));
}

TEST(GridPoint, FocalAnglesTurnFocalPointAndGridRigidly) {
  // Distances from the centre do not change under the turn (up to float rounding).
  const Grid g{4, 300, 250};
  const FocalTrig rest = TrigOf(0, 0, 0);
  const FocalTrig turned = TrigOf(-123, 57, 171);
  auto length = [](Vec3 v) { return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z); };
  for (int i = 0; i < g.n; ++i) {
    for (int j = 0; j < g.n; ++j) {
      EXPECT_NEAR(length(GridPointOf(i, j, g, turned)), length(GridPointOf(i, j, g, rest)), 1e-3);
    }
  }
  EXPECT_NEAR(length(FocalPoint(640, turned)), 640.0, 1e-3);
}

// A pass over the grid turns each column once and finishes two points of a row side by
// side; every point must still be GridPoint's, the whole turn at once.
TEST(GridPoint, ColumnsAndPairsOfPointsGiveTheWholeTurn) {
  const struct {
    Grid g;
    int z, y, x;
  } cases[] = {{{64, 200, 200}, 0, 0, 0},     {{64, 1000, 37}, 30, 45, 60},
               {{5, 999, 1000}, -180, 90, -7}, {{9, 0, 0}, 123, -45, 180},
               {{2, 1, 1000}, 89, 91, -91}};
  for (const auto& c : cases) {
    const FocalTrig trig = TrigOf(c.z, c.y, c.x);
    const float center = (c.g.n - 1) * 0.5f, resF = float(c.g.n);
    const auto column = [&](int j) {
      return MakeGridColumn(j, center, resF, c.g.size, c.g.dist, trig);
    };
    for (int i = 0; i < c.g.n; ++i) {
      const float z0 = GridOffset(i, center, resF, c.g.size);
      for (int j = 0; j < c.g.n; ++j) {
        // GridPoint itself puts one column in both lanes; pairing j with its mirror shows that a
        // point depends neither on its lane nor on its partner. With n = 5, j = 2 meets itself.
        const int other = c.g.n - 1 - j;
        const GridPointPair pair = GridPointsOf(column(j), column(other), z0, trig);
        ExpectSameBits(GridPointOf(i, j, c.g, trig), pair.a);
        ExpectSameBits(GridPointOf(i, other, c.g, trig), pair.b);
      }
    }
  }
}

// The outline's corners lie where a grid of twice the size and 2 x 2 points has its
// points: offsets (0 - 0.5) * 2S / 2 = -S / 2 and S / 2, each exact. Unturned, they are
// the square's corners in the plane x = GridDist, going round it.
TEST(GridCorners, GoRoundTheSquareThePointsLieIn) {
  const std::array<Vec3, 4> plain = GridCorners(200, 300, TrigOf(0, 0, 0));
  const Vec3 expected[4] = {{300, -100, -100}, {300, 100, -100}, {300, 100, 100}, {300, -100, 100}};
  for (int c = 0; c < 4; ++c) ExpectSameBits(expected[c], plain[c]);
  for (const FocalTrig& trig : {TrigOf(30, 20, 10), TrigOf(-135, 45, 90), TrigOf(180, -60, 7)}) {
    for (float size : {0.0f, 100.0f, 333.0f}) {
      const std::array<Vec3, 4> corners = GridCorners(size, -50, trig);
      const Grid twice{2, 2 * size, -50};
      // The cells go (0, 0), (0, 1), (1, 1), (1, 0), so neighbours differ in one index; plain row
      // order would cut across the square's diagonal.
      ExpectSameBits(GridPointOf(0, 0, twice, trig), corners[0]);
      ExpectSameBits(GridPointOf(0, 1, twice, trig), corners[1]);
      ExpectSameBits(GridPointOf(1, 1, twice, trig), corners[2]);
      ExpectSameBits(GridPointOf(1, 0, twice, trig), corners[3]);
    }
  }
}

}  // namespace
}  // namespace quorvex

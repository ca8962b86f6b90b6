// VoxelPath against paths worked out by hand (edges, corners, boundary planes, faces,
// axis-parallel lines, misses), and against the slow reference and the invariants on
// random lines and on rays as the window casts them.
#include "geometry/voxel_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geometry/box_intersection.h"
#include "geometry/expansion.h"
#include "geometry/voxel_path_reference_test.h"

namespace quorvex {
namespace {

using testing::CheckVoxelPath;

struct Voxel {
  int i, j, k;
  double length;  // exact, rounded to float by the expectation
};

struct HandCase {
  const char* name;
  Vec3 F, G;
  int N;
  std::vector<Voxel> path;
};

const double kRoot2 = std::sqrt(2.0), kRoot3 = std::sqrt(3.0);

// Each path below follows from the grid's definition alone. The lengths are exact reals
// whose nearest float the double expression gives (none lies near a float midpoint).
const HandCase kHandCases[] = {
    {"along x through voxel centres", {-150, -25, 75}, {150, -25, 75}, 4,
     {{0, 1, 3, 50}, {1, 1, 3, 50}, {2, 1, 3, 50}, {3, 1, 3, 50}}},
    {"along x backwards", {150, -25, 75}, {-150, -25, 75}, 4,
     {{3, 1, 3, 50}, {2, 1, 3, 50}, {1, 1, 3, 50}, {0, 1, 3, 50}}},
    {"the line, not the segment: F and G in one voxel", {-20, -20, -20}, {-10, -20, -20}, 2,
     {{0, 0, 0, 100}, {1, 0, 0, 100}}},
    {"in an inner plane, N even: the + side", {-300, 0, -50}, {300, 0, -50}, 2,
     {{0, 1, 0, 100}, {1, 1, 0, 100}}},
    {"in an inner plane, N odd", {-60, -20, -300}, {-60, -20, 300}, 5,
     {{1, 2, 0, 40}, {1, 2, 1, 40}, {1, 2, 2, 40}, {1, 2, 3, 40}, {1, 2, 4, 40}}},
    {"in the -100 face plane: voxel 0", {-100, -300, 50}, {-100, 300, 50}, 2,
     {{0, 0, 1, 100}, {0, 1, 1, 100}}},
    {"along the edge of two -100 faces", {-100, -100, -300}, {-100, -100, 300}, 2,
     {{0, 0, 0, 100}, {0, 0, 1, 100}}},
    {"in the +100 face plane: nothing", {100, -300, 50}, {100, 300, 50}, 2, {}},
    {"through an inner edge in one step", {-150, -150, 50}, {150, 150, 50}, 2,
     {{0, 0, 1, 100 * kRoot2}, {1, 1, 1, 100 * kRoot2}}},
    {"through the centre corner in one step", {-120, -120, -120}, {120, 120, 120}, 2,
     {{0, 0, 0, 100 * kRoot3}, {1, 1, 1, 100 * kRoot3}}},
    {"through corners of a 4-grid", {-100, -100, -100}, {-50, -50, -50}, 4,
     {{0, 0, 0, 50 * kRoot3},
      {1, 1, 1, 50 * kRoot3},
      {2, 2, 2, 50 * kRoot3},
      {3, 3, 3, 50 * kRoot3}}},
    {"grazing: in the -100 face, crossing inner planes", {-100, -100, -100}, {-100, 100, 100}, 2,
     {{0, 0, 0, 100 * kRoot2}, {0, 1, 1, 100 * kRoot2}}},
    {"touching the cube in a corner only", {-200, 0, -200}, {0, -200, 0}, 2, {}},
    {"missing beside the cube", {-300, 150, 0}, {300, 150, 0}, 2, {}},
    {"missing diagonally", {-300, 0, 0}, {0, 300, 0}, 3, {}},
    {"F == G", {10, 20, 30}, {10, 20, 30}, 2, {}},
    {"one voxel is the whole chord", {0, 0, -300}, {0, 0, 300}, 1, {{0, 0, 0, 200}}},
};

TEST(VoxelPath, PathsWorkedOutByHand) {
  std::vector<VoxelStep> path;
  for (const HandCase& c : kHandCases) {
    SCOPED_TRACE(c.name);
    VoxelPath(c.F, c.G, c.N, path);
    ASSERT_EQ(path.size(), c.path.size());
    for (std::size_t s = 0; s < path.size(); ++s) {
      EXPECT_EQ(path[s].i, c.path[s].i) << "step " << s;
      EXPECT_EQ(path[s].j, c.path[s].j) << "step " << s;
      EXPECT_EQ(path[s].k, c.path[s].k) << "step " << s;
      EXPECT_EQ(path[s].length, static_cast<float>(c.path[s].length)) << "step " << s;
    }
    EXPECT_EQ(CheckVoxelPath(c.F, c.G, c.N, path), "");
  }
}

TEST(VoxelPath, BoundaryPlanesOnBothSidesOfAPlaneThatIsNoFloat) {
  // With N = 3 the plane y = -100/3 lies between two floats: each belongs to its own side.
  const float below = std::nextafter(-100.0f / 3, -1000.0f);
  const float above = std::nextafter(below, 1000.0f);
  ASSERT_LT(double(below), -100.0 / 3);
  ASSERT_GT(double(above), -100.0 / 3);
  std::vector<VoxelStep> path;
  for (const auto& [y, j] : {std::pair{below, 0}, std::pair{above, 1}}) {
    VoxelPath({-200, y, 0}, {200, y, 0}, 3, path);
    ASSERT_EQ(path.size(), 3u);
    for (const VoxelStep& v : path) EXPECT_EQ(v.j, j);
  }
}

TEST(VoxelPath, NoLineNoGridNoPath) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<VoxelStep> path{{1, 2, 3, 4}};
  for (const auto& [F, G, N] : {std::tuple{Vec3{nan, 0, 0}, Vec3{1, 0, 0}, 4},
                                std::tuple{Vec3{0, 0, -inf}, Vec3{0, 0, 1}, 4},
                                std::tuple{Vec3{-150, 0, 0}, Vec3{150, 0, 0}, 0},
                                std::tuple{Vec3{-150, 0, 0}, Vec3{150, 0, 0}, 1025}}) {
    VoxelPath(F, G, N, path);
    EXPECT_TRUE(path.empty()) << N;
  }
  VoxelPath({-150, 0, 0}, {150, 0, 0}, kMaxVoxels, path);
  EXPECT_EQ(path.size(), std::size_t(kMaxVoxels));
}

// A line of subnormal size passing within about 1e-43 of the voxel corners at the origin:
// one step's real length is below 2^-150 and rounds to 0. The voxel keeps its step, so
// the path stays a chain of neighbours; the check accepts that 0 and no other.
TEST(VoxelPath, AStepTooShortForAFloatKeepsItsVoxelWithLength0) {
  const Vec3 F{0x1.000404p-43f, 0x1.040404p-71f, 0x1p-43f};
  const Vec3 G{0x1.d8p-144f, 0x1.000404p-43f, 0x1.d8p-144f};
  std::vector<VoxelStep> path;
  VoxelPath(F, G, 494, path);
  EXPECT_EQ(CheckVoxelPath(F, G, 494, path), "");
  const auto zero = std::find_if(path.begin(), path.end(),
                                 [](const VoxelStep& v) { return v.length == 0; });
  ASSERT_NE(zero, path.end());
  EXPECT_EQ(zero - path.begin(), 740);

  // On an ordinary line every real length is far above 2^-150: a 0 there is refused, at
  // the first step, an inner one and the last.
  VoxelPath({-150, -30, 20}, {150, 40, -10}, 16, path);
  ASSERT_GT(path.size(), 3u);
  for (const std::size_t s : {std::size_t(0), path.size() / 2, path.size() - 1}) {
    std::vector<VoxelStep> broken = path;
    broken[s].length = 0;
    EXPECT_NE(CheckVoxelPath({-150, -30, 20}, {150, 40, -10}, 16, broken), "") << s;
  }
}

// Random lines: mostly through the cube, their points on the grid of the reference
// (multiples of 1/256), often on planes and edges, with every grid side class.
TEST(VoxelPath, RandomLinesAgreeWithTheReference) {
  std::mt19937 rng(20261215);
  std::uniform_int_distribution<int> sides(1, 64), coarse(-12, 12), fine(-512 * 256, 512 * 256);
  std::vector<VoxelStep> path;
  for (int n = 0; n < 4000; ++n) {
    const int N = n % 7 == 0 ? 1 << (n % 11) : sides(rng);
    // Coarse points sit on many planes at once; fine ones anywhere.
    const auto coordinate = [&](bool snapped) {
      return snapped ? float(coarse(rng) * 25) : float(fine(rng)) / 256.0f;
    };
    const bool snapped = n % 2 == 0;
    const Vec3 F{coordinate(snapped), coordinate(snapped), coordinate(snapped)};
    Vec3 G{coordinate(snapped), coordinate(snapped), coordinate(snapped)};
    if (n % 5 == 0) G.y = F.y;  // parallel to a plane
    if (n % 15 == 0) G.z = F.z;  // parallel to an axis
    VoxelPath(F, G, N, path);
    ASSERT_EQ(CheckVoxelPath(F, G, N, path), "")
        << "F " << F.x << " " << F.y << " " << F.z << " G " << G.x << " " << G.y << " " << G.z
        << " N " << N;
  }
}

// Rays as the window casts them: a focal point on a sphere about the cube, turned by any
// angles, through the points of a grid plane; any floats, so the invariants hold them.
TEST(VoxelPath, SwungFramesKeepTheInvariants) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> angle(-M_PI, M_PI), unit(-1, 1);
  std::vector<VoxelStep> path;
  for (int frame = 0; frame < 60; ++frame) {
    const double a = angle(rng), b = angle(rng) / 2, r = 150 + 400 * (unit(rng) + 1);
    const Vec3 F{float(r * std::cos(a) * std::cos(b)), float(r * std::sin(a) * std::cos(b)),
                 float(r * std::sin(b))};
    const int N = 1 + frame * 17 % 200;
    for (int row = 0; row < 12; ++row) {
      for (int column = 0; column < 12; ++column) {
        const Vec3 G{float(F.x * -0.3 + (row - 5.5) * 19), float(F.y * -0.3 + (column - 5.5) * 19),
                     float(F.z * -0.3 + unit(rng) * 30)};
        VoxelPath(F, G, N, path);
        ASSERT_EQ(CheckVoxelPath(F, G, N, path), "") << frame << " " << row << " " << column;
      }
    }
  }
}

// Where the intersection's two hits differ and are the line's entry into the cube and its
// exit from it, the path's lengths add up to the chord between them, to a few ulps.
TEST(VoxelPath, TheLengthsAddUpToTheChordWhereTheHitsAreTheLinesEnds) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> far(150, 600), unit(-1, 1);
  std::vector<VoxelStep> path;
  int compared = 0;
  for (int n = 0; n < 3000; ++n) {
    const double a = unit(rng) * M_PI, b = unit(rng) * M_PI / 2, r = far(rng);
    const Vec3 F{float(r * std::cos(a) * std::cos(b)), float(r * std::sin(a) * std::cos(b)),
                 float(r * std::sin(b))};
    const Vec3 G{float(unit(rng) * 120), float(unit(rng) * 120), float(unit(rng) * 120)};
    const BoxHits hits = IntersectLineBox(F, G);
    if (hits.count != 2) continue;
    const Vec3 h0 = hits.hits[0], h1 = hits.hits[1];
    // The two ends of the line inside the cube, clipped slab by slab in long double.
    const long double f[3] = {F.x, F.y, F.z}, g[3] = {G.x, G.y, G.z};
    long double lo = -INFINITY, hi = INFINITY;
    for (int k = 0; k < 3; ++k) {
      const long double d = g[k] - f[k];
      if (d == 0) continue;
      const long double t0 = (-100 - f[k]) / d, t1 = (100 - f[k]) / d;
      lo = std::max(lo, std::min(t0, t1));
      hi = std::min(hi, std::max(t0, t1));
    }
    const auto at = [&](long double t, int k) { return f[k] + t * (g[k] - f[k]); };
    const auto near = [&](Vec3 h, long double t) {
      const float c[3] = {h.x, h.y, h.z};
      for (int k = 0; k < 3; ++k) {
        if (std::abs(c[k] - at(t, k)) > 1e-3L) return false;
      }
      return true;
    };
    const bool ends = (near(h0, lo) && near(h1, hi)) || (near(h0, hi) && near(h1, lo));
    if (!ends || (h0.x == h1.x && h0.y == h1.y && h0.z == h1.z)) continue;
    VoxelPath(F, G, 1 + n % 97, path);
    double sum = 0;
    for (const VoxelStep& v : path) sum += v.length;
    // The chord as the ray record has it: in double from the stored floats, rounded once.
    const double dx = double(h1.x) - h0.x, dy = double(h1.y) - h0.y, dz = double(h1.z) - h0.z;
    const float chord = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
    // The chord's own error: each hit is a float near +-100, rounded in its coordinates (a
    // step of 2^-17 there) after several roundings of the method's slopes; the sum's, a
    // rounding per length.
    EXPECT_NEAR(sum, chord, (path.size() + 4) * 0x1p-24 * chord + 8 * 0x1p-17) << n;
    ++compared;
  }
  EXPECT_GT(compared, 1000);
}

}  // namespace
}  // namespace quorvex

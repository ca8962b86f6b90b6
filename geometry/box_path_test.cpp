// BoxPath: the cube's paths of VoxelPath again, bit for bit, for any float line; paths
// worked out by hand in an anisotropic box, for segments and lines; the exact range.
#include "geometry/box_path.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "geometry/voxel_path.h"

namespace quorvex {
namespace {

bool Same(const std::vector<VoxelStep>& a, const std::vector<VoxelStep>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t s = 0; s < a.size(); ++s) {
    if (a[s].i != b[s].i || a[s].j != b[s].j || a[s].k != b[s].k ||
        std::bit_cast<std::uint32_t>(a[s].length) != std::bit_cast<std::uint32_t>(b[s].length)) {
      return false;
    }
  }
  return true;
}

Vec3d D(Vec3 p) { return {p.x, p.y, p.z}; }

// The cube cut into N voxels per axis is the grid of VoxelPath, and the whole line its
// line: both are exact, so the paths agree to the bit, on planes, edges and corners too.
TEST(BoxPath, OverTheCubeTheLinesPathIsVoxelPaths) {
  std::mt19937 rng(1218);
  std::uniform_int_distribution<int> sides(1, 70), coarse(-12, 12);
  std::uniform_real_distribution<float> fine(-400, 400);
  std::vector<VoxelStep> want, got;
  for (int n = 0; n < 3000; ++n) {
    const int N = n % 9 == 0 ? 1 << (n % 11) : sides(rng);
    const BoxGrid grid(CubeBox(N));
    const bool snapped = n % 2 == 0;
    const auto c = [&] { return snapped ? float(coarse(rng) * 25) : fine(rng); };
    const Vec3 F{c(), c(), c()};
    Vec3 G{c(), c(), c()};
    if (n % 5 == 0) G.y = F.y;
    if (n % 15 == 0) G.z = F.z;
    VoxelPath(F, G, N, want);
    ASSERT_TRUE(BoxPath(grid, D(F), D(G), RayExtent::Line, got));
    ASSERT_TRUE(Same(got, want)) << "F " << F.x << " " << F.y << " " << F.z << " G " << G.x << " "
                                 << G.y << " " << G.z << " N " << N;
  }
}

struct Step {
  int i, j, k;
  double length;
};
struct HandCase {
  const char* what;
  Vec3d from, to;
  RayExtent extent;
  std::vector<Step> path;
};

// The box -10 <= x < 30, -20 <= y < 20, 0 <= z < 6, cut 4 x 2 x 3: voxels 10 x 20 x 2.
TEST(BoxPath, PathsWorkedOutByHandInAnAnisotropicBox) {
  const BoxGrid grid({{-10, -20, 0}, {30, 20, 6}, {4, 2, 3}});
  const RayExtent S = RayExtent::Segment, L = RayExtent::Line;
  const std::vector<HandCase> cases = {
      {"the line along x",
       {-50, 5, 1},
       {50, 5, 1},
       L,
       {{0, 1, 0, 10}, {1, 1, 0, 10}, {2, 1, 0, 10}, {3, 1, 0, 10}}},
      {"the segment stops inside a voxel",
       {-50, 5, 1},
       {15, 5, 1},
       S,
       {{0, 1, 0, 10}, {1, 1, 0, 10}, {2, 1, 0, 5}}},
      {"the segment starts inside, backwards",
       {25, -5, 3},
       {-50, -5, 3},
       S,
       {{3, 0, 1, 5}, {2, 0, 1, 10}, {1, 0, 1, 10}, {0, 0, 1, 10}}},
      {"the segment ends exactly on a plane",
       {-10, 5, 5},
       {10, 5, 5},
       S,
       {{0, 1, 2, 10}, {1, 1, 2, 10}}},
      {"the segment within one voxel", {1, 2, 0.5}, {4, 6, 0.5}, S, {{1, 1, 0, 5}}},
      // Entering through x = -10 at a = -11/3, y = 0 at a = -1/2, x = 0 at -1/3, x = 10
      // at 3, leaving through y = 20 at 9/2; 5 units of length per unit of a.
      {"the whole line of that segment",
       {1, 2, 0.5},
       {4, 6, 0.5},
       L,
       {{0, 0, 0, 95.0 / 6}, {0, 1, 0, 5.0 / 6}, {1, 1, 0, 50.0 / 3}, {2, 1, 0, 7.5}}},
      {"along z through the y = 0 plane: the + side",
       {15, 0, -9},
       {15, 0, 9},
       L,
       {{2, 1, 0, 2}, {2, 1, 1, 2}, {2, 1, 2, 2}}},
      {"in the lo face plane: inside",
       {-10, -30, 3},
       {-10, 30, 3},
       L,
       {{0, 0, 1, 20}, {0, 1, 1, 20}}},
      {"in the hi face plane: outside", {30, -30, 3}, {30, 30, 3}, L, {}},
      {"the segment short of the box", {-50, 5, 1}, {-20, 5, 1}, S, {}},
      {"touching the edge x = -10, y = -20 only", {-20, -10, 3}, {0, -30, 3}, L, {}},
      {"equal points", {1, 2, 3}, {1, 2, 3}, L, {}},
  };
  std::vector<VoxelStep> path;
  for (const HandCase& c : cases) {
    ASSERT_TRUE(BoxPath(grid, c.from, c.to, c.extent, path)) << c.what;
    ASSERT_EQ(path.size(), c.path.size()) << c.what;
    for (std::size_t s = 0; s < path.size(); ++s) {
      EXPECT_EQ(path[s].i, c.path[s].i) << c.what << " step " << s;
      EXPECT_EQ(path[s].j, c.path[s].j) << c.what << " step " << s;
      EXPECT_EQ(path[s].k, c.path[s].k) << c.what << " step " << s;
      EXPECT_EQ(path[s].length, float(c.path[s].length)) << c.what << " step " << s;
    }
  }
}

// A window's path is the full path's steps inside it, bit for bit: on planes, edges and
// corners too (coarse points), for segments and lines, any box and any window.
TEST(BoxPath, AWindowsPathIsTheFullPathsStepsInsideIt) {
  std::mt19937 rng(2812);
  std::uniform_int_distribution<int> sides(1, 12), coarse(-6, 6);
  std::uniform_real_distribution<double> fine(-1.6, 1.6);
  std::vector<VoxelStep> full, windowed, want;
  int compared = 0;
  for (int n = 0; n < 3000; ++n) {
    const VolumeBox box =
        n % 2 == 0 ? CubeBox(sides(rng))
                   : VolumeBox{{-7, 3, -20}, {9, 40, 5}, {sides(rng), sides(rng), sides(rng)}};
    const BoxGrid grid(box);
    VoxelWindow w;
    for (int a = 0; a < 3; ++a) {
      std::uniform_int_distribution<int> at(0, box.n[a] - 1);
      int l = at(rng), h = at(rng);
      if (l > h) std::swap(l, h);
      w.lo[a] = l;
      w.hi[a] = h + 1;
    }
    // Points on the box's planes (where ties are) or anywhere, in box units.
    const auto point = [&] {
      Vec3d p;
      for (int a = 0; a < 3; ++a) {
        const double unit = n % 3 == 0 ? coarse(rng) / 4.0 : fine(rng);
        p[a] = box.lo[a] + (box.hi[a] - box.lo[a]) * (0.5 + unit);
      }
      return p;
    };
    const Vec3d from = point(), to = point();
    const RayExtent extent = n % 4 < 2 ? RayExtent::Line : RayExtent::Segment;
    ASSERT_TRUE(BoxPath(grid, from, to, extent, full));
    ASSERT_TRUE(BoxPath(grid, from, to, extent, w, windowed));
    want.clear();
    for (const VoxelStep& v : full) {
      if (v.i >= w.lo[0] && v.i < w.hi[0] && v.j >= w.lo[1] && v.j < w.hi[1] && v.k >= w.lo[2] &&
          v.k < w.hi[2]) {
        want.push_back(v);
      }
    }
    compared += !want.empty();
    ASSERT_TRUE(Same(windowed, want)) << "case " << n << ": " << windowed.size() << " steps, "
                                      << want.size() << " in the full path";
  }
  EXPECT_GT(compared, 200);  // the rest miss their window
}

// Outside 0 and the magnitudes 1e-30 ... 1e30 the exactness proof does not hold: refused,
// with an empty path. Inside it, however small or large, a path.
TEST(BoxPath, NumbersOutsideTheExactRangeAreRefused) {
  const BoxGrid grid(CubeBox(4));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<VoxelStep> path{{1, 2, 3, 4}};
  for (const double bad : {nan, inf, -inf, 2e30, 1e-31, -5e-324}) {
    EXPECT_FALSE(BoxPath(grid, {-150, bad, 0}, {150, 0, 0}, RayExtent::Line, path)) << bad;
    EXPECT_TRUE(path.empty()) << bad;
    EXPECT_FALSE(BoxPath(grid, {-150, 0, 0}, {150, 0, bad}, RayExtent::Segment, path)) << bad;
  }
  for (const double fine : {0.0, 1e-30, -1e-30, 1e30}) {
    EXPECT_TRUE(BoxPath(grid, {-150, fine, 1}, {150, 0, 1}, RayExtent::Line, path)) << fine;
  }
  EXPECT_TRUE(BoxPath(grid, {-1e30, 1, 1}, {150, 1, 1}, RayExtent::Segment, path));
  EXPECT_EQ(path.size(), 4u);
}

TEST(VolumeBox, FaultsTable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    VolumeBox box;
    bool fine;
  } cases[] = {
      {CubeBox(1), true},
      {CubeBox(kMaxBoxVoxels), true},
      {CubeBox(0), false},
      {CubeBox(kMaxBoxVoxels + 1), false},
      {{{0, 0, 0}, {1, 1, 0}, {1, 1, 1}}, false},
      {{{0, 0, 2}, {1, 1, 1}, {1, 1, 1}}, false},
      {{{0, nan, 0}, {1, 1, 1}, {1, 1, 1}}, false},
      {{{0, 0, 0}, {1, 1e31, 1}, {1, 1, 1}}, false},
      {{{-1e30, 0, 0}, {1e30, 1e-30, 1}, {7, 1, 4096}}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VolumeBoxFault(c.box) == nullptr, c.fine)
        << c.box.lo[0] << " " << c.box.hi[0] << " " << c.box.n[0];
  }
}

}  // namespace
}  // namespace quorvex

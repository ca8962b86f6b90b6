// The projector: the hand-worked axis rays, forward of ones against the line integrals,
// the adjoint, the rounding of one double sum, and the same bits on every thread count.
#include "products/projector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "products/axis_rays_test.h"
#include "products/projector_test.h"
#include "products/frame_products.h"
#include "products/line_integrals.h"
#include "render/scene.h"

namespace quorvex {
namespace {

using testing::FrameRays;
using testing::RandomFloats;
using testing::SameBits;

std::size_t Voxel(int N, int i, int j, int k) { return (std::size_t(k) * N + j) * N + i; }

// AxisRays on the 4-grid: each voxel of a path holds 50 of it, so forward is 50 times the
// sum of the voxels' values and back puts 50 times the ray's value in each of them.
TEST(Projector, HandWorkedAxisRays) {
  const std::vector<RayRecord> rays = AxisRays();
  const int N = 4;
  std::vector<float> volume(64, 0.0f);
  volume[Voxel(N, 0, 1, 3)] = 1;
  volume[Voxel(N, 3, 1, 3)] = 2;     // both on ray (0, 0)
  volume[Voxel(N, 2, 0, 0)] = 0.5f;  // on ray (0, 1)
  volume[Voxel(N, 0, 3, 0)] = 4;     // on ray (1, 1), and not on ray (0, 1)
  std::vector<float> projection(4, -1.0f);
  ForwardProject(rays, N, volume, projection, 1);
  EXPECT_EQ(projection, (std::vector<float>{150, 25, 0, 200}));

  const std::vector<float> values = {1, 2, 3, 0.25f};
  std::vector<float> back(64, -1.0f);
  BackProject(rays, N, values, back, 2);
  std::vector<float> expected(64, 0.0f);
  for (int i = 0; i < 4; ++i) expected[Voxel(N, i, 1, 3)] += 50 * 1;
  for (int j = 0; j < 4; ++j) expected[Voxel(N, 2, j, 0)] += 50 * 2;
  for (int k = 0; k < 4; ++k) expected[Voxel(N, 0, 3, k)] += 50 * 0.25f;
  EXPECT_EQ(back, expected);
}

// Sums in double rounded once: 1 and two halves of a unit in the last place of 1 are 1 +
// one unit in double, where float additions one at a time would keep 1.
TEST(Projector, RoundsOneDoubleSum) {
  const std::vector<RayRecord> rays = AxisRays();
  const int N = 4;
  const float tiny = std::ldexp(1.0f, -24) / 50;  // 50 * tiny is half a unit of 1
  std::vector<float> volume(64, 0.0f);
  volume[Voxel(N, 0, 1, 3)] = 1.0f / 50;
  volume[Voxel(N, 1, 1, 3)] = tiny;
  volume[Voxel(N, 2, 1, 3)] = tiny;
  std::vector<float> projection(4);
  ForwardProject(rays, N, volume, projection, 1);
  double sum = 0;
  for (float value : {1.0f / 50, tiny, tiny}) sum += 50.0 * double(value);
  EXPECT_EQ(projection[0], float(sum));
  // What float additions one product at a time would give instead.
  float inFloat = 0;
  for (float value : {1.0f / 50, tiny, tiny}) inFloat += float(50.0 * double(value));
  EXPECT_NE(projection[0], inFloat);
}

TEST(Projector, ForwardOfOnesIsTheLineIntegrals) {
  const std::vector<RayRecord> rays = FrameRays(9);
  for (int N : {1, 7, 32}) {
    const std::vector<float> ones(std::size_t(N) * N * N, 1.0f);
    std::vector<float> projection(rays.size());
    ForwardProject(rays, N, ones, projection, 2);
    EXPECT_TRUE(SameBits(projection, LineIntegrals(rays, N))) << "N = " << N;
  }
}

// <A x, y> = <x, A^T y>, each side in double from float32 products.
TEST(Projector, BackIsTheAdjointOfForward) {
  const std::vector<RayRecord> rays = FrameRays(12);
  const int N = 16;
  const std::vector<float> x = RandomFloats(std::size_t(N) * N * N, 1);
  const std::vector<float> y = RandomFloats(rays.size(), 2);
  std::vector<float> ax(rays.size()), aty(x.size());
  ForwardProject(rays, N, x, ax, 1);
  BackProject(rays, N, y, aty, 1);
  double left = 0, right = 0, scale = 0;
  for (std::size_t r = 0; r < y.size(); ++r) left += double(ax[r]) * y[r], scale += std::abs(double(ax[r]) * y[r]);
  for (std::size_t v = 0; v < x.size(); ++v) right += double(x[v]) * aty[v];
  EXPECT_NEAR(left, right, 1e-6 * scale);
  EXPECT_GT(scale, 0);
}

// Every thread count gives the bits of one thread, including counts that do not divide
// the rays or the owners and more threads than there are rays in a share.
TEST(Projector, SameBitsOnEveryThreadCount) {
  // 529 rays make one or two batches of the threads' shares; 4,096 make up to eight, so
  // the two sets of buffers are each used several times.
  for (const auto& [side, N] : {std::pair{23, 3}, std::pair{23, 20}, std::pair{64, 16}}) {
    const std::vector<RayRecord> rays = FrameRays(side);
    const std::vector<float> x = RandomFloats(std::size_t(N) * N * N, 3);
    const std::vector<float> y = RandomFloats(rays.size(), 4);
    std::vector<float> ax1(rays.size()), aty1(x.size());
    ForwardProject(rays, N, x, ax1, 1);
    BackProject(rays, N, y, aty1, 1);
    for (int threads : {2, 3, 5, 8}) {
      std::vector<float> ax(rays.size()), aty(x.size());
      ForwardProject(rays, N, x, ax, threads);
      BackProject(rays, N, y, aty, threads);
      EXPECT_TRUE(SameBits(ax, ax1)) << "forward, N = " << N << ", threads = " << threads;
      EXPECT_TRUE(SameBits(aty, aty1)) << "back, N = " << N << ", threads = " << threads;
    }
  }
}

TEST(Projector, ThreadsDefaultToTheMachine) {
  EXPECT_EQ(ProjectorThreads(3), 3);
  EXPECT_GE(ProjectorThreads(0), 1);
}

// The usable threads: what was asked for (every core for 0), within the cores and the
// takes of kRaysPerTake rays the work has.
TEST(Projector, UsableThreadsStayWithinTheCoresAndTheWork) {
  const int cores = ProjectorThreads(0);
  const struct {
    int requested;
    std::size_t rays;
    int want;
  } cases[] = {
      {1, 4096, 1},
      {256, 4096, cores},
      {1024, 1, 1},                             // one take
      {0, 0, 1},                                // no work still runs on one thread
      {0, kRaysPerTake * 1000, cores},
      {cores + 1, kRaysPerTake + 1, std::min(cores, 2)},  // two takes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UsableProjectorThreads(c.requested, c.rays), c.want) << c.requested << " " << c.rays;
  }
}

}  // namespace
}  // namespace quorvex

// The line integrals: one rounding of a double sum per ray, the hand-worked rays' lengths,
// and their array, which is the sum of the CSV's lengths.
#include "products/line_integrals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "products/axis_rays_test.h"
#include "products/npy.h"
#include "products/voxel_paths_csv.h"

namespace quorvex {
namespace {

TEST(PathLength, AddsInDoubleAndRoundsOnce) {
  const float tiny = std::ldexp(1.0f, -24);  // half a unit in the last place of 1
  struct Case {
    std::vector<float> lengths;
    float expected;
  };
  const Case cases[] = {
      {{}, 0.0f},
      {{50, 50, 50, 50}, 200.0f},
      // Added one at a time in float, each tiny would be lost to the tie's even rounding;
      // together, in double, they make one unit in the last place.
      {{1.0f, tiny, tiny}, 1.0f + 2 * tiny},
      {{tiny, tiny, 1.0f}, 1.0f + 2 * tiny},
  };
  for (const Case& c : cases) {
    std::vector<VoxelStep> path;
    for (float L : c.lengths) path.push_back({0, 0, 0, L});
    EXPECT_EQ(PathLength(path), c.expected) << c.lengths.size() << " steps";
  }
}

// The rays of AxisRays on the 4-grid run 4 x 50 through the cube but the one that misses;
// on the 1024-grid, 1,024 x 0.1953125, exactly the same 200.
TEST(LineIntegrals, EachRayAtItsRowAndColumn) {
  const std::vector<RayRecord> rays = AxisRays();
  for (const int N : {1, 4, 1024}) {
    const std::vector<float> sums = LineIntegrals(rays, N);
    EXPECT_EQ(sums, (std::vector<float>{200, 200, 0, 200})) << N;
  }
}

TEST(LineIntegrals, TheArrayIsTheSumOfTheCsvLengths) {
  const std::vector<RayRecord> rays = AxisRays();
  const FrameProducts made{.rays = rays, .voxels = 4};
  const Encoded npy = Encode(EncodeLineIntegralsNpy, made);
  ASSERT_TRUE(npy.result.ok);
  const std::string header = NpyFloat32Header(2, 2);
  ASSERT_EQ(npy.bytes.size(), header.size() + 16);
  EXPECT_EQ(npy.bytes.substr(0, header.size()), header);

  // Sum the CSV's length column per ray, in its order, as the array should.
  double sums[4] = {};
  const std::string csv = Encode(EncodeVoxelPathsCsv, made).bytes;
  std::size_t at = csv.find('\n') + 1;
  while (at < csv.size()) {
    const std::size_t end = csv.find('\n', at);
    const std::string line = csv.substr(at, end - at);
    const int row = std::stoi(line), column = std::stoi(line.substr(line.find(',') + 1));
    sums[row * 2 + column] += std::stod(line.substr(line.rfind(',') + 1));
    at = end + 1;
  }
  for (int ray = 0; ray < 4; ++ray) {
    float stored;
    std::memcpy(&stored, npy.bytes.data() + header.size() + 4 * ray, 4);  // a little-endian host
    EXPECT_EQ(stored, float(sums[ray])) << "ray " << ray;
  }
}

}  // namespace
}  // namespace quorvex

// The system matrix in Matrix Market form: its indices, its head and its entries for rays
// worked out by hand.
#include "products/system_matrix.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "products/axis_rays_test.h"

namespace quorvex {
namespace {

TEST(SystemMatrix, IndicesCountFromOneRayByRowVoxelByZThenYThenX) {
  struct Case {
    int side, a, b, c;
    std::uint64_t expected;
  };
  // Rows: ray (row, column) of an n-grid; columns: voxel (i, j, k) of an N-grid.
  const Case rows[] = {{2, 0, 0, 0, 1}, {2, 0, 1, 0, 2}, {2, 1, 0, 0, 3}, {64, 63, 63, 0, 4096}};
  for (const Case& c : rows) EXPECT_EQ(SystemMatrixRow(c.side, c.a, c.b), c.expected);
  const Case columns[] = {{4, 0, 0, 0, 1},     {4, 1, 0, 0, 2},    {4, 0, 1, 0, 5},
                          {4, 0, 0, 1, 17},    {4, 3, 3, 3, 64},   {1, 0, 0, 0, 1},
                          {1024, 1023, 1023, 1023, 1073741824u}};
  for (const Case& c : columns) {
    EXPECT_EQ(SystemMatrixColumn(c.side, c.a, c.b, c.c), c.expected)
        << c.side << ": " << c.a << "," << c.b << "," << c.c;
  }
}

TEST(SystemMatrix, BannerCommentsSizeThenEntriesByRayAndStep) {
  const std::vector<RayRecord> rays = AxisRays();
  const Encoded e = Encode(EncodeSystemMatrix, {.rays = rays, .voxels = 4});
  ASSERT_TRUE(e.result.ok) << e.result.reason;
  const std::string head = SystemMatrixHead(2, 4, 12);
  EXPECT_EQ(head,
            "%%MatrixMarket matrix coordinate real general\n"
            "% Quorvex system matrix: the length of each ray's line inside each voxel\n"
            "% ray grid n = 2, voxel grid N = 4\n"
            "% row = ray + 1, ray = row * n + column of the ray grid (from 0)\n"
            "% column = voxel + 1, voxel = (k * N + j) * N + i, voxel (i, j, k) along x, y, z "
            "(from 0)\n"
            "4 64 12\n");
  // Ray (0, 0) is row 1 through voxels (i, 1, 3): (3 * 4 + 1) * 4 + i + 1 = 53 + i;
  // ray (0, 1) row 2 through (2, j, 0): 4 j + 3, j from 3 down; ray (1, 0) misses, so
  // row 3 has no entry; ray (1, 1) row 4 through (0, 3, k): 16 k + 13.
  EXPECT_EQ(e.bytes, head +
                         "1 53 50\n1 54 50\n1 55 50\n1 56 50\n"
                         "2 15 50\n2 11 50\n2 7 50\n2 3 50\n"
                         "4 13 50\n4 29 50\n4 45 50\n4 61 50\n");
}

TEST(SystemMatrix, AnEmptyFrameIsAMatrixWithoutEntries) {
  const Encoded e = Encode(EncodeSystemMatrix, {.voxels = 3});
  ASSERT_TRUE(e.result.ok);
  EXPECT_TRUE(e.bytes.ends_with("\n0 27 0\n")) << e.bytes;
}

}  // namespace
}  // namespace quorvex

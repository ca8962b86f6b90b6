// The voxel paths' CSV for rays worked out by hand; with the system matrix and the line
// integrals, the grid sides they refuse, and the way the two texts stream through the sink.
#include "products/voxel_paths_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "products/axis_rays_test.h"
#include "products/line_integrals.h"
#include "products/system_matrix.h"
#include "products/text_chunks.h"

namespace quorvex {
namespace {

TEST(VoxelPathsCsv, OneLinePerStepInRayOrderAndNoneForAMiss) {
  const std::vector<RayRecord> rays = AxisRays();
  const Encoded e = Encode(EncodeVoxelPathsCsv, {.rays = rays, .voxels = 4});
  ASSERT_TRUE(e.result.ok) << e.result.reason;
  EXPECT_EQ(e.bytes,
            "row,column,step,i,j,k,length\n"
            "0,0,0,0,1,3,50\n"
            "0,0,1,1,1,3,50\n"
            "0,0,2,2,1,3,50\n"
            "0,0,3,3,1,3,50\n"
            "0,1,0,2,3,0,50\n"
            "0,1,1,2,2,0,50\n"
            "0,1,2,2,1,0,50\n"
            "0,1,3,2,0,0,50\n"
            "1,1,0,0,3,0,50\n"
            "1,1,1,0,3,1,50\n"
            "1,1,2,0,3,2,50\n"
            "1,1,3,0,3,3,50\n");
}

// On the 1-grid the one voxel holds the whole chord; lengths are written as --hits writes
// them, the shortest decimal that reads back: 200/1024 is 0.1953125 exactly.
TEST(VoxelPathsCsv, LengthsAreTheShortestDecimalOfTheFloat) {
  const std::vector<RayRecord> rays = {AxisRays()[0]};
  EXPECT_EQ(Encode(EncodeVoxelPathsCsv, {.rays = rays, .voxels = 1}).bytes,
            "row,column,step,i,j,k,length\n0,0,0,0,0,0,200\n");
  const Encoded fine = Encode(EncodeVoxelPathsCsv, {.rays = rays, .voxels = 1024});
  EXPECT_NE(fine.bytes.find("\n0,0,1023,1023,"), std::string::npos);
  EXPECT_EQ(fine.bytes.find("\n0,0,1024,"), std::string::npos);
  EXPECT_TRUE(fine.bytes.ends_with(",0.1953125\n"));
}

using Encoder = WriteResult (*)(const FrameProducts&, const ByteSink&);
const Encoder kVoxelEncoders[] = {EncodeVoxelPathsCsv, EncodeSystemMatrix};

TEST(VoxelEncoders, RefuseAGridSideOutOfRangeWithoutWriting) {
  const std::vector<RayRecord> rays = AxisRays();
  for (Encoder encode : {EncodeVoxelPathsCsv, EncodeSystemMatrix, EncodeLineIntegralsNpy}) {
    for (const int N : {0, -1, kMaxVoxels + 1}) {
      const Encoded e = Encode(encode, {.rays = rays, .voxels = N});
      EXPECT_FALSE(e.result.ok);
      EXPECT_EQ(e.result.reason, "the voxel grid's side must be from 1 to 1024 (got " +
                                     std::to_string(N) + ")");
      EXPECT_EQ(e.bytes, "");
    }
  }
}

// 16 x 16 rays along x near the cube's y- z- edge: 1,024 steps each on the 1024-grid,
// some 5 MB of text in all, every line over 10 bytes.
std::vector<RayRecord> LongRays() {
  std::vector<RayRecord> rays;
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 16; ++column) {
      rays.push_back({row, column, {-200, -99.9f, -99.9f}, {200, -99.9f, -99.9f}, {0, {}}, {}});
    }
  }
  return rays;
}

// The text reaches the sink in pieces of about a chunk, never whole, and a sink that
// refuses stops the encoder at once.
TEST(VoxelEncoders, StreamInChunksAndStopWhenTheSinkRefuses) {
  const std::vector<RayRecord> rays = LongRays();
  for (Encoder encode : kVoxelEncoders) {
    std::size_t calls = 0, total = 0, largest = 0;
    const WriteResult r = encode({.rays = rays, .voxels = 1024}, [&](std::span<const std::byte> b) {
      ++calls;
      total += b.size();
      largest = std::max(largest, b.size());
      return true;
    });
    ASSERT_TRUE(r.ok);
    EXPECT_GT(total, std::size_t(256 * 1024 * 10));
    // A chunk, and at most one path's lines beyond it (1,024 lines of under 40 bytes).
    EXPECT_LE(largest, TextChunks::kChunk + 1024 * 40);
    EXPECT_GE(calls, total / (TextChunks::kChunk + 1024 * 40));

    std::size_t refusedCalls = 0;
    const WriteResult stopped = encode({.rays = rays, .voxels = 1024},
                                       [&](std::span<const std::byte>) {
                                         ++refusedCalls;
                                         return false;
                                       });
    // The write that refused keeps its own reason; the encoder has nothing to add.
    EXPECT_TRUE(stopped.ok);
    EXPECT_EQ(refusedCalls, 1u);
  }
}

}  // namespace
}  // namespace quorvex

// BM_VoxelPaths: the exact voxel paths of a frame's rays, beside the textbook traversal.
#pragma once

namespace quorvex::bench {

// Registers BM_VoxelPaths/Exact/N and BM_VoxelPaths/Textbook/N for N = 64, 128, 256: the
// 4,096 rays of the benchmark frame, each path worked out whole; "per_entry" is the time
// of one path entry.
void RegisterVoxelPathBenchmarks();

// Entries of the textbook's paths over the exact ones' for the same rays: the factor
// that turns the ratio of their times into a ratio per entry.
double TextbookEntriesPerExactEntry(int N);

}  // namespace quorvex::bench

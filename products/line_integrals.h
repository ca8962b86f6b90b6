// The line integrals of the cube's voxel grid: for each ray, the sum of the lengths of its
// voxel path, the numbers the system matrix gives for a volume of ones.
#pragma once

#include <span>
#include <vector>

#include "geometry/voxel_path.h"
#include "io/write_file.h"
#include "products/frame_products.h"
#include "render/ray_record.h"

namespace quorvex {

// The path's stored lengths added in double in the order of the steps, rounded once to
// float; 0 for an empty path.
float PathLength(std::span<const VoxelStep> path);

// PathLength of every ray's voxel path on an N-grid: n x n floats, ray (row, column) at
// row * n + column (RayGridSide). One path is worked out at a time.
std::vector<float> LineIntegrals(std::span<const RayRecord> rays, int N);

// LineIntegrals of made.rays on the made.voxels grid as an n x n float32 .npy array: the
// encoder of quorvex-render --line-integrals. Fails when made.voxels is outside
// kMinVoxels ... kMaxVoxels.
WriteResult EncodeLineIntegralsNpy(const FrameProducts& made, const ByteSink& sink);

}  // namespace quorvex

// The side of the voxel grid the outputs that follow rays through it are given, checked
// where each of their encoders starts.
#pragma once

#include <string>

#include "geometry/voxel_path.h"

namespace quorvex {

// Why an encoder cannot use a grid of side N; empty when it can.
inline std::string VoxelSideProblem(int N) {
  if (N >= kMinVoxels && N <= kMaxVoxels) return {};
  return "the voxel grid's side must be from " + std::to_string(kMinVoxels) + " to " +
         std::to_string(kMaxVoxels) + " (got " + std::to_string(N) + ")";
}

}  // namespace quorvex

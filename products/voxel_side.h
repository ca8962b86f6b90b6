// The side of the voxel grid the outputs that follow rays through it are given, checked
// where each of their encoders starts.
#pragma once

#include <string>

#include "geometry/voxel_path.h"

namespace quorvex {

// The sides a voxel grid may have, as the messages of every front end give them: "an
// integer from 1 to 1024".
inline std::string VoxelsRange() {
  return "an integer from " + std::to_string(kMinVoxels) + " to " + std::to_string(kMaxVoxels);
}

// Why an encoder cannot use a grid of side N; empty when it can.
inline std::string VoxelSideProblem(int N) {
  if (N >= kMinVoxels && N <= kMaxVoxels) return {};
  return "the voxel grid's side must be from " + std::to_string(kMinVoxels) + " to " +
         std::to_string(kMaxVoxels) + " (got " + std::to_string(N) + ")";
}

}  // namespace quorvex

// The side of a voxel grid: read from an option, and checked where each encoder of the
// outputs that follow rays through it starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "geometry/voxel_path.h"
#include "products/settings_args.h"

namespace quorvex {

// The sides a voxel grid may have, as the messages of every front end give them: "an
// integer from 1 to 1024".
inline std::string VoxelsRange(int max = kMaxVoxels) {
  return "an integer from " + std::to_string(kMinVoxels) + " to " + std::to_string(max);
}

// A side given to option ("--voxels" on a command line, "voxels" in the page's address),
// from kMinVoxels to max: kMaxVoxels where the outputs follow rays through the grid,
// kMaxWindowVoxels (shown_frame.h) where a window or the page draws it. value is empty
// when the option came without one. The side, or else the one-line message why not:
// "--voxels must be an integer from 1 to 64".
struct VoxelsValue {
  int side = 0;
  std::string problem;  // empty when side holds the value
};
inline VoxelsValue ParseVoxels(std::string_view option, std::optional<std::string_view> value,
                               int max) {
  const std::string range = VoxelsRange(max);
  if (!value) return {0, std::string(option) + " needs a value: " + range};
  const std::optional<int> side = ParseInteger(*value, kMinVoxels, max);
  if (!side) return {0, std::string(option) + " must be " + range};
  return {*side, {}};
}

// Why an encoder cannot use a grid of side N; empty when it can.
inline std::string VoxelSideProblem(int N) {
  if (N >= kMinVoxels && N <= kMaxVoxels) return {};
  return "the voxel grid's side must be from " + std::to_string(kMinVoxels) + " to " +
         std::to_string(kMaxVoxels) + " (got " + std::to_string(N) + ")";
}

}  // namespace quorvex

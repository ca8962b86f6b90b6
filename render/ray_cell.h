// RayCell: one ray of the grid, by its row and column. Every product that names a ray
// (a pick, a pin, an explanation, a projection's cell) names it so.
#pragma once

namespace quorvex {

// A ray of the grid by its row i and column j, both from 0.
struct RayCell {
  int row, column;
  friend bool operator==(RayCell, RayCell) = default;
};

// A ray drawn over the picture as the window pins it, with the wire boxes of its voxels
// in the voxels-grid over the cube (0: none).
struct PinnedRay {
  RayCell cell;
  int voxels = 0;
};

}  // namespace quorvex

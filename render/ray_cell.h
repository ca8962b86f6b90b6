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
// in the voxels-grid over the cube (0: none), and step k of the intersection method
// marked over it, from 1 (0: none; products/method_walk.h).
struct PinnedRay {
  RayCell cell;
  int voxels = 0;
  int step = 0;
};

}  // namespace quorvex

// VolumeBox: any axis-aligned box cut into voxels along each axis, the grid a scanner's
// rays cross; and the range of numbers within which paths through it are exact.
#pragma once

#include <array>

namespace quorvex {

// A point or a vector in double: x, y, z.
using Vec3d = std::array<double, 3>;

// Voxels along one axis of a box, at most.
inline constexpr int kMaxBoxVoxels = 4096;

// The box lo <= x < hi (per axis, half-open as the cube's voxels are) cut into n voxels
// along each axis: along axis a, plane k lies at the real value
//   lo[a] + (hi[a] - lo[a]) k / n[a],   0 <= k <= n[a],
// never at a rounded voxel size, and voxel i is the slab plane(i) <= v < plane(i + 1).
// Every per-axis value here is in x, y, z order.
struct VolumeBox {
  Vec3d lo, hi;
  std::array<int, 3> n;
};

// The box of the cube -100 ... 100 cut into N voxels along each axis: its planes are the
// cube's voxel planes, exactly.
inline VolumeBox CubeBox(int N) { return {{-100, -100, -100}, {100, 100, 100}, {N, N, N}}; }

// The numbers a path is exact for: 0, or a magnitude from 1e-30 to 1e30. Within it every
// quantity the walk compares exactly is a sum of products of at most six such numbers and
// small integers, which expansions of doubles hold without overflow or underflow.
inline constexpr double kExactSmallest = 1e-30, kExactLargest = 1e30;
constexpr bool InExactRange(double v) {
  const double m = v < 0 ? -v : v;
  return m == 0 || (m >= kExactSmallest && m <= kExactLargest);
}

// nullptr when the box is one a path can cross exactly, else why not: a corner outside
// the exact range (NaN and infinities included), lo >= hi on an axis, or a number of
// voxels outside 1 ... kMaxBoxVoxels.
const char* VolumeBoxFault(const VolumeBox& box);

}  // namespace quorvex

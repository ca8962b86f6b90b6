// BoxPath: the voxels of a VolumeBox that a segment, or the whole line through its two
// points, passes through, in order, each with the exact length inside it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/box_line.h"
#include "geometry/volume_box.h"
#include "geometry/voxel_path.h"

namespace quorvex {

// What of the line through two points is followed: the segment between them (what a
// scanner measures, from its source to a pixel) or the whole line.
enum class RayExtent : std::uint8_t { Segment, Line };

// The path from `from` towards `to` through the grid's box: every voxel (i along x, j
// along y, k along z) in which the segment, or with RayExtent::Line the whole line, runs
// a positive length, in the order of the parameter a of from + a (to - from); path is
// cleared first and keeps its storage.
//
// The guarantee is that of VoxelPath, for doubles and any box: each length is the exact
// real length inside the voxel rounded once to the nearest float (0 only below 2^-150),
// and which voxels appear is decided exactly from the doubles given, with the box's
// planes at their exact real values, never from rounded crossings. A line through a voxel
// edge or corner steps to the next voxel in one step; a line lying in a plane belongs to
// the voxel on its + side, and so a line in a lo face plane lies inside, one in a hi face
// plane outside; a segment that ends on a plane ends there; a segment or line that misses
// the box or touches it in a single point, and two equal points, give an empty path.
// The proof holds for every coordinate 0 or of magnitude 1e-30 to 1e30 (InExactRange),
// with at most 4096 voxels per axis: the derivation is in box_line.h. Outside that range
// (NaN and infinities included) BoxPath returns false with an empty path; else true.
bool BoxPath(const BoxGrid& grid, const Vec3d& from, const Vec3d& to, RayExtent extent,
             std::vector<VoxelStep>& path);

// The voxels lo[a] <= index < hi[a] along each axis a (x, y, z) of a grid: a block of it.
struct VoxelWindow {
  std::array<int, 3> lo, hi;
};

// The corners of the window's box, its planes' values as the grid rounds them (for bounds
// and culling, not for the exact decisions).
struct WindowCorners {
  Vec3d lo, hi;
};
WindowCorners CornersOf(const BoxGrid& grid, const VoxelWindow& window);

// The part of BoxPath's path inside the window: the same voxels with the same lengths, bit
// for bit, in the same order, as if the steps outside it were left out. The window must
// lie in the grid and hold at least one voxel along each axis.
bool BoxPath(const BoxGrid& grid, const Vec3d& from, const Vec3d& to, RayExtent extent,
             const VoxelWindow& window, std::vector<VoxelStep>& path);

}  // namespace quorvex

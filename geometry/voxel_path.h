// VoxelPath: the voxels of an N x N x N grid over the cube that the line through two
// points passes through, in order along the line, each with the exact length inside it.
#pragma once

#include <vector>

#include "geometry/vec3.h"

namespace quorvex {

// The grid's side, in voxels.
inline constexpr int kMinVoxels = 1;
inline constexpr int kMaxVoxels = 1024;

// Voxel (i, j, k) of an N-grid is the half-open box
//   -100 + 200 i / N <= x < -100 + 200 (i + 1) / N
// with j along y and k along z, the rule the cube's own half-open range follows.
struct VoxelStep {
  int i, j, k;
  float length;  // the line's length inside the voxel, > 0 but where it is below 2^-150
};

// The path of the line through F and G (the line of IntersectLineBox, not a segment):
// every voxel in which the line runs a positive length, in the order of the parameter a
// of F + a (G - F), from F towards G; path is cleared first and keeps its storage.
//
// Each length is the exact real length of the line inside the voxel, rounded once to
// the nearest float (ties to even). That rounds to 0 where the real length is below
// 2^-150, half the smallest float, as on lines of subnormal size passing that close to a
// voxel edge; such a voxel keeps its step, with length 0, so that each step is next to
// the one before. Which voxels appear is decided exactly from the float inputs, never
// from rounded crossings:
// - a line through a voxel edge or corner steps from one voxel to the next in one step:
//   no step of zero real length, no voxel twice;
// - a line lying in an inner boundary plane belongs to the voxel on its + side, a line in
//   a -100 face plane to voxel 0 on that axis;
// - a line in a +100 face plane, or one that misses the cube or touches it in a single
//   point, has an empty path (a line along an edge where two -100 faces meet lies inside,
//   in voxel 0 on both axes);
// - F == G is no line: an empty path;
// - a line parallel to an axis follows the same rules, nothing special;
// - a non-finite coordinate meets nothing: an empty path.
// N outside kMinVoxels ... kMaxVoxels is the caller's mistake: an empty path.
void VoxelPath(Vec3 F, Vec3 G, int N, std::vector<VoxelStep>& path);

}  // namespace quorvex

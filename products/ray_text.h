// The numbers of one ray as text: what the window's tooltip and ray panel show.
#pragma once

#include <span>
#include <string>

#include "geometry/voxel_path.h"
#include "render/ray_record.h"

namespace quorvex {

// Lines joined by "\n", none after the last; indices from 0 as in the CSV of --hits,
// points as "(x, y, z)" with each coordinate the shortest decimal that reads back to
// the same float, faces named as in that CSV, hits in the method's face order:
//   Ray row 2, column 3
//   Focal point (-200, 0, 0)
//   Grid point (200, 40, 0)
//   Hit 1 on x- at (-100, 10, 0)
//   Hit 2 on x+ at (100, 30, 0)
//   Chord 200.997513
// With one hit the second hit and the chord give way to "No chord: " and why there is
// only one (OneHitReason); with none, "Misses the cube".
std::string RayText(const RayRecord& ray);

// The same text followed by the ray's path through the voxels x voxels x voxels grid
// (VoxelPath of its focal and grid points, AppendVoxelPathText); with voxels 0, no grid,
// exactly RayText(ray).
std::string RayText(const RayRecord& ray, int voxels);

// The lines of a path through an N-grid, each after a "\n": how many voxels, then each
// voxel's number along the path from 1, its (i, j, k) and its length, all of them when
// there are at most six, else the first three, "...", and the last three; last the sum
// of the lengths, added in double in the path's order and rounded once to float. Lengths
// are written as the coordinates are:
//   Voxel grid 4: 4 voxels
//   Voxel 1 (0, 2, 0) 50
//   Voxel 2 (1, 2, 0) 50
//   Voxel 3 (2, 2, 0) 50
//   Voxel 4 (3, 2, 0) 50
//   Voxel lengths sum 200
void AppendVoxelPathText(std::string& out, std::span<const VoxelStep> path, int N);

}  // namespace quorvex

// The wire boxes of a ray's voxels: the twelve edges of each voxel of a path through the
// N x N x N grid over the cube, as the pixels the frame's camera gives their ends.
#pragma once

#include <span>
#include <vector>

#include "geometry/voxel_path.h"
#include "render/camera.h"

namespace quorvex {

// The plane of index (0 ... N) of an N-grid on any axis: -100 + 200 index / N, worked out
// in double and rounded once to float, so that voxel 0 starts at -100 and voxel N - 1
// ends at +100.
float VoxelPlane(int index, int N);

struct PixelSegment {
  Pixel a, b;
};

// The edges of every voxel of path, twelve a voxel in the order of kCubeEdges, appended
// to edges after clearing it. An edge with an end that has no pixel (at or beside the
// viewer's eye) is left out, as the frame leaves out such a line.
void VoxelWire(const Camera& camera, std::span<const VoxelStep> path, int N,
               std::vector<PixelSegment>& edges);

}  // namespace quorvex

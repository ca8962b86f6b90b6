// The voxel wire: each voxel's corners from the grid's planes, its edges through the camera.
#include "render/voxel_wire.h"

#include "geometry/cube.h"

namespace quorvex {

float VoxelPlane(int index, int N) { return float(VoxelPlaneValue(index, N)); }

void VoxelWire(const Camera& camera, std::span<const VoxelStep> path, int N,
               std::vector<PixelSegment>& edges) {
  edges.clear();
  for (const VoxelStep& v : path) {
    const float lo[3] = {VoxelPlane(v.i, N), VoxelPlane(v.j, N), VoxelPlane(v.k, N)};
    const float hi[3] = {VoxelPlane(v.i + 1, N), VoxelPlane(v.j + 1, N), VoxelPlane(v.k + 1, N)};
    // The cube's edges name their corners by sign: -100 is the voxel's low plane, +100 its high.
    auto corner = [&](Vec3 c) {
      return Vec3{c.x < 0 ? lo[0] : hi[0], c.y < 0 ? lo[1] : hi[1], c.z < 0 ? lo[2] : hi[2]};
    };
    for (const CubeEdge& e : kCubeEdges) {
      const PixelPair p = PixelsOf(camera, corner(e.a), corner(e.b));
      if (p.a && p.b) edges.push_back({*p.a, *p.b});
    }
  }
}

}  // namespace quorvex

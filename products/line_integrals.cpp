// Each ray's length through the voxel grid.
#include "products/line_integrals.h"

#include "products/npy.h"
#include "products/voxel_side.h"

namespace quorvex {

// Adds up each ray's voxel path and lays the sums out as a square grid that can be encoded as an
// array. LineIntegrals traces one path at a time into a shared buffer, and PathLength reduces it
// to one float.
float PathLength(std::span<const VoxelStep> path) {
  double sum = 0;
  for (const VoxelStep& v : path) sum += double(v.length);
  return float(sum);
}

std::vector<float> LineIntegrals(std::span<const RayRecord> rays, int N) {
  const int n = RayGridSide(rays);
  std::vector<float> grid(std::size_t(n) * std::size_t(n), 0.0f);
  std::vector<VoxelStep> path;
  for (const RayRecord& r : rays) {
    // A record outside the n x n grid has no element to go to; elements without a record stay 0.
    if (r.row < 0 || r.row >= n || r.column < 0 || r.column >= n) continue;
    VoxelPath(r.focal, r.grid, N, path);
    grid[std::size_t(r.row) * std::size_t(n) + std::size_t(r.column)] = PathLength(path);
  }
  return grid;
}

WriteResult EncodeLineIntegralsNpy(const FrameProducts& made, const ByteSink& sink) {
  // Checked first, so a failure writes nothing to the sink.
  if (std::string problem = VoxelSideProblem(made.voxels); !problem.empty()) {
    return WriteFailure(std::move(problem));
  }
  const int n = RayGridSide(made.rays);
  return EncodeNpyFloat32(LineIntegrals(made.rays, made.voxels), n, n, sink);
}

}  // namespace quorvex

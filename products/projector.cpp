// ForwardProject and BackProject of the frame, on the team of projector_team.h.
#include "products/projector.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "geometry/voxel_path.h"
#include "products/frame_products.h"
#include "products/projector_team.h"
#include "products/scanner_projector.h"

namespace quorvex {

namespace {

std::size_t RayIndex(int n, const RayRecord& r) {
  return std::size_t(r.row) * std::size_t(n) + std::size_t(r.column);
}

}  // namespace

int ProjectorThreads(int requested) {
  if (requested >= 1) return requested;
  return std::max(1, int(std::thread::hardware_concurrency()));
}

int UsableProjectorThreads(int requested, std::size_t rays) {
  const std::size_t takes = std::max<std::size_t>(1, (rays + kRaysPerTake - 1) / kRaysPerTake);
  const std::size_t cores = std::size_t(ProjectorThreads(0));
  return int(std::min<std::size_t>({std::size_t(ProjectorThreads(requested)), cores, takes}));
}

void ForwardProject(std::span<const RayRecord> rays, int N, std::span<const float> volume,
                    std::span<float> projection, int threads, const BetweenTakes& between) {
  const int n = RayGridSide(rays);
  team::ForwardPaths(
      rays.size(),
      [&](std::size_t r, std::vector<VoxelStep>& path) {
        VoxelPath(rays[r].focal, rays[r].grid, N, path);
      },
      [&](std::size_t r) { return RayIndex(n, rays[r]); }, {N, N, N}, volume, projection, threads,
      between);
}

void BackProject(std::span<const RayRecord> rays, int N, std::span<const float> projection,
                 std::span<float> volume, int threads, const BetweenTakes& between) {
  // The frame's rays as rays given one by one: their paths are VoxelPath's, bit for bit,
  // and the scanner's back works block by block without the whole volume in double.
  BackProject(FrameScannerRays(rays, N), projection, volume, threads, between);
}

}  // namespace quorvex

// BM_VoxelPaths: the exact traversal and the textbook one on the same 4,096 rays.
#include "bench/voxel_path_bench.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_scene.h"
#include "bench/textbook_voxel_path.h"
#include "geometry/voxel_path.h"
#include "bench/bench_frame_rays.h"
#include "products/frame_products.h"

namespace quorvex::bench {
namespace {

// Runs one traversal over all the frame's rays and adds up the path entries; the benchmark times
// this pass, and the ratio function divides two such totals. Both traversals are wrapped in one
// signature, so the same loop drives them. The count needs a traversal to replace what path holds,
// since one vector serves every ray.
template <class Traverse>
std::size_t FrameEntries(int N, Traverse traverse) {
  std::vector<VoxelStep> path;
  std::size_t entries = 0;
  for (const RayRecord& r : FrameRays()) {
    traverse(r.focal, r.grid, N, path);
    entries += path.size();
  }
  return entries;
}

void TraverseExact(Vec3 F, Vec3 G, int N, std::vector<VoxelStep>& path) { VoxelPath(F, G, N, path); }

void TraverseTextbook(Vec3 F, Vec3 G, int N, std::vector<VoxelStep>& path) {
  // Kept between calls, so its storage is not allocated anew for each ray.
  static std::vector<double> merged;
  TextbookVoxelPath(F, G, N, path, merged);
}

void BM_VoxelPaths(benchmark::State& state, int N, bool exact) {
  const auto traverse = exact ? TraverseExact : TraverseTextbook;
  const std::size_t entries = FrameEntries(N, traverse);
  for (auto _ : state) benchmark::DoNotOptimize(FrameEntries(N, traverse));
  // The rate is entries times iterations over time, then inverted: a pass of 1,000,000 entries in
  // 5 ms gives 5 ns.
  state.counters["per_entry"] = benchmark::Counter(
      double(entries), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

double TextbookEntriesPerExactEntry(int N) {
  return double(FrameEntries(N, TraverseTextbook)) / double(FrameEntries(N, TraverseExact));
}

void RegisterVoxelPathBenchmarks() {
  for (int N : {64, 128, 256}) {
    for (bool exact : {true, false}) {
      const std::string name =
          std::string("BM_VoxelPaths/") + (exact ? "Exact/" : "Textbook/") + std::to_string(N);
      benchmark::RegisterBenchmark(name.c_str(), BM_VoxelPaths, N, exact)
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

}  // namespace quorvex::bench

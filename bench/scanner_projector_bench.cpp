// BM_ScannerProjector: the scanner projector's forward product beside the frame's on the
// same 4,096 rays, and on a cone-beam circle over an anisotropic box; one thread each.
//
// The scanner's generality (any box, double points, exact segments) is what the pairing
// prices: on the cube, with the frame's float points as doubles and whole lines, both
// follow the same paths and give the same bits, so the ratio of their times is the price
// per path entry. The two run in the same benchmark, in alternating order, each timed on
// its own, so that the ratio comes from one stretch of the machine's time rather than
// from two benchmarks that a busy spell may tilt apart.
#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_scene.h"
#include "geometry/box_path.h"
#include "geometry/scanner_rays.h"
#include "geometry/volume_box.h"
#include "bench/bench_frame_rays.h"
#include "products/frame_products.h"
#include "products/projector.h"
#include "products/scanner_projector.h"
#include "products/system_matrix.h"

namespace quorvex::bench {
namespace {

// A volume with values that vary from voxel to voxel, so that no sum is a shortcut:
// nz * ny * nx floats indexed [k][j][i].
std::vector<float> MakeVolume(const std::array<int, 3>& n) {
  const std::size_t voxels = std::size_t(n[0]) * std::size_t(n[1]) * std::size_t(n[2]);
  std::vector<float> volume(voxels);
  std::size_t v = 0;
  for (int k = 0; k < n[2]; ++k) {
    for (int j = 0; j < n[1]; ++j) {
      for (int i = 0; i < n[0]; ++i) volume[v++] = float((7 * i + 13 * j + 29 * k) % 97) / 97.0f;
    }
  }
  return volume;
}

// The frame's rays at grid N, and the same rays given to the scanner projector: the cube,
// the float points as doubles, whole lines.
struct FramePair {
  std::vector<float> volume;
  ScannerRays scanner;
  std::uint64_t entries;
  bool sameBits;  // whether the two projections agree bit for bit
};

const FramePair& PairFor(int N) {
  static std::map<int, FramePair> pairs;
  const auto found = pairs.find(N);
  if (found != pairs.end()) return found->second;
  const std::vector<RayRecord>& rays = FrameRays();
  FramePair pair;
  pair.volume = MakeVolume({N, N, N});
  pair.scanner.box = CubeBox(N);
  pair.scanner.extent = RayExtent::Line;
  for (const RayRecord& r : rays) {
    pair.scanner.rays.push_back(
        {{r.focal.x, r.focal.y, r.focal.z}, {r.grid.x, r.grid.y, r.grid.z}});
  }
  pair.entries = SystemMatrixEntries(rays, N);
  // The frame's projection is laid out by (row, column), the scanner's by ray order.
  const int n = RayGridSide(rays);
  std::vector<float> frame(std::size_t(n) * std::size_t(n)), given(rays.size());
  ForwardProject(rays, N, pair.volume, frame, 1);
  ForwardProject(pair.scanner, pair.volume, given, 1);
  pair.sameBits = ScannerEntries(pair.scanner) == pair.entries;
  for (std::size_t r = 0; r < rays.size(); ++r) {
    const float f = frame[std::size_t(rays[r].row) * std::size_t(n) + std::size_t(rays[r].column)];
    pair.sameBits =
        pair.sameBits && std::bit_cast<std::uint32_t>(f) == std::bit_cast<std::uint32_t>(given[r]);
  }
  return pairs.emplace(N, std::move(pair)).first->second;
}

// The CPU time this thread has used, in nanoseconds.
double ThreadCpuNs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// Each iteration projects with both, the frame's first on even iterations and the
// scanner's first on odd ones. The counters are the real time of each per path entry and
// the ratio of their real times (judged, as the suite's ratios are) and of their CPU times
// (shown beside). The benchmark's own time is that of both together.
void BM_ScannerOverFrame(benchmark::State& state, int N) {
  const FramePair& pair = PairFor(N);
  if (!pair.sameBits) {
    state.SkipWithError("the scanner projector's bits differ from the frame's on the same rays");
    return;
  }
  const std::vector<RayRecord>& rays = FrameRays();
  std::vector<float> frame(rays.size()), given(rays.size());
  using Clock = std::chrono::steady_clock;
  Clock::duration frameReal{}, scannerReal{};
  double frameCpu = 0, scannerCpu = 0;
  const auto timed = [](Clock::duration& real, double& cpu, auto project) {
    const Clock::time_point start = Clock::now();
    const double startCpu = ThreadCpuNs();
    project();
    cpu += ThreadCpuNs() - startCpu;
    real += Clock::now() - start;
  };
  const auto runFrame = [&] {
    timed(frameReal, frameCpu, [&] { ForwardProject(rays, N, pair.volume, frame, 1); });
    benchmark::DoNotOptimize(frame.data());
  };
  const auto runScanner = [&] {
    timed(scannerReal, scannerCpu, [&] { ForwardProject(pair.scanner, pair.volume, given, 1); });
    benchmark::DoNotOptimize(given.data());
  };
  bool frameFirst = true;
  for (auto _ : state) {
    if (frameFirst) {
      runFrame();
      runScanner();
    } else {
      runScanner();
      runFrame();
    }
    frameFirst = !frameFirst;
  }
  const double entries = double(state.iterations()) * double(pair.entries);
  const double frameNs = std::chrono::duration<double, std::nano>(frameReal).count();
  const double scannerNs = std::chrono::duration<double, std::nano>(scannerReal).count();
  state.counters["frame_ns"] = frameNs / entries;
  state.counters["scanner_ns"] = scannerNs / entries;
  state.counters["scanner/frame"] = scannerNs / frameNs;
  state.counters["scanner/frame_cpu"] = scannerCpu / frameCpu;
  state.counters["entries"] = double(pair.entries);
}

// A circle of 16 cone-beam views with 16 x 16 pixels, 4,096 segments from the source to
// each pixel, over a box of 128 x 120 x 32 voxels of 1.5625, 1.25 and 2.5 units; the
// detector is wide enough that the outer columns and rows miss the box or only graze it,
// as a scan's do.
struct ConeCase {
  std::vector<float> volume;
  ScannerRays scanner;
  std::uint64_t entries;
};

const ConeCase& Cone() {
  static const ConeCase cone = [] {
    ConeCase c;
    c.scanner.box = {{-100, -75, -40}, {100, 75, 40}, {128, 120, 32}};
    Trajectory t;
    t.sourceOrigin = 400;
    t.originDetector = 200;
    t.detector = {16, 16};
    t.pixelV = 11;
    t.pixelU = 24;
    std::vector<double> angles;
    for (int a = 0; a < 16; ++a) angles.push_back(22.5 * a);
    c.scanner.views = TrajectoryViews(angles, t);
    c.scanner.detector = t.detector;
    c.scanner.extent = RayExtent::Segment;
    c.volume = MakeVolume(c.scanner.box.n);
    c.entries = ScannerEntries(c.scanner);
    return c;
  }();
  return cone;
}

// The cone beam's forward product: per_entry is the time of one path entry.
void BM_ConeBeam(benchmark::State& state) {
  const ConeCase& cone = Cone();
  if (const char* why = ScannerRaysFault(cone.scanner)) {
    state.SkipWithError(why);
    return;
  }
  std::vector<float> projection(RayCount(cone.scanner));
  for (auto _ : state) {
    ForwardProject(cone.scanner, cone.volume, projection, 1);
    benchmark::DoNotOptimize(projection.data());
  }
  state.counters["per_entry"] =
      benchmark::Counter(double(cone.entries), benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
  state.counters["entries"] = double(cone.entries);
}

// Registered with the program's start, beside the benchmarks main registers.
[[maybe_unused]] const bool kRegistered = [] {
  for (int N : {64, 128}) {
    const std::string name = "BM_ScannerProjector/ScannerOverFrame/" + std::to_string(N);
    benchmark::RegisterBenchmark(name.c_str(), BM_ScannerOverFrame, N)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("BM_ScannerProjector/ConeBeam/128x120x32", BM_ConeBeam)
      ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
}  // namespace quorvex::bench

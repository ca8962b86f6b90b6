// quorvex_bench: what one redraw costs, on our raster canvas and on QPainter, and where
// the time goes. Run through scripts/bench.sh; every benchmark is repeated and reported as
// mean, median and spread, and the ratios of the medians follow the table.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/allocation_count.h"
#include "bench/animation_bench.h"
#include "bench/bench_scene.h"
#include "bench/counting_canvas.h"
#include "bench/median_reporter.h"
#include "bench/pixel_floor.h"
#include "bench/qpainter_canvas.h"
#include "bench/scene_window_bench.h"
#include "bench/voxel_path_bench.h"
#include "geometry/box_intersection.h"
#include "render/raster_canvas.h"
#include "render/ray_pick.h"
#include "render/ray_record.h"
#include "render/svg_canvas.h"

namespace quorvex::bench {
namespace {

struct Size {
  int W, H;
  const char* name;
};

constexpr Size kSizes[] = {{400, 300, "400x300"}, {1600, 1200, "1600x1200"}, {3840, 2160, "3840x2160"}};

// Times draw, after one call before timing so that the bitmap exists, and reports the
// allocations of the timed calls.
template <class Draw>
void Time(benchmark::State& state, Draw draw) {
  draw();
  const AllocationCount allocations;
  for (auto _ : state) {
    draw();
    benchmark::ClobberMemory();
  }
  allocations.Report(state);
}

template <class C>
void TimeFrames(benchmark::State& state, C& canvas, Size size) {
  Time(state, [&] { DrawBenchFrame(canvas, size.W, size.H); });
}

void BM_FrameRaster(benchmark::State& state, Size size) {
  RasterCanvas canvas;
  TimeFrames(state, canvas, size);
  benchmark::DoNotOptimize(canvas.Pixels());
}

void BM_FrameQPainter(benchmark::State& state, Size size) {
  QPainterCanvas canvas;
  TimeFrames(state, canvas, size);
  benchmark::DoNotOptimize(canvas.Image().constBits());
}

void BM_FrameTrace(benchmark::State& state, Size size) {
  CountingCanvas canvas;
  TimeFrames(state, canvas, size);
  CountingCanvas oneFrame;
  DrawBenchFrame(oneFrame, size.W, size.H);
  state.counters["calls"] = double(oneFrame.calls);
}

// The record of every ray of the 64 x 64 frame in memory, drawn on the counting canvas
// of BM_Frame/Trace: the geometry, and the record on top of it.
void BM_Hits(benchmark::State& state) {
  CountingCanvas canvas;
  std::vector<RayRecord> record;
  const auto frame = [&] {
    DrawFrame(canvas, 400, 300, MakeScene(FrameSliders()), FrameBoxes(), &record);
  };
  frame();
  const AllocationCount allocations;
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(record.data());
    benchmark::ClobberMemory();
  }
  allocations.Report(state);
  state.counters["rays"] = double(record.size());
}

// The SVG text of the 64 x 64 frame at 400 x 300, in memory.
void BM_Svg(benchmark::State& state) {
  SvgCanvas canvas;
  std::size_t bytes = 0;
  for (auto _ : state) {
    DrawBenchFrame(canvas, 400, 300);
    bytes = canvas.Document().size();
    benchmark::DoNotOptimize(canvas.Document().data());
  }
  state.counters["bytes"] = double(bytes);
}

// The pixel stores of the raster frame at this size, worked out once by a canvas that
// follows the raster canvas's rules and kept for every run of the benchmark.
const PixelWriteRecorder& FrameWrites(Size size) {
  static std::map<std::pair<int, int>, PixelWriteRecorder> recorded;
  auto [it, isNew] = recorded.try_emplace({size.W, size.H});
  if (isNew) DrawBenchFrame(it->second, size.W, size.H);
  return it->second;
}

// The floor under BM_Frame/Raster: the same pixels in the same colors in the same order,
// as plain stores with nothing worked out.
void BM_PixelFloor(benchmark::State& state, Size size) {
  const PixelWriteRecorder& writes = FrameWrites(size);
  std::vector<std::uint32_t> pixels(std::size_t(size.W) * std::size_t(size.H));
  ReplayWrites(writes.Writes(), pixels.data());
  for (auto _ : state) {
    ReplayWrites(writes.Writes(), pixels.data());
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(pixels.data());
  state.counters["pixels"] = double(writes.Writes().pixels);
  state.counters["spans"] = double(writes.Writes().spans.size());
}

void BM_Clear(benchmark::State& state, Size size) {
  RasterCanvas canvas;
  Time(state, [&] { ClearFrame(canvas, size.W, size.H); });
  benchmark::DoNotOptimize(canvas.Pixels());
  state.SetBytesProcessed(state.iterations() * int64_t(size.W) * size.H * 4);
}

// IntersectLineBox, which names no faces, in the form the benchmark below takes.
BoxHitsOnFaces HitsAlone(Vec3 F, Vec3 G) { return {IntersectLineBox(F, G), {}}; }

// One intersection per iteration, going round the 4,096 lines in order: the mended one
// with and without the faces of its hits, and the slope method it starts from.
template <BoxHitsOnFaces (*Intersect)(Vec3, Vec3)>
void BM_Intersect(benchmark::State& state, std::vector<Line> (*frameLines)()) {
  const std::vector<Line> lines = frameLines();
  if (lines.size() != 4096) {
    state.SkipWithError("the lines of the four frames are not 4,096");
    return;
  }
  std::size_t k = 0;
  long long hits = 0;
  for (auto _ : state) {
    const Line& line = lines[k];
    k = (k + 1) & 4095;
    const BoxHitsOnFaces result = Intersect(line.F, line.G);
    benchmark::DoNotOptimize(result);
    hits += result.hits.count;
  }
  state.counters["hits"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
}

// The same, as the ray pass works: the rays of one frame a batch of 16 at a time, all
// 4,096 lines per iteration.
template <void (*Intersect)(Vec3, const Vec3*, int, BoxHits*, BoxFaces*)>
void BM_IntersectBatches(benchmark::State& state, std::vector<Line> (*frameLines)()) {
  const std::vector<Line> lines = frameLines();
  std::vector<Vec3> grid;
  for (const Line& line : lines) grid.push_back(line.G);
  BoxHits hits[16];
  BoxFaces faces[16];
  long long count = 0;
  for (auto _ : state) {
    for (std::size_t k = 0; k < lines.size(); k += 16) {
      Intersect(lines[k].F, &grid[k], 16, hits, faces);
      benchmark::DoNotOptimize(hits);
      for (const BoxHits& h : hits) count += h.count;
    }
  }
  state.counters["hits"] = benchmark::Counter(double(count) / 4096, benchmark::Counter::kAvgIterations);
}

// One pick per iteration, the pointer going round a grid of points over the picture
// (some on rays, some between them, some where no ray is drawn).
void BM_PickRay(benchmark::State& state, Size size) {
  const Scene scene = MakeScene(FrameSliders());
  std::vector<Pixel> points;
  for (int y = 1; y < 8; ++y) {
    for (int x = 1; x < 8; ++x) points.push_back({size.W * x / 8, size.H * y / 8});
  }
  std::size_t k = 0;
  long long picked = 0;
  const AllocationCount allocations;
  for (auto _ : state) {
    const std::optional<RayCell> cell = PickRay(scene, size.W, size.H, FrameBoxes(), points[k]);
    benchmark::DoNotOptimize(cell);
    picked += cell.has_value();
    k = (k + 1) % points.size();
  }
  allocations.Report(state);
  state.counters["picked"] = benchmark::Counter(double(picked), benchmark::Counter::kAvgIterations);
}

void RegisterAll() {
  for (const Size& s : kSizes) {
    benchmark::RegisterBenchmark((std::string("BM_Frame/Raster/") + s.name).c_str(), BM_FrameRaster, s)
        ->Unit(benchmark::kMicrosecond);
  }
  for (const Size& s : kSizes) {
    benchmark::RegisterBenchmark((std::string("BM_Frame/QPainter/") + s.name).c_str(), BM_FrameQPainter, s)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("BM_Frame/Trace/400x300", BM_FrameTrace, kSizes[0])
      ->Unit(benchmark::kMicrosecond);
  for (const Size& s : kSizes) {
    benchmark::RegisterBenchmark((std::string("BM_Clear/") + s.name).c_str(), BM_Clear, s)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("BM_IntersectLineBox", BM_Intersect<HitsAlone>, RealFrameLines);
  benchmark::RegisterBenchmark("BM_Intersect/SlopeMethod/frames", BM_Intersect<SlopeMethod>,
                               RealFrameLines);
  benchmark::RegisterBenchmark("BM_Intersect/Mended/frames", BM_Intersect<IntersectLineBoxOnFaces>,
                               RealFrameLines);
  benchmark::RegisterBenchmark("BM_IntersectBatches/SlopeMethod/frames", BM_IntersectBatches<SlopeMethods>,
                               RealFrameLines)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_IntersectBatches/Mended/frames",
                               BM_IntersectBatches<IntersectLineBoxes>, RealFrameLines)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Intersect/SlopeMethod/edges", BM_Intersect<SlopeMethod>,
                               EdgeFrameLines);
  benchmark::RegisterBenchmark("BM_Intersect/Mended/edges", BM_Intersect<IntersectLineBoxOnFaces>,
                               EdgeFrameLines);
  benchmark::RegisterBenchmark("BM_Hits/64", BM_Hits)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Svg/64", BM_Svg)->Unit(benchmark::kMicrosecond);
  for (const Size& s : kSizes) {
    benchmark::RegisterBenchmark((std::string("BM_PixelFloor/") + s.name).c_str(), BM_PixelFloor, s)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("BM_PickRay/1600x1200", BM_PickRay, kSizes[1])
      ->Unit(benchmark::kMicrosecond);
  RegisterSceneWindowBenchmark();
  RegisterVoxelPathBenchmarks();
  RegisterAnimationBenchmarks();
}

}  // namespace
}  // namespace quorvex::bench

// Medians by default: nine repetitions of 0.2 s each, aggregates only, the repetitions
// of all benchmarks run in random order so that a busy spell of the machine does not
// land on one benchmark alone and tilt the ratios. Flags given on the command line come
// later and win. The window needs the offscreen platform and an application object.
int main(int argc, char** argv) {
  // The offscreen platform with a screen of ratio 1 and one of ratio 2, from a file of
  // this run's own.
  char screens[] = "/tmp/quorvex-bench-screens-XXXXXX";
  const int fd = mkstemp(screens);
  if (fd < 0 || write(fd, quorvex::bench::kBenchScreens, std::strlen(quorvex::bench::kBenchScreens)) < 0) {
    std::perror("quorvex_bench: the screens' file");
    return 1;
  }
  close(fd);
  setenv("QT_QPA_PLATFORM", (std::string("offscreen:configfile=") + screens).c_str(), 1);
  static char repetitions[] = "--benchmark_repetitions=9";
  static char minTime[] = "--benchmark_min_time=0.2";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
  std::vector<char*> args = {argv[0], repetitions, minTime, interleaving, aggregatesOnly};
  args.insert(args.end(), argv + 1, argv + argc);
  const quorvex::bench::OutputFlags flags = quorvex::bench::ReadOutputFlags(args);

  int benchArgc = int(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&benchArgc, args.data());
  if (benchmark::ReportUnrecognizedArguments(benchArgc, args.data())) return 1;

  static int qtArgc = 1;
  QApplication app(qtArgc, argv);
  quorvex::bench::RegisterAll();

  quorvex::bench::MedianReporter reporter(flags);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  unlink(screens);
  if (reporter.IsConsole()) std::fputs(quorvex::bench::RatioSummary(reporter).c_str(), stdout);
  return reporter.AnyError() ? 1 : 0;
}

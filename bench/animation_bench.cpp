// BM_Animation and the single frames of its sweep.
#include "bench/animation_bench.h"

#include <benchmark/benchmark.h>

#include <cstddef>

#include "bench/bench_scene.h"
#include "io/png_writer.h"
#include "products/animation_png.h"
#include "products/frame_products.h"
#include "render/raster_canvas.h"
#include "render/scene.h"

namespace quorvex::bench {
namespace {

constexpr int kW = 400, kH = 300;

FrameSettings SweptSettings() {
  FrameSettings s;
  s.sliders = FrameSliders();
  s.boxes = FrameBoxes();
  s.width = kW;
  s.height = kH;
  return s;
}

// Both ends count: with 360 frames the sweep runs from -180 to 179 in steps of 1. Stopping short
// of 180 avoids drawing the same direction twice.
Sweep FocalZSweep() { return {&kSliders[0], -180, -180 + kAnimationFrames - 1, 1}; }

// A file that takes every byte and keeps only their count.
struct CountingSink {
  std::size_t bytes = 0;
  // The lambda holds this object's address, so a copied or moved CountingSink would still count
  // into the original. Returning true accepts the bytes.
  ByteSink sink = [this](std::span<const std::byte> b) {
    bytes += b.size();
    return true;
  };
};

void BM_Animation(benchmark::State& state) {
  const FrameSettings settings = SweptSettings();
  const Sweep sweep = FocalZSweep();
  // Checked before the timed loop, since the benchmark's name and its "frames" counter both
  // promise this count.
  if (SweepFrameCount(sweep) != kAnimationFrames) {
    state.SkipWithError("the sweep is not 360 frames");
    return;
  }
  CountingSink file;
  for (auto _ : state) {
    // Reset in each iteration, so that "bytes" reports the size of one file and not the sum over
    // the iterations.
    file.bytes = 0;
    const WriteResult written = EncodeAnimation(settings, sweep, {}, file.sink);
    if (!written.ok) state.SkipWithError(written.reason.c_str());
  }
  state.counters["bytes"] = double(file.bytes);
  state.counters["frames"] = kAnimationFrames;
}

// One frame of the sweep per iteration, going round them; with png, encoded as well.
void SweepFrame(benchmark::State& state, bool png) {
  const FrameSettings settings = SweptSettings();
  const Sweep sweep = FocalZSweep();
  RasterCanvas raster;
  ProductTargets to;
  // The target points at raster, which therefore has to outlive the loop; the same canvas is drawn
  // into by each iteration.
  to.picture = &raster;
  CountingSink file;
  int k = 0;
  for (auto _ : state) {
    // The qualified name means the library's function, not this benchmark of the same name.
    const FrameSettings frame = quorvex::SweepFrame(settings, sweep, k);
    // Wraps from 359 to 0, so the time is an average over differing frames, and a run of fewer
    // than 360 iterations covers only the start of the sweep.
    k = (k + 1) % kAnimationFrames;
    DrawProducts(MakeScene(frame.sliders), frame.boxes, kW, kH, to);
    if (png) {
      const WriteResult written =
          EncodePng({raster.Pixels(), std::size_t(kW) * kH}, kW, kH, file.sink);
      if (!written.ok) state.SkipWithError(written.reason.c_str());
    }
    // Together these two make the compiler treat the pixels as read, so the drawing cannot be
    // dropped when no PNG is encoded.
    benchmark::DoNotOptimize(raster.Pixels());
    benchmark::ClobberMemory();
  }
}

}  // namespace

// Must be called before the benchmarks are run. The last argument of the two SweepFrame entries is
// passed on as png, so the difference between their times is the cost of encoding.
void RegisterAnimationBenchmarks() {
  benchmark::RegisterBenchmark("BM_Animation/360x400x300", BM_Animation)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_SweepFrame/400x300", SweepFrame, false)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_SweepFramePng/400x300", SweepFrame, true)->Unit(benchmark::kMicrosecond);
}

}  // namespace quorvex::bench

// The pixel floor's recorder: its writes, replayed on a blank bitmap, leave the raster
// canvas's picture, pixel for pixel, for the benchmark's frames and for random calls.
#include "bench/pixel_floor.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/bench_scene.h"
#include "render/raster_canvas.h"

namespace quorvex::bench {
namespace {

// What the recorder wrote, on a bitmap of a color no call writes (alpha 0).
std::vector<std::uint32_t> Replayed(const PixelWriteRecorder& recorder) {
  std::vector<std::uint32_t> pixels(std::size_t(recorder.Width()) * recorder.Height(), 0u);
  ReplayWrites(recorder.Writes(), pixels.data());
  return pixels;
}

std::vector<std::uint32_t> Picture(const RasterCanvas& raster) {
  return {raster.Pixels(), raster.Pixels() + std::size_t(raster.Width()) * raster.Height()};
}

TEST(PixelWriteRecorder, ReplaysTheBenchmarkFramesPixelForPixel) {
  for (const auto& [W, H] : {std::pair{400, 300}, {1600, 1200}, {3840, 2160}}) {
    SCOPED_TRACE(testing::Message() << W << "x" << H);
    RasterCanvas raster;
    PixelWriteRecorder recorder;
    DrawBenchFrame(raster, W, H);
    DrawBenchFrame(recorder, W, H);
    ASSERT_EQ(recorder.Width(), W);
    ASSERT_EQ(recorder.Height(), H);
    EXPECT_TRUE(Replayed(recorder) == Picture(raster));
    // The clear alone writes every pixel once; the cube and the rays write more.
    EXPECT_GT(recorder.Writes().pixels, std::uint64_t(W) * H);
  }
}

// Random boxes and lines of every pen width, far outside the bitmap too, one call at a
// time: a blank recorder per call, so a pixel missing from one call cannot be covered by
// another.
TEST(PixelWriteRecorder, ReplaysRandomCallsPixelForPixel) {
  std::mt19937 rng(4711);
  const auto coordinate = [&](int size) {
    const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
    if (kind == 0) return std::uniform_int_distribution<int>(INT_MIN, INT_MAX)(rng);
    if (kind == 1) return std::uniform_int_distribution<int>(-100000, 100000)(rng);
    return std::uniform_int_distribution<int>(-20, size + 20)(rng);
  };
  const std::uint32_t kBlank = 0x00123456u;
  for (int k = 0; k < 3000; ++k) {
    const int W = std::uniform_int_distribution<int>(1, 40)(rng);
    const int H = std::uniform_int_distribution<int>(1, 40)(rng);
    const int pen = std::uniform_int_distribution<int>(-1, 5)(rng);
    RasterCanvas raster;
    PixelWriteRecorder recorder;
    for (Canvas* c : {static_cast<Canvas*>(&raster), static_cast<Canvas*>(&recorder)}) {
      c->SetSize(W, H);
      c->SetPenColor(clRed);
      c->SetBrushColor(clAqua);
      c->SetPenWidth(pen);
    }
    std::fill_n(raster.Pixels(), std::size_t(W) * H, kBlank);
    const int x1 = coordinate(W), y1 = coordinate(H), x2 = coordinate(W), y2 = coordinate(H);
    const int kind = k % 3;
    for (Canvas* c : {static_cast<Canvas*>(&raster), static_cast<Canvas*>(&recorder)}) {
      if (kind == 0) {
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
      } else if (kind == 1 && std::llabs(std::int64_t(x2) - x1) < 200 &&
                 std::llabs(std::int64_t(y2) - y1) < 200) {
        c->Ellipse(x1, y1, x2, y2);
      } else {
        c->Rectangle(x1, y1, x2, y2);
      }
    }
    std::vector<std::uint32_t> replayed(std::size_t(W) * H, kBlank);
    ReplayWrites(recorder.Writes(), replayed.data());
    ASSERT_TRUE(replayed == Picture(raster))
        << "call kind " << kind << " (" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2
        << ") pen " << pen << " on " << W << "x" << H;
  }
}

}  // namespace
}  // namespace quorvex::bench

// A redraw allocates nothing per ray or per primitive: on the raster canvas, once its
// bitmap exists, not at all; the frame's logic never.
#include <gtest/gtest.h>

#include <memory>

#include "bench/allocation_count.h"
#include "bench/bench_scene.h"
#include "bench/counting_canvas.h"
#include "render/raster_canvas.h"

namespace quorvex::bench {
namespace {

TEST(AllocationCount, CountsEveryOperatorNew) {
  const AllocationCount count;
  auto one = std::make_unique<int>(1);
  auto many = std::make_unique<int[]>(100);
  EXPECT_EQ(count.Since(), 2);
}

TEST(Redraw, TheFrameLogicAllocatesNothing) {
  CountingCanvas canvas;
  const AllocationCount count;
  DrawBenchFrame(canvas, 400, 300);
  DrawBenchFrame(canvas, 3840, 2160);
  EXPECT_EQ(count.Since(), 0);
}

TEST(Redraw, TheRasterCanvasAllocatesOnlyItsBitmap) {
  RasterCanvas canvas;
  DrawBenchFrame(canvas, 1600, 1200);
  const AllocationCount count;
  DrawBenchFrame(canvas, 1600, 1200);
  DrawBenchFrame(canvas, 1000, 800);  // smaller, above a quarter: the buffer is kept
  EXPECT_EQ(count.Since(), 0);
}

}  // namespace
}  // namespace quorvex::bench

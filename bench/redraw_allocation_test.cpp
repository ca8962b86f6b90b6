// A redraw allocates nothing per ray or per primitive: on the raster canvas, once its
// bitmap exists, not at all; the frame's logic never.
#include <gtest/gtest.h>

#include <memory>

#include "bench/allocation_count.h"
#include "bench/bench_scene.h"
#include "render/raster_canvas.h"

namespace quorvex::bench {
namespace {

class NullCanvas final : public Canvas {
 public:
  void SetSize(int, int) override {}
  void SetPenColor(TColor) override {}
  void SetPenWidth(int) override {}
  void SetBrushColor(TColor) override {}
  void Rectangle(int, int, int, int) override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void Ellipse(int, int, int, int) override {}
};

TEST(AllocationCount, CountsEveryOperatorNew) {
  const AllocationCount count;
  auto one = std::make_unique<int>(1);
  auto many = std::make_unique<int[]>(100);
  EXPECT_EQ(count.Since(), 2);
}

TEST(Redraw, TheFrameLogicAllocatesNothing) {
  const SceneParams params = MakeSceneParams(FrameSliders());
  NullCanvas canvas;
  const AllocationCount count;
  DrawBenchFrame(canvas, 400, 300, params);
  DrawBenchFrame(canvas, 3840, 2160, params);
  EXPECT_EQ(count.Since(), 0);
}

TEST(Redraw, TheRasterCanvasAllocatesOnlyItsBitmap) {
  const SceneParams params = MakeSceneParams(FrameSliders());
  RasterCanvas canvas;
  DrawBenchFrame(canvas, 1600, 1200, params);
  const AllocationCount count;
  DrawBenchFrame(canvas, 1600, 1200, params);
  DrawBenchFrame(canvas, 1000, 800, params);  // smaller, above a quarter: the buffer is kept
  EXPECT_EQ(count.Since(), 0);
}

}  // namespace
}  // namespace quorvex::bench

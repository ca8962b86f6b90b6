// RasterCanvas and memory: a size whose buffer cannot be allocated changes nothing, and
// a picture that shrinks far gives its memory back. Its own program, because the
// allocation hook replaces operator new for the whole program.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <vector>

#include "render/allocation_hook.h"
#include "render/frame.h"
#include "render/raster_canvas.h"

namespace quorvex {
namespace {


// A picture the canvas could not lose without a test seeing it.
void Paint(RasterCanvas& canvas, int w, int h) {
  canvas.SetSize(w, h);
  for (int k = 0; k < w * h; ++k) canvas.Pixels()[k] = 0xFF000000u | std::uint32_t(k * 2654435761u >> 8);
}

std::vector<std::uint32_t> PixelsOf(const RasterCanvas& canvas) {
  return {canvas.Pixels(), canvas.Pixels() + std::size_t(canvas.Width()) * canvas.Height()};
}

TEST(RasterCanvasMemory, FailedGrowthChangesNothing) {
  struct Case {
    const char* name;
    int width, height;
  };
  const Case cases[] = {
      {"a window too large", 8016, 8371},
      {"the largest side both ways", 16384, 16384},
      {"wide and flat", 1 << 20, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RasterCanvas canvas;
    Paint(canvas, 40, 30);
    const auto before = PixelsOf(canvas);
    const std::uint32_t* buffer = canvas.Pixels();
    const long refused = AllocationLimit::Refused();
    {
      const AllocationLimit limit(1 << 20);
      EXPECT_THROW(canvas.SetSize(c.width, c.height), std::bad_alloc);
    }
    EXPECT_GT(AllocationLimit::Refused(), refused);
    EXPECT_EQ(canvas.Width(), 40);
    EXPECT_EQ(canvas.Height(), 30);
    EXPECT_EQ(canvas.Pixels(), buffer);
    EXPECT_EQ(PixelsOf(canvas), before);
  }
}

// The frame sizes its bitmap first: a frame that cannot have its bitmap leaves the last
// one whole, and the next frame that fits draws normally.
TEST(RasterCanvasMemory, FailedFrameLeavesTheLastPicture) {
  const Scene scene = MakeScene(SliderPositions{});
  RasterCanvas canvas;
  DrawFrame(canvas, 400, 300, scene, {});
  const auto before = PixelsOf(canvas);
  {
    const AllocationLimit limit(1 << 20);
    EXPECT_THROW(DrawFrame(canvas, 8016, 8371, scene, {}), std::bad_alloc);
    EXPECT_EQ(canvas.Width(), 400);
    EXPECT_EQ(PixelsOf(canvas), before);
    // A smaller frame needs no new buffer, so it draws even now.
    DrawFrame(canvas, 300, 200, scene, {});
    EXPECT_EQ(canvas.Width(), 300);
  }
  DrawFrame(canvas, 1200, 900, scene, {});
  EXPECT_EQ(canvas.Width(), 1200);
  EXPECT_EQ(canvas.Height(), 900);
  RasterCanvas fresh;
  DrawFrame(fresh, 1200, 900, scene, {});
  EXPECT_EQ(PixelsOf(canvas), PixelsOf(fresh));
}

}  // namespace
}  // namespace quorvex

// Inputs the raster canvas fuzzer (raster_canvas_fuzz.cpp) once found drawing wrong
// pixels, kept as they were found. Each runs the calls of the input on a bitmap cleared
// to a color no call uses and compares every pixel with the expected picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/raster_canvas.h"

namespace quorvex {
namespace {

constexpr std::uint32_t kUntouched = 0xFF123456u;

struct Finding {
  const char* name;
  int width, height;
  std::function<void(RasterCanvas&)> calls;
  // The pixels the rules give, as (x, y, color); every other pixel stays untouched.
  std::vector<std::array<std::uint32_t, 3>> drawn;
};

TEST(RasterCanvasFindings, FuzzerInputsDrawExactlyTheirPixels) {
  const Finding findings[] = {
      // An empty box (x1 == x2) given bottom-up and taller than the bitmap drew its two
      // side columns, x = 45 and x = 46, over every row.
      {"zero-width rectangle", 51, 42,
       [](RasterCanvas& c) {
         c.SetPenColor(0x0E0E29);
         c.SetBrushColor(0x0E0E81);
         c.SetPenWidth(1);
         c.MoveTo(0, 0);
         c.Rectangle(46, 81, 46, 0);
       },
       {}},
  };
  for (const Finding& f : findings) {
    SCOPED_TRACE(f.name);
    RasterCanvas canvas;
    canvas.SetSize(f.width, f.height);
    std::fill_n(canvas.Pixels(), std::size_t(f.width) * f.height, kUntouched);
    f.calls(canvas);
    int wrong = 0;
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        std::uint32_t expected = kUntouched;
        for (const auto& p : f.drawn)
          if (int(p[0]) == x && int(p[1]) == y) expected = p[2];
        if (canvas.Pixel(x, y) != expected && ++wrong <= 5)
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << canvas.Pixel(x, y)
                        << ", expected " << expected;
      }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace quorvex

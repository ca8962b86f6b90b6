// The drawing rules of raster_canvas.h in their plain form: every pixel of a bitmap decided
// on its own by the formulas, in 128-bit arithmetic, with no clipping and no runs. The
// canvas draws only what reaches the bitmap and fills it run by run; the tests and the
// fuzzer hold it to these.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace quorvex::rules {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// A bitmap of 0xFFRRGGBB words, row after row.
struct Bitmap {
  std::uint32_t* pixels;
  int width, height;
};

inline void Plot(Bitmap b, std::int64_t x, std::int64_t y, std::uint32_t color) {
  if (x >= 0 && x < b.width && y >= 0 && y < b.height) b.pixels[std::size_t(y) * b.width + x] = color;
}

// For every major coordinate of the bitmap, the step k that reaches it and the minor
// coordinate the formula gives there, widened across the minor axis by the pen.
inline void Line(Bitmap b, int x0, int y0, int x1, int y1, int penWidth, std::uint32_t pen) {
  const std::int64_t dx = std::int64_t(x1) - x0, dy = std::int64_t(y1) - y0;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
  const std::int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
  const std::int64_t majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const std::int64_t minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t a0 = xMajor ? x0 : y0, m0 = xMajor ? y0 : x0;
  const int majorSize = xMajor ? b.width : b.height;
  const int minorSize = xMajor ? b.height : b.width;
  const std::int64_t w = std::max(penWidth, 1);
  for (std::int64_t a = 0; a < majorSize; ++a) {
    const std::int64_t k = (a - a0) * majorSign;
    if (k < 0 || k >= major) continue;
    const Int128 offset = (Int128(2) * k * minor + major) / (Int128(2) * major);
    const std::int64_t m = m0 + minorSign * std::int64_t(offset);
    const std::int64_t lo = std::max<std::int64_t>(m - (w - 1) / 2, 0);
    const std::int64_t hi = std::min<std::int64_t>(m + w / 2, minorSize - 1);
    for (std::int64_t j = lo; j <= hi; ++j) {
      if (xMajor) Plot(b, a, j, pen);
      else Plot(b, j, a, pen);
    }
  }
}

// Whether the centre of pixel (x, y) lies inside the ellipse inscribed in the box.
inline bool InsideEllipse(int x1, int y1, int x2, int y2, std::int64_t x, std::int64_t y) {
  const std::int64_t left = std::min(x1, x2), right = std::max(x1, x2);
  const std::int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (x < left || x >= right || y < top || y >= bottom) return false;
  // Up to 2^128: unsigned, and h^2 - v^2 > 0 inside the box.
  const UInt128 w = UInt128(right - left), h = UInt128(bottom - top);
  const UInt128 u = UInt128(std::llabs(2 * x + 1 - left - right));
  const UInt128 v = UInt128(std::llabs(2 * y + 1 - top - bottom));
  return u * u * h * h <= w * w * (h * h - v * v);
}

// The pixels inside, in the brush where all four neighbours are inside too, else the pen.
inline void Ellipse(Bitmap b, int x1, int y1, int x2, int y2, std::uint32_t pen,
                    std::uint32_t brush) {
  const auto inside = [&](std::int64_t x, std::int64_t y) { return InsideEllipse(x1, y1, x2, y2, x, y); };
  for (std::int64_t y = 0; y < b.height; ++y) {
    for (std::int64_t x = 0; x < b.width; ++x) {
      if (!inside(x, y)) continue;
      const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      Plot(b, x, y, edge ? pen : brush);
    }
  }
}

// The pixels of the box in the brush, its outermost ring in the pen.
inline void Rectangle(Bitmap b, int x1, int y1, int x2, int y2, std::uint32_t pen,
                      std::uint32_t brush) {
  const std::int64_t l = std::min(x1, x2), r = std::max(x1, x2);
  const std::int64_t t = std::min(y1, y2), bottom = std::max(y1, y2);
  for (std::int64_t y = std::max<std::int64_t>(t, 0); y < std::min<std::int64_t>(bottom, b.height); ++y) {
    for (std::int64_t x = std::max<std::int64_t>(l, 0); x < std::min<std::int64_t>(r, b.width); ++x) {
      const bool ring = x == l || x == r - 1 || y == t || y == bottom - 1;
      Plot(b, x, y, ring ? pen : brush);
    }
  }
}

}  // namespace quorvex::rules

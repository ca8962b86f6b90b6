// PixelWriteRecorder: the raster canvas's writes worked out from its rules, call by call.
#include "bench/pixel_floor.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "render/raster_canvas.h"

namespace quorvex::bench {

namespace {

using std::int64_t;
__extension__ typedef __int128 Int128;

// The pixels of the ellipse inscribed in the half-open box, by the raster canvas's rule:
// a pixel centre inside u^2 h^2 + v^2 w^2 <= w^2 h^2, in half pixels from the centre.
bool InsideEllipse(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t x, int64_t y) {
  if (x < left || x >= right || y < top || y >= bottom) return false;
  const Int128 w = right - left, h = bottom - top;
  const Int128 u = std::llabs(2 * x + 1 - left - right);
  const Int128 v = std::llabs(2 * y + 1 - top - bottom);
  return u * u * h * h <= w * w * (h * h - v * v);
}

}  // namespace

void PixelWriteRecorder::SetSize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  writes_.spans.clear();
  writes_.colors.clear();
  writes_.pixels = 0;
}

void PixelWriteRecorder::SetPenColor(TColor color) { pen_ = ToRgb32(color); }

void PixelWriteRecorder::SetBrushColor(TColor color) { brush_ = ToRgb32(color); }

void PixelWriteRecorder::Span(int64_t y, int64_t x0, int64_t x1, std::uint32_t color) {
  x0 = std::max<int64_t>(x0, 0);
  x1 = std::min<int64_t>(x1, int64_t(width_) - 1);
  if (y < 0 || y >= height_ || x0 > x1) return;
  const auto start = std::uint32_t(y * width_ + x0);
  const auto length = std::uint32_t(x1 - x0 + 1);
  writes_.pixels += length;
  if (writes_.colors.empty() || writes_.colors.back().color != color) {
    writes_.colors.push_back({0, color});
  } else if (PixelSpan& last = writes_.spans.back(); last.start + last.length == start) {
    last.length += length;
    return;
  }
  writes_.spans.push_back({start, length});
  ++writes_.colors.back().spans;
}

void PixelWriteRecorder::Rectangle(int x1, int y1, int x2, int y2) {
  if (width_ == 0 || height_ == 0) return;
  const int64_t left = std::min(x1, x2), right = std::max(x1, x2);
  const int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (left == right) return;
  for (int64_t y = std::max<int64_t>(top, 0); y < std::min<int64_t>(bottom, height_); ++y) {
    if (y == top || y == bottom - 1) {
      Span(y, left, right - 1, pen_);
      continue;
    }
    Span(y, left, left, pen_);
    Span(y, left + 1, right - 2, brush_);
    Span(y, right - 1, right - 1, pen_);
  }
}

void PixelWriteRecorder::MoveTo(int x, int y) {
  curX_ = x;
  curY_ = y;
}

void PixelWriteRecorder::LineTo(int x, int y) {
  const int64_t x0 = curX_, y0 = curY_;
  curX_ = x;
  curY_ = y;
  if (width_ == 0 || height_ == 0) return;
  const int64_t dx = x - x0, dy = y - y0;
  if (dx == 0 && dy == 0) return;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
  const int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
  const int64_t majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int64_t minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int64_t a0 = xMajor ? x0 : y0, m0 = xMajor ? y0 : x0;
  const int64_t majorSize = xMajor ? width_ : height_;
  const int64_t w = std::max(penWidth_, 1);
  const int64_t below = (w - 1) / 2, above = w / 2;

  // Steps k = 0 .. major - 1 reach major coordinate a0 + majorSign k; only those inside
  // the bitmap can write.
  int64_t kLo = majorSign > 0 ? -a0 : a0 - (majorSize - 1);
  int64_t kHi = majorSign > 0 ? majorSize - 1 - a0 : a0;
  kLo = std::max<int64_t>(kLo, 0);
  kHi = std::min<int64_t>(kHi, major - 1);
  if (kLo > kHi) return;

  // Bresenham from step kLo: offset floor((2 k minor + major) / (2 major)) and its
  // remainder rest, carried from step to step.
  const Int128 n = Int128(2) * kLo * minor + major;
  int64_t m = m0 + minorSign * int64_t(n / (Int128(2) * major));
  int64_t rest = int64_t(n % (Int128(2) * major));
  const auto step = [&] {
    rest += 2 * minor;
    if (rest >= 2 * major) {
      rest -= 2 * major;
      m += minorSign;
    }
  };

  if (!xMajor) {
    for (int64_t k = kLo; k <= kHi; ++k, step()) Span(a0 + majorSign * k, m - below, m + above, pen_);
    return;
  }
  // Runs: the steps that share a row, each drawn over the band's rows from the top.
  for (int64_t k = kLo; k <= kHi;) {
    const int64_t row = m;
    const int64_t first = a0 + majorSign * k;
    while (k <= kHi && m == row) {
      ++k;
      step();
    }
    const int64_t last = a0 + majorSign * (k - 1);
    for (int64_t r = row - below; r <= row + above; ++r) {
      Span(r, std::min(first, last), std::max(first, last), pen_);
    }
  }
}

void PixelWriteRecorder::Ellipse(int x1, int y1, int x2, int y2) {
  if (width_ == 0 || height_ == 0) return;
  const int64_t left = std::min(x1, x2), right = std::max(x1, x2);
  const int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (left == right) return;
  const auto inside = [&](int64_t x, int64_t y) {
    return InsideEllipse(left, top, right, bottom, x, y);
  };
  for (int64_t y = std::max<int64_t>(top, 0); y < std::min<int64_t>(bottom, height_); ++y) {
    // The row's span, then its pixels whose four neighbours are all inside take the brush.
    int64_t x = std::max<int64_t>(left, 0);
    const int64_t xEnd = std::min<int64_t>(right, width_);
    for (; x < xEnd; ++x) {
      if (!inside(x, y)) continue;
      const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) ||
                        !inside(x, y + 1);
      Span(y, x, x, edge ? pen_ : brush_);
    }
  }
}

void PixelWriteRecorder::Text(int, int, int, std::string_view) {
  throw std::logic_error("the pixel floor is worked out for frames without text");
}

}  // namespace quorvex::bench

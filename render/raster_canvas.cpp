// RasterCanvas: boxes and ellipses rasterised in integers and clipped up front; lines go
// to the line engine (raster_line.h).
#include "render/raster_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "render/raster_line.h"
#include "render/raster_span.h"

namespace quorvex {

namespace {

using std::int64_t;
using std::uint32_t;
using namespace raster;

// A normalised half-open box x1 <= x < x2, y1 <= y < y2.
struct Box {
  int64_t x1, y1, x2, y2;
};

Box Normalised(int x1, int y1, int x2, int y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void FillClipped(uint32_t* row, Range xs, Range columns, uint32_t color) {
  const Range span = Intersect(xs, columns);
  if (!span.Empty()) FillPixels(row + span.lo, span.hi - span.lo + 1, color);
}

// The rows of the ellipse inscribed in a box: for row y, the pixels whose centres lie
// inside it. In half pixels from its centre, a pixel centre (u, v) is inside when
// u^2 h^2 + v^2 w^2 <= w^2 h^2, tested as u^2 h^2 <= w^2 (h^2 - v^2), which stays within
// 128 bits. u has the parity of w + 1, so a row is the symmetric span of the largest such u.
class EllipseRows {
 public:
  explicit EllipseRows(const Box& b)
      : box_(b), w_(b.x2 - b.x1), h_(b.y2 - b.y1), narrow_(w_ < kNarrow && h_ < kNarrow) {}

  // Rows are asked for top to bottom, so a small ellipse's row starts its search from the
  // row before: its u changes by little, and a walk beats a square root there.
  Range operator()(int64_t y) {
    if (y < box_.y1 || y >= box_.y2 || w_ == 0) return kNothing;
    const int64_t v = std::abs(2 * y + 1 - box_.y1 - box_.y2);  // < h inside the box
    const int64_t guess = w_ <= kWalked ? lastU_ : Estimate(v);
    lastU_ = narrow_ ? LargestU<std::uint64_t>(v, guess) : LargestU<Wide>(v, guess);
    int64_t u = lastU_;
    if ((u + w_) % 2 == 0) --u;
    if (u < 0) return kNothing;
    const int64_t twiceCentre = box_.x1 + box_.x2 - 1;
    return {(twiceCentre - u) / 2, (twiceCentre + u) / 2};
  }

 private:
  static constexpr int64_t kNarrow = int64_t(1) << 15;  // every product fits in 64 bits
  static constexpr int64_t kWalked = 64;

  // Within one of the answer.
  int64_t Estimate(int64_t v) const {
    return int64_t(double(w_) * std::sqrt((double(h_) - v) * (double(h_) + v)) / double(h_));
  }

  // The largest u < w inside on row v, found by walking from guess; T holds w^2 h^2.
  template <typename T>
  int64_t LargestU(int64_t v, int64_t guess) const {
    const T hh = T(h_) * T(h_);
    const T limit = T(w_) * T(w_) * (hh - T(v) * T(v));
    const auto fits = [&](int64_t u) { return T(u) * T(u) * hh <= limit; };
    int64_t u = std::clamp<int64_t>(guess, 0, w_ - 1);
    while (u < w_ - 1 && fits(u + 1)) ++u;
    while (u > 0 && !fits(u)) --u;
    return u;
  }

  Box box_;
  int64_t w_, h_;
  bool narrow_;
  int64_t lastU_ = 0;
};

}  // namespace

void RasterCanvas::SetSize(int width, int height) {
  const int w = std::max(width, 0);
  const int h = std::max(height, 0);
  const std::size_t count = std::size_t(w) * std::size_t(h);
  if (count > pixels_.capacity() || count < pixels_.capacity() / 4) {
    // A new buffer of exactly this size, made before anything changes: should it not be
    // had, the canvas keeps its size and its last picture, which can still be painted.
    std::vector<std::uint32_t> fresh(count);
    pixels_.swap(fresh);
  } else {
    // Within the buffer: a frame of the same or a somewhat smaller size allocates nothing.
    pixels_.resize(count);
  }
  width_ = w;
  height_ = h;
}

void RasterCanvas::SetPenColor(TColor color) { pen_ = ToRgb32(color); }

void RasterCanvas::SetPenWidth(int width) { penWidth_ = width; }

void RasterCanvas::SetBrushColor(TColor color) { brush_ = ToRgb32(color); }

void RasterCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (pixels_.empty()) return;
  const Box b = Normalised(x1, y1, x2, y2);
  if (b.x1 == b.x2) return;  // the sides below would still draw
  const Range rows = Intersect({b.y1, b.y2 - 1}, {0, height_ - 1});
  const Range columns{0, width_ - 1};
  for (int64_t y = rows.lo; y <= rows.hi; ++y) {
    uint32_t* row = pixels_.data() + y * width_;
    if (y == b.y1 || y == b.y2 - 1) {
      FillClipped(row, {b.x1, b.x2 - 1}, columns, pen_);
      continue;
    }
    FillClipped(row, {b.x1, b.x1}, columns, pen_);
    FillClipped(row, {b.x1 + 1, b.x2 - 2}, columns, brush_);
    FillClipped(row, {b.x2 - 1, b.x2 - 1}, columns, pen_);
  }
}

void RasterCanvas::MoveTo(int x, int y) {
  curX_ = x;
  curY_ = y;
}

void RasterCanvas::LineTo(int x, int y) {
  const int x0 = curX_;
  const int y0 = curY_;
  curX_ = x;
  curY_ = y;
  if (pixels_.empty()) return;
  DrawRasterLine(pixels_.data(), width_, height_, x0, y0, x, y, penWidth_, pen_);
}

void RasterCanvas::Ring(int x, int y, int radius) {
  if (pixels_.empty() || radius <= 0) return;
  const int64_t w = std::max(penWidth_, 1);
  const int64_t inner = std::max<int64_t>(2 * int64_t(radius) - w, 0), outer = 2 * int64_t(radius) + w;
  // Every pixel of the ring lies within outer / 2 of the centre.
  const int64_t reach = outer / 2 + 1;
  const Range rows = Intersect({int64_t(y) - reach, int64_t(y) + reach}, {0, height_ - 1});
  const Range columns = Intersect({int64_t(x) - reach, int64_t(x) + reach}, {0, width_ - 1});
  if (rows.Empty() || columns.Empty()) return;
  for (int64_t py = rows.lo; py <= rows.hi; ++py) {
    uint32_t* row = pixels_.data() + py * width_;
    const int64_t dy = py - y;
    for (int64_t px = columns.lo; px <= columns.hi; ++px) {
      const int64_t dx = px - x;
      const int64_t d4 = 4 * (dx * dx + dy * dy);
      if (inner * inner <= d4 && d4 < outer * outer) row[px] = pen_;
    }
  }
}

void RasterCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (pixels_.empty()) return;
  const Box b = Normalised(x1, y1, x2, y2);
  const Range rows = Intersect({b.y1, b.y2 - 1}, {0, height_ - 1});
  if (rows.Empty() || b.x1 == b.x2) return;
  const Range columns{0, width_ - 1};

  // A pixel takes the brush when its four neighbours are inside too. The rows are spans
  // around one centre, so that is its own span shrunk by one, cut by the rows around it.
  EllipseRows ellipseRow(b);
  Range above = ellipseRow(rows.lo - 1);
  Range span = ellipseRow(rows.lo);
  for (int64_t y = rows.lo; y <= rows.hi; ++y) {
    const Range below = ellipseRow(y + 1);
    if (!span.Empty()) {
      uint32_t* row = pixels_.data() + y * width_;
      const Range inner = Intersect(Intersect({span.lo + 1, span.hi - 1}, above), below);
      if (inner.Empty()) {
        FillClipped(row, span, columns, pen_);
      } else {
        FillClipped(row, {span.lo, inner.lo - 1}, columns, pen_);
        FillClipped(row, inner, columns, brush_);
        FillClipped(row, {inner.hi + 1, span.hi}, columns, pen_);
      }
    }
    above = span;
    span = below;
  }
}

}  // namespace quorvex

namespace quorvex {

namespace {

std::uint32_t Blend(std::uint32_t pen, std::uint32_t old, std::uint32_t a) {
  std::uint32_t out = 0xFF000000u;
  for (const int shift : {0, 8, 16}) {
    const std::uint32_t p = (pen >> shift) & 0xFFu, o = (old >> shift) & 0xFFu;
    out |= ((p * a + o * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

}  // namespace

void RasterCanvas::Text(int x, int y, int size, std::string_view text) {
  if (!glyphs_) throw std::logic_error("RasterCanvas::Text without glyphs (SetGlyphs)");
  if (pixels_.empty() || text.empty() || size <= 0) return;
  glyphs_(text, size, mask_);
  // The mask's place in 64 bits: the anchor may lie anywhere in the 32-bit range.
  const std::int64_t left = std::int64_t(x) + mask_.left, top = std::int64_t(y) + mask_.top;
  const std::int64_t c0 = std::max<std::int64_t>(0, -left);
  const std::int64_t c1 = std::min<std::int64_t>(mask_.width, width_ - left);
  const std::int64_t r0 = std::max<std::int64_t>(0, -top);
  const std::int64_t r1 = std::min<std::int64_t>(mask_.height, height_ - top);
  for (std::int64_t r = r0; r < r1; ++r) {
    const std::uint8_t* cover = mask_.coverage.data() + r * mask_.width;
    std::uint32_t* row = pixels_.data() + (top + r) * width_ + left;
    for (std::int64_t c = c0; c < c1; ++c) {
      if (cover[c] != 0) row[c] = Blend(pen_, row[c], cover[c]);
    }
  }
}

}  // namespace quorvex

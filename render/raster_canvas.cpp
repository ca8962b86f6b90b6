// RasterCanvas: integer rasterisation of lines, boxes and ellipses, clipped up front.
#include "render/raster_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace quorvex {

namespace {

using std::int64_t;
using std::uint32_t;

// Coordinates are 32-bit, so differences need 33 bits and the products below up to 128
// bits; each one is bounded where it is formed.
__extension__ typedef unsigned __int128 Wide;

// An inclusive range of integers, empty when lo > hi.
struct Range {
  int64_t lo, hi;
  bool Empty() const { return lo > hi; }
};

constexpr Range kNothing{0, -1};

Range Intersect(Range a, Range b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

// A normalised half-open box x1 <= x < x2, y1 <= y < y2.
struct Box {
  int64_t x1, y1, x2, y2;
};

Box Normalised(int x1, int y1, int x2, int y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// One axis of a line: coordinate start + sign * t for offset t, over the bitmap's extent
// size, neighbouring pixels stride words apart.
struct Axis {
  int64_t start;
  int64_t length;  // |difference| of the endpoints along this axis
  int64_t sign;    // +1 or -1
  int64_t size;
  std::ptrdiff_t stride;
};

// The offsets t whose coordinate start + sign * t lies in coords.
Range OffsetsInto(const Axis& axis, Range coords) {
  if (axis.sign > 0) return {coords.lo - axis.start, coords.hi - axis.start};
  return {axis.start - coords.hi, axis.start - coords.lo};
}

// The steps k in [0, major) whose minor offset floor((2 k minor + major) / (2 major)) lies
// in t, for 0 <= minor <= major, major >= 1. The offset never decreases with k, so this is
// one range, found by inverting the floor rather than by walking.
Range StepsWithMinorOffsets(int64_t major, int64_t minor, Range t) {
  const Range all{0, major - 1};
  if (t.lo <= 0 && t.hi >= minor) return all;
  if (t.Empty() || t.hi < 0 || t.lo > minor) return kNothing;
  // Here minor >= 1 and 0 <= t.lo, t.hi <= minor, so the products fit in 66 bits.
  Range k = all;
  const Wide twoMinor = Wide(2 * minor);
  if (t.lo > 0) {  // offset >= t.lo  <=>  2 k minor >= (2 t.lo - 1) major
    const Wide n = Wide(2 * t.lo - 1) * Wide(major);
    k.lo = int64_t((n + twoMinor - 1) / twoMinor);
  }
  if (t.hi < minor) {  // offset <= t.hi  <=>  2 k minor <= (2 t.hi + 1) major - 1
    const Wide n = Wide(2 * t.hi + 1) * Wide(major) - 1;
    k.hi = int64_t(n / twoMinor);
  }
  return Intersect(k, all);
}

// Fills n pixels from p with the color, four at a time where there are four: a run of
// std::fill's single stores costs more than the memory it writes.
inline void FillPixels(uint32_t* p, int64_t n, uint32_t color) {
  if (n < 4) {
    for (int64_t i = 0; i < n; ++i) p[i] = color;
    return;
  }
  const uint32_t quad[4] = {color, color, color, color};
  int64_t i = 0;
  for (; i + 4 <= n; i += 4) std::memcpy(p + i, quad, sizeof quad);
  if (i < n) std::memcpy(p + n - 4, quad, sizeof quad);  // overlaps what is written
}

// An x-major line drawn run by run. The steps that share a minor coordinate m are
// neighbouring pixels of row m, or of the rows of the band around m when the pen is wide,
// so each run is a span of a few rows. After the first run, Bresenham's error term rest
// lies in [0, twoMinor), and with twoMajor = n0 twoMinor + e0 the next run is n0 + 1 steps
// long when rest < e0 (rest becomes rest - e0 + twoMinor), n0 steps otherwise (rest
// becomes rest - e0): no division and no branch per step.
struct RowLine {
  uint32_t* pixels;
  std::ptrdiff_t stride;  // between rows
  int64_t rows;
  int64_t sign;       // of the steps along a row
  int64_t minorSign;  // of the steps from row to row
  int64_t twoMinor, below, above;
  uint32_t color;
  int64_t n0 = 0, e0 = 0;
};

struct RunWalk {
  int64_t x;      // the column of the run's first step
  int64_t m;      // the run's row
  int64_t count;  // the steps left, the run's included
  int64_t n;      // the run's length, unless the line ends first
  int64_t rest;   // the error term after the run
};

inline void NextRun(const RowLine& l, RunWalk& w, int64_t length) {
  w.count -= length;
  w.x += l.sign * length;
  w.m += l.minorSign;
  const int64_t longer = -int64_t(w.rest < l.e0);  // all ones or zero
  w.n = l.n0 - longer;
  w.rest += (l.twoMinor & longer) - l.e0;
}

// A run of any length, its band cut to the bitmap.
void AnyRun(const RowLine& l, const RunWalk& w, int64_t length) {
  const int64_t left = l.sign > 0 ? w.x : w.x - (length - 1);
  const int64_t lo = std::max<int64_t>(w.m - l.below, 0);
  const int64_t hi = std::min(w.m + l.above, l.rows - 1);
  for (int64_t r = lo; r <= hi; ++r) FillPixels(l.pixels + r * l.stride + left, length, l.color);
}

// The runs before the last one while their band lies inside the bitmap. They are n0 or
// n0 + 1 long, so for S <= n0 and n0 + 1 <= 2 S a run is two stores of S pixels that meet
// or overlap, whatever its length; S = 0 fills them as any span.
template <int S>
void InnerRuns(const RowLine& l, RunWalk& walk) {
  uint32_t colors[S > 0 ? S : 1];
  std::fill_n(colors, S > 0 ? S : 1, l.color);
  // In locals: the pixel stores could otherwise alias the walk's state in memory.
  const int64_t band = l.below + l.above + 1;
  const int64_t sign = l.sign, n0 = l.n0, e0 = l.e0, twoMinor = l.twoMinor;
  const std::ptrdiff_t stride = l.stride;
  const std::ptrdiff_t rowStep = l.minorSign * stride;
  const int64_t firstRow = std::max<int64_t>(l.below, 0);
  const int64_t lastRow = l.rows - 1 - l.above;
  int64_t x = walk.x, m = walk.m, count = walk.count, n = walk.n, rest = walk.rest;
  std::ptrdiff_t top = (m - l.below) * stride;  // where the band's first row starts
  while (count > n && m >= firstRow && m <= lastRow) {
    uint32_t* p = l.pixels + top + (sign > 0 ? x : x - (n - 1));
    for (int64_t k = 0; k < band; ++k, p += stride) {
      if constexpr (S > 0) {
        std::memcpy(p, colors, sizeof colors);
        std::memcpy(p + n - S, colors, sizeof colors);
      } else {
        FillPixels(p, n, l.color);
      }
    }
    count -= n;
    x += sign * n;
    m += l.minorSign;
    top += rowStep;
    const int64_t longer = -int64_t(rest < e0);
    n = n0 - longer;
    rest += (twoMinor & longer) - e0;
  }
  walk = {x, m, count, n, rest};
}

void DrawRowRuns(RowLine l, int64_t x, int64_t m, int64_t count, int64_t rest, int64_t twoMajor) {
  if (l.twoMinor == 0) {  // a horizontal line is one run
    AnyRun(l, {x, m, count, count, 0}, count);
    return;
  }
  l.n0 = twoMajor / l.twoMinor;
  l.e0 = twoMajor % l.twoMinor;
  const int64_t first = (twoMajor - rest + l.twoMinor - 1) / l.twoMinor;
  RunWalk w{x, m, count, first, rest + first * l.twoMinor - twoMajor};
  void (*inner)(const RowLine&, RunWalk&) = l.n0 == 1   ? InnerRuns<1>
                                            : l.n0 <= 3 ? InnerRuns<2>
                                            : l.n0 <= 7 ? InnerRuns<4>
                                            : l.n0 <= 15 ? InnerRuns<8>
                                                         : InnerRuns<0>;
  for (;;) {
    if (w.count <= w.n) {
      AnyRun(l, w, w.count);
      return;
    }
    // The first run may be short; a band may reach past the top or bottom.
    AnyRun(l, w, w.n);
    NextRun(l, w, w.n);
    inner(l, w);
  }
}

// Walks the Bresenham path of the line along major/minor, each pixel widened across the
// minor axis to [m - below, m + above], over only the steps that can reach the bitmap.
void DrawPath(uint32_t* pixels, const Axis& major, const Axis& minor, int penWidth,
              uint32_t color) {
  const int64_t width = std::max(penWidth, 1);
  const int64_t below = (width - 1) / 2;
  const int64_t above = width / 2;

  Range steps = Intersect(OffsetsInto(major, {0, major.size - 1}), {0, major.length - 1});
  if (steps.Empty()) return;
  const Range minorOffsets = OffsetsInto(minor, {-above, minor.size - 1 + below});
  steps = Intersect(steps, StepsWithMinorOffsets(major.length, minor.length, minorOffsets));
  if (steps.Empty()) return;

  // Bresenham's error term at the first step: rest = (2 k minor + major) mod (2 major).
  const int64_t twoMajor = 2 * major.length;
  const int64_t twoMinor = 2 * minor.length;
  int64_t offset = 0;
  int64_t rest = major.length;
  if (steps.lo > 0) {
    const Wide n = Wide(steps.lo) * Wide(twoMinor) + Wide(major.length);
    offset = int64_t(n / Wide(twoMajor));
    rest = int64_t(n % Wide(twoMajor));
  }

  const int64_t a = major.start + major.sign * steps.lo;
  int64_t m = minor.start + minor.sign * offset;
  const std::ptrdiff_t majorStep = major.sign * major.stride;
  const std::ptrdiff_t minorStep = minor.sign * minor.stride;
  const int64_t count = steps.hi - steps.lo + 1;

  if (major.stride == 1) {
    DrawRowRuns({pixels, minor.stride, minor.size, major.sign, minor.sign, twoMinor, below,
                 above, color},
                a, m, count, rest, twoMajor);
    return;
  }

  if (width == 1) {
    std::ptrdiff_t i = a * major.stride + m * minor.stride;
    for (int64_t n = 0; n < count; ++n) {
      pixels[i] = color;
      i += majorStep;
      rest += twoMinor;
      if (rest >= twoMajor) {
        rest -= twoMajor;
        i += minorStep;
      }
    }
    return;
  }

  // The clipped steps guarantee every band meets the bitmap; it is cut to it per step.
  std::ptrdiff_t base = a * major.stride;
  for (int64_t n = 0; n < count; ++n) {
    const int64_t lo = std::max<int64_t>(m - below, 0);
    const int64_t hi = std::min(m + above, minor.size - 1);
    for (std::ptrdiff_t i = base + lo * minor.stride, end = base + hi * minor.stride;
         i <= end; i += minor.stride)
      pixels[i] = color;
    base += majorStep;
    rest += twoMinor;
    if (rest >= twoMajor) {
      rest -= twoMajor;
      m += minor.sign;
    }
  }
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
  const int64_t x0 = curX_;
  const int64_t y0 = curY_;
  curX_ = x;
  curY_ = y;
  if (pixels_.empty()) return;
  const int64_t dx = x - x0;
  const int64_t dy = y - y0;
  if (dx == 0 && dy == 0) return;
  const Axis alongX{x0, std::abs(dx), dx < 0 ? -1 : 1, width_, 1};
  const Axis alongY{y0, std::abs(dy), dy < 0 ? -1 : 1, height_, width_};
  if (alongX.length >= alongY.length)
    DrawPath(pixels_.data(), alongX, alongY, penWidth_, pen_);
  else
    DrawPath(pixels_.data(), alongY, alongX, penWidth_, pen_);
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

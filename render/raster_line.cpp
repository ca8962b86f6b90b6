// The line engine: clipping by inverting Bresenham's floor, then the path run by run
// for lines along rows, step by step for lines along columns.
#include "render/raster_line.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "render/raster_span.h"

namespace quorvex {

namespace {

using std::int64_t;
using std::uint32_t;
using namespace raster;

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
void InnerRuns(const RowLine& line, RunWalk& walk) {
  uint32_t colors[S > 0 ? S : 1];
  std::fill_n(colors, S > 0 ? S : 1, line.color);
  // Copies in locals: the pixel stores could otherwise alias the line and the walk in
  // memory, and every step would reload them.
  const RowLine l = line;
  RunWalk w = walk;
  const int64_t band = l.below + l.above + 1;
  const std::ptrdiff_t rowStep = l.minorSign * l.stride;
  const int64_t firstRow = std::max<int64_t>(l.below, 0);
  const int64_t lastRow = l.rows - 1 - l.above;
  std::ptrdiff_t top = (w.m - l.below) * l.stride;  // where the band's first row starts
  while (w.count > w.n && w.m >= firstRow && w.m <= lastRow) {
    uint32_t* p = l.pixels + top + (l.sign > 0 ? w.x : w.x - (w.n - 1));
    for (int64_t k = 0; k < band; ++k, p += l.stride) {
      if constexpr (S > 0) {
        std::memcpy(p, colors, sizeof colors);
        std::memcpy(p + w.n - S, colors, sizeof colors);
      } else {
        FillPixels(p, w.n, l.color);
      }
    }
    NextRun(l, w, w.n);
    top += rowStep;
  }
  walk = w;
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

}  // namespace

void DrawRasterLine(uint32_t* pixels, int width, int height, int x0, int y0, int x1, int y1,
                    int penWidth, uint32_t color) {
  if (width <= 0 || height <= 0) return;
  const int64_t dx = int64_t(x1) - x0;
  const int64_t dy = int64_t(y1) - y0;
  if (dx == 0 && dy == 0) return;
  const Axis alongX{x0, std::abs(dx), dx < 0 ? -1 : 1, width, 1};
  const Axis alongY{y0, std::abs(dy), dy < 0 ? -1 : 1, height, width};
  if (alongX.length >= alongY.length)
    DrawPath(pixels, alongX, alongY, penWidth, color);
  else
    DrawPath(pixels, alongY, alongX, penWidth, color);
}

}  // namespace quorvex

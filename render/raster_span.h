// Spans of pixels: inclusive ranges of integers, their intersection, and the fill of a
// run of neighbouring pixels. Shared by the raster canvas and its line engine.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace quorvex::raster {

// Coordinates are 32-bit, so differences need 33 bits and the products of the raster
// code up to 128 bits; each one is bounded where it is formed.
__extension__ typedef unsigned __int128 Wide;

// An inclusive range of integers, empty when lo > hi.
struct Range {
  std::int64_t lo, hi;
  bool Empty() const { return lo > hi; }
};

inline constexpr Range kNothing{0, -1};

inline Range Intersect(Range a, Range b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

// Fills n pixels from p with the color, four at a time where there are four: a run of
// std::fill's single stores costs more than the memory it writes.
inline void FillPixels(std::uint32_t* p, std::int64_t n, std::uint32_t color) {
  if (n < 4) {
    for (std::int64_t i = 0; i < n; ++i) p[i] = color;
    return;
  }
  const std::uint32_t quad[4] = {color, color, color, color};
  std::int64_t i = 0;
  for (; i + 4 <= n; i += 4) std::memcpy(p + i, quad, sizeof quad);
  if (i < n) std::memcpy(p + n - 4, quad, sizeof quad);  // overlaps what is written
}

}  // namespace quorvex::raster

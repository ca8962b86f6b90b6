// The pin's marks as lines, for the canvases that have no shapes of their own for them.
#include "render/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace quorvex {

namespace {

// v + d held within the int range: a mark's centre may lie anywhere in it.
int Offset(int v, std::int64_t d) {
  return int(std::clamp<std::int64_t>(std::int64_t(v) + d, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
}

}  // namespace

void Canvas::Ring(int x, int y, int radius) {
  if (radius <= 0) return;
  // Corners rounded to whole pixels, the first repeated at the end to close the ring.
  const auto corner = [&](int k, int& px, int& py) {
    const double angle = 2 * std::numbers::pi * k / kRingSides;
    px = Offset(x, std::llround(radius * std::cos(angle)));
    py = Offset(y, std::llround(radius * std::sin(angle)));
  };
  int px, py;
  corner(0, px, py);
  MoveTo(px, py);
  for (int k = 1; k <= kRingSides; ++k) {
    corner(k, px, py);
    LineTo(px, py);
  }
}

void Canvas::Cross(int x, int y, int arm) {
  // LineTo stops before its end, so each diagonal goes one pixel further.
  const std::int64_t a = arm;
  MoveTo(Offset(x, -a), Offset(y, -a));
  LineTo(Offset(x, a + 1), Offset(y, a + 1));
  MoveTo(Offset(x, -a), Offset(y, a));
  LineTo(Offset(x, a + 1), Offset(y, -a - 1));
}

}  // namespace quorvex

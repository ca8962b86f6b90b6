// The exact side of ExactLine: comparisons and lengths that double precision cannot
// settle, in expansions, and the line's stretch inside the cube.
#include "geometry/line_crossing.h"

#include <cmath>
#include <cstdint>

#include "geometry/expansion.h"

namespace quorvex {

namespace {

// A crossing's parameter is Numerator / Denominator, both exact in expansions.
Expansion Numerator(const ExactLine& line, const Crossing& c) {
  Expansion e(line.ScaledPlane(c.plane));
  e.Add(-line.N() * line.f(c.axis));
  return e;
}
Expansion Denominator(const ExactLine& line, const Crossing& c) {
  Expansion e(line.N() * line.g(c.axis));
  e.Add(-line.N() * line.f(c.axis));
  return e;
}

// The exact length from a to b, squared, as B^2 S / Q^2: alpha_b - alpha_a = B / Q and
// S = |G - F|^2.
struct SquaredLength {
  Expansion BBS, QQ;  // QQ > 0
};
SquaredLength Squared(const ExactLine& line, const Crossing& a, const Crossing& b) {
  const Expansion B =
      Numerator(line, b) * Denominator(line, a) - Numerator(line, a) * Denominator(line, b);
  const Expansion Q = Denominator(line, a) * Denominator(line, b);
  Expansion S;
  for (int k = 0; k < 3; ++k) {
    Expansion dk(line.g(k));
    dk.Add(-line.f(k));
    S = S + dk * dk;
  }
  return {B * B * S, Q * Q};
}

}  // namespace

int ExactLine::CompareExactly(const Crossing& a, const Crossing& b) const {
  // num_a / den_a - num_b / den_b has the sign of num_a den_b - num_b den_a times
  // those of both denominators.
  const int s =
      (Numerator(*this, a) * Denominator(*this, b) - Numerator(*this, b) * Denominator(*this, a))
          .Sign();
  return (d_[a.axis] > 0) == (d_[b.axis] > 0) ? s : -s;
}

float ExactLine::ExactLength(const Crossing& a, const Crossing& b) const {
  const SquaredLength L = Squared(*this, a, b);
  return NearestFloatOfRoot(L.BBS, L.QQ);
}

CubeSpan SpanInCube(const ExactLine& line) {
  CubeSpan span{LineInCube::Misses, {}, {}, 0, 0};
  for (int a = 0; a < 3; ++a) {
    if (!std::isfinite(line.f(a)) || !std::isfinite(line.g(a))) return span;
  }
  int moving[3], count = 0;
  bool onPlusPlane = false;
  for (int a = 0; a < 3; ++a) {
    if (line.d(a) != 0) {
      moving[count++] = a;
      continue;
    }
    // Along an axis the line does not move along, it stays at one value v: inside the
    // closed cube only for -100 <= v <= 100, and at v = 100 outside C.
    const double v = line.f(a);
    if (!(v >= -kCubeHalfSide && v <= kCubeHalfSide)) return span;
    onPlusPlane |= v == kCubeHalfSide;
  }
  if (count == 0) {
    span.kind = LineInCube::NoLine;
    return span;
  }
  span.enter = line.Cross(moving[0], line.EntryPlane(moving[0]));
  span.exit = line.Cross(moving[0], line.ExitPlane(moving[0]));
  span.enterAxes = span.exitAxes = std::uint8_t(1u << moving[0]);
  for (int m = 1; m < count; ++m) {
    const int a = moving[m];
    const Crossing in = line.Cross(a, line.EntryPlane(a));
    const Crossing out = line.Cross(a, line.ExitPlane(a));
    const int later = line.Compare(in, span.enter), earlier = line.Compare(out, span.exit);
    if (later > 0) span.enter = in, span.enterAxes = 0;
    if (later >= 0) span.enterAxes |= std::uint8_t(1u << a);
    if (earlier < 0) span.exit = out, span.exitAxes = 0;
    if (earlier <= 0) span.exitAxes |= std::uint8_t(1u << a);
  }
  const int order = line.Compare(span.enter, span.exit);
  if (order > 0) return span;
  span.kind = order == 0 ? LineInCube::Touches
                         : (onPlusPlane ? LineInCube::InPlusPlane : LineInCube::RunsThrough);
  return span;
}

}  // namespace quorvex

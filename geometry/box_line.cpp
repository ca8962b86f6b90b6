// BoxGrid's planes and the exact side of BoxLine: comparisons and lengths that double
// precision cannot settle, in expansions.
#include "geometry/box_line.h"

#include "geometry/expansion.h"

namespace quorvex {

BoxGrid::BoxGrid(const VolumeBox& box) : box_(box) {
  for (int a = 0; a < 3; ++a) {
    const int n = box.n[a];
    const double w = box.hi[a] - box.lo[a];
    std::vector<double>& p = planes_[a];
    p.resize(std::size_t(n) + 1);
    // The product is taken before the division, which is the order the filter's bound assumes.
    // With lo = -100, hi = 100, n = 4, plane 1 is -100 + 200 * 1 / 4 = -50.
    for (int k = 0; k <= n; ++k) p[std::size_t(k)] = box.lo[a] + w * k / n;
    // The rounded width can leave the last plane slightly off hi, so both ends are set outright.
    p.front() = box.lo[a];
    p.back() = box.hi[a];
  }
}

BoxLine::BoxLine(const BoxGrid& grid, const Vec3d& from, const Vec3d& to) : grid_(&grid) {
  const VolumeBox& box = grid.box();
  double squares = 0;
  for (int a = 0; a < 3; ++a) {
    s_[a] = from[a];
    t_[a] = to[a];
    d_[a] = t_[a] - s_[a];
    // Zero stands in where the points agree on this axis; Cross then gives parameter 0 with error
    // 0 for any plane, so its result means nothing there.
    inverse_[a] = d_[a] != 0 ? 1 / d_[a] : 0;
    spread_[a] = d_[a] != 0
                     ? 8 * kBoxUnit * (std::abs(box.lo[a]) + std::abs(box.hi[a])) / std::abs(d_[a])
                     : 0;
    squares += d_[a] * d_[a];
  }
  length_ = std::sqrt(squares);
}

namespace {

// A crossing's parameter is Numerator / Denominator, both exact in expansions.
Expansion Numerator(const BoxLine& line, const BoxCrossing& c) {
  if (c.axis == kEndAxis) return Expansion(double(c.plane));
  const VolumeBox& box = line.grid().box();
  const int a = c.axis;
  const Expansion n{double(box.n[a])}, k{double(c.plane)};
  // Scaling by n avoids a division, which could be inexact. With lo = -100, hi = 100, n = 4, k =
  // 1, s = -200, t = 200 this gives 600 over a denominator of 1600, so 0.375.
  Expansion e = n * Expansion(box.lo[a]) + k * Expansion(box.hi[a]);
  return e - k * Expansion(box.lo[a]) - n * Expansion(line.s(a));
}
Expansion Denominator(const BoxLine& line, const BoxCrossing& c) {
  if (c.axis == kEndAxis) return Expansion(1.0);
  return Expansion(double(line.n(c.axis))) *
         (Expansion(line.t(c.axis)) - Expansion(line.s(c.axis)));
}
// n is positive, so the sign of d decides.
int DenominatorSign(const BoxLine& line, const BoxCrossing& c) {
  return c.axis == kEndAxis || line.d(c.axis) > 0 ? 1 : -1;
}

}  // namespace

int BoxLine::SideOfPlane(int axis, int k, double v) const {
  const VolumeBox& box = grid_->box();
  const double spread = 8 * kBoxUnit * (std::abs(box.lo[axis]) + std::abs(box.hi[axis]));
  const double diff = v - grid_->Plane(axis, k);
  if (diff > spread) return 1;
  if (-diff > spread) return -1;
  // n v - (n lo + k hi - k lo)
  const Expansion n{double(box.n[axis])}, kk{double(k)};
  // Multiplying by the positive n keeps the sign.
  const Expansion e = n * Expansion(v) - n * Expansion(box.lo[axis]) -
                      kk * Expansion(box.hi[axis]) + kk * Expansion(box.lo[axis]);
  return e.Sign();
}

int BoxLine::CompareExactly(const BoxCrossing& a, const BoxCrossing& b) const {
  const int s =
      (Numerator(*this, a) * Denominator(*this, b) - Numerator(*this, b) * Denominator(*this, a))
          .Sign();
  // Cross-multiplying reverses the order when exactly one denominator is negative: for 1/2 against
  // 1/-4, 1 * -4 - 1 * 2 = -6, yet the first is greater.
  return DenominatorSign(*this, a) == DenominatorSign(*this, b) ? s : -s;
}

float BoxLine::ExactLength(const BoxCrossing& a, const BoxCrossing& b) const {
  // alpha_b - alpha_a = B / Q and the squared length is B^2 S / Q^2, S = |t - s|^2.
  const Expansion B =
      Numerator(*this, b) * Denominator(*this, a) - Numerator(*this, a) * Denominator(*this, b);
  const Expansion Q = Denominator(*this, a) * Denominator(*this, b);
  Expansion S;
  for (int k = 0; k < 3; ++k) {
    // The difference is redone from the endpoints because d_ is already rounded.
    const Expansion dk = Expansion(t_[k]) - Expansion(s_[k]);
    S = S + dk * dk;
  }
  // Squaring drops the signs of B and Q, so denominators of either sign serve.
  return NearestFloatOfRoot(B * B * S, Q * Q);
}

}  // namespace quorvex

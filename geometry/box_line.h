// BoxLine: where the line through two double points crosses the voxel planes of a
// VolumeBox, and the order of those crossings and of the two points themselves along it,
// decided exactly.
//
// Why the double filter below is sound. Write u = 2^-53. Along axis a, with s and t the
// two points' coordinates, d = t - s and W = hi - lo (real values), the crossing of
// plane k has the parameter alpha = (P_k - s) / d, P_k = lo + W k / n. The walk computes
//   P^_k = lo + fl(fl(fl(W) k) / n)        (P^_0 = lo, P^_n = hi exactly)
//   alpha^ = fl(fl(P^_k - s) * fl(1 / fl(d)))
// P^_k carries at most 3 roundings of |W| <= |lo| + |hi| and one of |P_k|, so
// |P^_k - P_k| <= 4.01 u (|lo| + |hi|). The rest are four relative roundings:
//   |alpha^ - alpha| <= 4.01 u |alpha| + 4.02 u (|lo| + |hi|) / |d|,
// and with |d| >= |fl(d)| / (1 + u), |alpha| <= |alpha^| (1 + 5u), both terms stay below
// the bound used, 8 u |alpha^| + 8 u (|lo| + |hi|) / |fl(d)|, which leaves room for the
// roundings of the comparisons' own differences and sums. The two points are crossings
// of their own, at the exact parameters 0 and 1.
//
// Where the filter cannot decide, the exact side works in expansions: alpha is
//   (n lo + k hi - k lo - n s) / (n t - n s),
// integers k, n <= 4096 times doubles. With every number 0 or of magnitude 1e-30 to 1e30
// (InExactRange), each double is a multiple of 2^-152 below 2^100, so the degree-six
// polynomials of a length's rounding are multiples of 2^-912 below 2^700: every sum and
// product of the expansions is exact, never underflowing nor overflowing.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "geometry/volume_box.h"

namespace quorvex {

inline constexpr double kBoxUnit = 0x1p-53;

// A VolumeBox with its planes' values worked out once, for every line through it.
class BoxGrid {
 public:
  // The box must pass VolumeBoxFault.
  explicit BoxGrid(const VolumeBox& box);
  const VolumeBox& box() const { return box_; }
  // Plane k of an axis rounded as the filter's bound allows (exactly lo and hi at the ends).
  double Plane(int axis, int k) const { return planes_[axis][std::size_t(k)]; }

 private:
  VolumeBox box_;
  std::vector<double> planes_[3];
};

// Where the line crosses plane `plane` of axis 0, 1 or 2; or, with axis kEndAxis, one of
// the two points: plane 0 the first, plane 1 the second (parameter 0 or 1).
inline constexpr int kEndAxis = 3;
struct BoxCrossing {
  int axis;
  int plane;
  double alpha;  // rounded
  double error;  // a bound on |alpha - the exact parameter|
};

class BoxLine {
 public:
  // Every coordinate must be InExactRange; the grid outlives the line.
  BoxLine(const BoxGrid& grid, const Vec3d& from, const Vec3d& to);

  double s(int a) const { return s_[a]; }
  double t(int a) const { return t_[a]; }
  double d(int a) const { return d_[a]; }  // its sign is exact: 0 only when the points agree
  int n(int a) const { return grid_->box().n[a]; }
  const BoxGrid& grid() const { return *grid_; }

  BoxCrossing Cross(int axis, int plane) const {
    const double alpha = (grid_->Plane(axis, plane) - s_[axis]) * inverse_[axis];
    return {axis, plane, alpha, 8 * kBoxUnit * std::abs(alpha) + spread_[axis]};
  }
  static BoxCrossing End(int which) { return {kEndAxis, which, double(which), 0}; }

  // -1, 0, +1 as the exact parameter of a is below, at or above that of b. With
  // kBoundOnly, 0 also where the rounded parameters alone cannot tell.
  static constexpr bool kBoundOnly = true;
  int Compare(const BoxCrossing& a, const BoxCrossing& b, bool boundOnly = false) const {
    if (a.axis == b.axis && a.plane == b.plane) return 0;
    const double diff = a.alpha - b.alpha;
    const double bound = (a.error + b.error) * (1 + 4 * kBoxUnit);
    if (diff > bound) return 1;
    if (-diff > bound) return -1;
    return boundOnly ? 0 : CompareExactly(a, b);
  }

  // -1, 0, +1 as v, a coordinate along axis, lies below, on or above plane k.
  int SideOfPlane(int axis, int k, double v) const;

  // The length of the line from a to b (a before b), rounded once to the nearest float.
  float Length(const BoxCrossing& a, const BoxCrossing& b) const {
    const double estimate = (b.alpha - a.alpha) * length_;
    const double error =
        (a.error + b.error) * length_ * 1.01 + estimate * (10 * kBoxUnit) + 0x1p-1074;
    const float low = static_cast<float>(estimate - error);
    const float high = static_cast<float>(estimate + error);
    if (low == high) return low;
    return ExactLength(a, b);
  }

 private:
  [[gnu::noinline, gnu::cold]] int CompareExactly(const BoxCrossing& a, const BoxCrossing& b) const;
  [[gnu::noinline, gnu::cold]] float ExactLength(const BoxCrossing& a, const BoxCrossing& b) const;

  const BoxGrid* grid_;
  double s_[3], t_[3], d_[3], inverse_[3], spread_[3];
  double length_;
};

}  // namespace quorvex

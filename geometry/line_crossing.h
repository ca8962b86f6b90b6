// ExactLine: where the line through two float points crosses the planes of an N x N x N
// grid over the cube, and the order of those crossings along it, decided exactly; and
// SpanInCube, the stretch of the line inside the cube, with its two ends.
#pragma once

#include <cmath>
#include <cstdint>

#include "geometry/cube.h"
#include "geometry/vec3.h"

namespace quorvex {

inline constexpr double kUnit = 0x1p-53;  // the unit roundoff of double
// The crossing parameter a = (P - N f) / (N (g - f)) takes five roundings (the
// numerator, the difference, its product with N, the reciprocal, the product), so it lies
// within 5.01 u |a| of the computed value; 8 u leaves room for the checks' own roundings.
inline constexpr double kAlphaError = 8 * kUnit;

// Where the line F + a (G - F) crosses the plane v_axis = -100 + 200 plane / N.
struct Crossing {
  int axis;
  int plane;
  double alpha;  // rounded, within kAlphaError |alpha| of the exact value
};

class ExactLine {
 public:
  ExactLine(Vec3 F, Vec3 G, int N) : f_{F.x, F.y, F.z}, g_{G.x, G.y, G.z}, n_(N) {
    for (int a = 0; a < 3; ++a) {
      d_[a] = g_[a] - f_[a];
      // Never used along an axis the line does not move along.
      inverse_[a] = d_[a] != 0 ? 1 / (n_ * d_[a]) : 0;
    }
    length_ = std::sqrt(d_[0] * d_[0] + d_[1] * d_[1] + d_[2] * d_[2]);
    alphaToLength_ = kAlphaError * length_ * 1.01;
  }

  double f(int a) const { return f_[a]; }
  double g(int a) const { return g_[a]; }
  double d(int a) const { return d_[a]; }  // its sign is exact: g - f rounds to 0 only when g == f
  int N() const { return n_; }

  // The plane's value times N, an integer: exact in double.
  double ScaledPlane(int plane) const {
    return 2.0 * kCubeHalfSide * plane - double(kCubeHalfSide) * n_;
  }

  // The plane of the cube's surface through which the line enters, or leaves, the slab of
  // axis a (only for an axis it moves along): 0 is the -100 plane, N the +100 plane.
  int EntryPlane(int a) const { return d_[a] > 0 ? 0 : n_; }
  int ExitPlane(int a) const { return d_[a] > 0 ? n_ : 0; }

  Crossing Cross(int axis, int plane) const {
    // N f is exact (24 + 11 bits); the rest rounds as kAlphaError allows.
    const double num = ScaledPlane(plane) - n_ * f_[axis];
    return {axis, plane, num * inverse_[axis]};
  }

  // -1, 0, +1 as the exact parameter of a is below, at or above that of b. With
  // kBoundOnly, 0 also where the rounded parameters alone cannot tell.
  static constexpr bool kBoundOnly = true;
  int Compare(const Crossing& a, const Crossing& b, bool boundOnly = false) const {
    if (a.axis == b.axis && a.plane == b.plane) return 0;  // one crossing
    const double diff = a.alpha - b.alpha;
    const double bound = (std::abs(a.alpha) + std::abs(b.alpha)) * kAlphaError;
    if (diff > bound) return 1;
    if (-diff > bound) return -1;
    return boundOnly ? 0 : CompareExactly(a, b);
  }

  // The length of the line from a to b (a before b), rounded once to the nearest float.
  float Length(const Crossing& a, const Crossing& b) const {
    const double estimate = (b.alpha - a.alpha) * length_;
    // The parameters' errors carried through |G - F|, plus the roundings of the
    // difference, the square root and the product, with a margin for this sum's own.
    const double error = (std::abs(a.alpha) + std::abs(b.alpha)) * alphaToLength_ +
                         estimate * (8.08 * kUnit) + 0x1p-1074;
    const float low = static_cast<float>(estimate - error);
    const float high = static_cast<float>(estimate + error);
    if (low == high) return low;
    return ExactLength(a, b);
  }

 private:
  // Compare where the rounded parameters cannot tell: rare on ordinary lines, so kept
  // out of the callers' loops.
  [[gnu::noinline, gnu::cold]] int CompareExactly(const Crossing& a, const Crossing& b) const;
  [[gnu::noinline, gnu::cold]] float ExactLength(const Crossing& a, const Crossing& b) const;

  double f_[3], g_[3], d_[3], inverse_[3];
  double length_;
  double alphaToLength_;  // a parameter's error bound per unit of it, as a length
  int n_;
};

// How the line meets the cube. C is the half-open cube -100 <= x, y, z < 100 and the
// closed cube its closure, -100 <= x, y, z <= 100.
enum class LineInCube : std::uint8_t {
  NoLine,       // F == G: no direction, no line
  Misses,       // no point of the closed cube
  Touches,      // exactly one point of the closed cube
  InPlusPlane,  // a stretch of the closed cube's surface, all of it in a +100 face plane,
                // so no point of C
  RunsThrough,  // a positive length inside C
};

// The stretch of the line in the closed cube: from the last of the entries into the
// slabs of the axes it moves along, to the first of their exits. enter and exit are
// those crossings, for Touches, InPlusPlane and RunsThrough; enterAxes and exitAxes hold
// bit a for every axis a whose entry (exit) crossing is exactly there: more than one at
// an edge or a corner. A non-finite coordinate meets nothing.
struct CubeSpan {
  LineInCube kind;
  Crossing enter, exit;
  std::uint8_t enterAxes, exitAxes;
};

CubeSpan SpanInCube(const ExactLine& line);

}  // namespace quorvex

// RotateZYX and the degree conversions.
#include "geometry/vec3.h"

#include "geometry/rounding.h"

namespace quorvex {

namespace {

// The double nearest 1/180, the double nearest pi and the double nearest 1/pi,
// written out so that no compile-time division can pick a neighbouring value.
constexpr double kOneOver180 = 0.0055555555555555555556;
constexpr double kPi = 3.14159265358979323846;
constexpr double kOneOverPi = 0.31830988618379067154;

struct Pair {
  float u, v;
};

// One elementary step; both outputs come from the pair as it was before the step.
Pair Turn(float u, float v, CosSin a) {
  return {RoundToFloat(a.cos * u - a.sin * v), RoundToFloat(a.cos * v + a.sin * u)};
}

}  // namespace

Vec3 RotateZYX(Vec3 p, CosSin z, CosSin y, CosSin x) {
  const Pair xy = Turn(p.x, p.y, z);   // x1, y1
  const Pair xz = Turn(xy.u, p.z, y);  // x2, z2
  const Pair yz = Turn(xy.v, xz.v, x); // y3, z3
  return {xz.u, yz.u, yz.v};
}

float DegToRad(int degrees) { return RoundToFloat(degrees * kOneOver180 * kPi); }

double RadToDeg(float radians) { return radians * 180.0 * kOneOverPi; }

}  // namespace quorvex

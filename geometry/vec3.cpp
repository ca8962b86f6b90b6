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

}  // namespace

Vec3 RotateZYX(Vec3 p, CosSin z, CosSin y, CosSin x) {
  // Every value held in double is a float: the conversions back are exact.
  double px = p.x, py = p.y, pz = p.z;
  RotateZYXInPlace(px, py, pz, z, y, x);
  return {static_cast<float>(px), static_cast<float>(py), static_cast<float>(pz)};
}

float DegToRad(int degrees) { return RoundToFloat(degrees * kOneOver180 * kPi); }

double RadToDeg(float radians) { return radians * 180.0 * kOneOverPi; }

}  // namespace quorvex

// The degree conversions.
#include "geometry/degrees.h"

#include "geometry/rounding.h"

namespace quorvex {

namespace {

// The double nearest 1/180, the double nearest pi and the double nearest 1/pi,
// written out so that no compile-time division can pick a neighbouring value.
constexpr double kOneOver180 = 0.0055555555555555555556;
constexpr double kPi = 3.14159265358979323846;
constexpr double kOneOverPi = 0.31830988618379067154;

}  // namespace

float DegToRad(int degrees) { return RoundToFloat(degrees * kOneOver180 * kPi); }

double RadToDeg(float radians) { return radians * 180.0 * kOneOverPi; }

}  // namespace quorvex

// Vec3, the scene's point type; CosSin and the one rotation convention RotateZYX;
// the conversions between slider degrees and radians.
#pragma once

#include "geometry/double2.h"
#include "geometry/rounding.h"

namespace quorvex {

// A scene point. The cube's corners lie at +-100 on every axis; with a camera at rest
// +x points right, +z points down and +y away from the viewer.
struct Vec3 {
  float x, y, z;
};

// The cosine and sine of one angle, the form in which an angle enters RotateZYX.
struct CosSin {
  double cos, sin;
};

// Turns p by the Z angle in (x, y), then the Y angle in (x, z), then the X angle in
// (y, z); each step is u' = c*u - s*v, v' = c*v + s*u in double, each output rounded
// to float. All angles zero (cos 1, sin 0) return p unchanged, except that -0 may
// come back as +0.
Vec3 RotateZYX(Vec3 p, CosSin z, CosSin y, CosSin x);

// One step of RotateZYX on values held in double, or in the lanes of a Double2
// (double2.h): u' = c*u - s*v, v' = c*v + s*u, both from the pair as it was before the
// step and each rounded to float.
template <class T>
void TurnInPlace(T& u, T& v, CosSin a) {
  const T u1 = RoundToFloat(a.cos * u - a.sin * v);
  v = RoundToFloat(a.cos * v + a.sin * u);
  u = u1;
}

// RotateZYX on values held in double or in lanes: each lane comes out as RotateZYX
// would return it.
template <class T>
void RotateZYXInPlace(T& x, T& y, T& z, CosSin az, CosSin ay, CosSin ax) {
  TurnInPlace(x, y, az);
  TurnInPlace(x, z, ay);
  TurnInPlace(y, z, ax);
}

// degrees * (1/180) * pi in double, rounded once to float. Rounding the product in
// single precision instead changes 216 of the 361 slider positions.
float DegToRad(int degrees);

// radians * 180 * (1/pi) in double, not rounded: RadToDeg(DegToRad(d)) is d within
// a few millionths, so a caption rounded to whole degrees shows d again.
double RadToDeg(float radians);

}  // namespace quorvex

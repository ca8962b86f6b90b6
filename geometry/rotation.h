// The one rotation convention: CosSin, RotateZYX on a point, and the same turn on values
// held in double or in the lanes of a Double2.
#pragma once

#include "geometry/double2.h"
#include "geometry/rounding.h"
#include "geometry/vec3.h"

namespace quorvex {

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

}  // namespace quorvex

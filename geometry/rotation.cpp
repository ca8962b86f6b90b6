// RotateZYX on a point.
#include "geometry/rotation.h"

namespace quorvex {

Vec3 RotateZYX(Vec3 p, CosSin z, CosSin y, CosSin x) {
  // Every value held in double is a float: the conversions back are exact.
  double px = p.x, py = p.y, pz = p.z;
  RotateZYXInPlace(px, py, pz, z, y, x);
  return {static_cast<float>(px), static_cast<float>(py), static_cast<float>(pz)};
}

}  // namespace quorvex

// IntersectLineBox in its plain form: one face after the other, one candidate at a time,
// exactly as the method reads. The library's version works out some candidates side by
// side; the tests and the fuzzer hold its count and hits to this one.
#pragma once

#include <cmath>
#include <initializer_list>

#include "geometry/box_intersection.h"
#include "geometry/rounding.h"

namespace quorvex::plain {

inline constexpr float kHalfSide = 100.0f;
inline constexpr float kSentinel = 1e30f;

// Written as an acceptance test so that a NaN coordinate is rejected.
inline bool InRange(float v) { return v >= -kHalfSide && v < kHalfSide; }

// Stands in for numerator / 0: a large finite value with the numerator's sign, or 0.
inline float Sentinel(double numerator) {
  if (numerator > 0) return kSentinel;
  if (numerator < 0) return -kSentinel;
  return 0.0f;
}

// The sign of v as a factor: +1 for zero and above, -1 below (zero counts as positive
// here, unlike in Sentinel).
inline double Sigma(double v) { return v >= 0 ? 1.0 : -1.0; }

inline double Hypot2(double a, double b) { return std::sqrt(a * a + b * b); }

inline bool IsFinite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline BoxHits IntersectLineBox(Vec3 F, Vec3 G) {
  BoxHits result{0, {{0, 0, 0}, {0, 0, 0}}};
  if (!IsFinite(F) || !IsFinite(G)) return result;

  const double dx = double(G.x) - F.x;
  const double dy = double(G.y) - F.y;
  const double dz = double(G.z) - F.z;

  const float slopeYX = G.x != F.x ? RoundToFloat(dy / dx) : Sentinel(dy);
  const float distXY = RoundToFloat(Hypot2(dx, dy));
  const float slopeZXY = distXY != 0 ? RoundToFloat(dz / distXY) : Sentinel(dz);
  const float distXZ = RoundToFloat(Hypot2(dx, dz));
  const float slopeYXZ = distXZ != 0 ? RoundToFloat(dy / distXZ) : Sentinel(dy);
  const float slopeZX = G.x != F.x ? RoundToFloat(dz / dx) : Sentinel(dz);

  int& count = result.count;

  // Faces x = -100 and x = +100: y from slopeYX, z from the distance in the xy-plane.
  for (const float face : {-kHalfSide, kHalfSide}) {
    Vec3& h = result.hits[count];
    h.x = face;
    h.y = RoundToFloat((double(face) - F.x) * slopeYX + F.y);
    if (!InRange(h.y)) continue;
    const double r = Hypot2(double(h.x) - F.x, double(h.y) - F.y);
    const double s = Sigma(double(h.x) - F.x) * Sigma(dx);
    h.z = RoundToFloat(r * s * slopeZXY + F.z);
    if (InRange(h.z)) ++count;
  }

  // Faces y = -100 and y = +100: x through slopeYX, z from the distance in the xy-plane.
  if (slopeYX != 0) {
    for (const float face : {-kHalfSide, kHalfSide}) {
      if (count == 2) break;
      Vec3& h = result.hits[count];
      h.y = face;
      h.x = RoundToFloat((double(face) - F.y) / slopeYX + F.x);
      if (!InRange(h.x)) continue;
      const double r = Hypot2(double(h.x) - F.x, double(h.y) - F.y);
      const double s = Sigma(double(h.y) - F.y) * Sigma(dy);
      h.z = RoundToFloat(r * s * slopeZXY + F.z);
      if (InRange(h.z)) ++count;
    }
  }

  // Faces z = -100 and z = +100: x through slopeZX, y from the distance in the xz-plane.
  if (slopeZX != 0) {
    for (const float face : {-kHalfSide, kHalfSide}) {
      if (count == 2) break;
      Vec3& h = result.hits[count];
      h.z = face;
      h.x = RoundToFloat((double(face) - F.z) / slopeZX + F.x);
      if (!InRange(h.x)) continue;
      const double r = Hypot2(double(h.x) - F.x, double(h.z) - F.z);
      const double s = Sigma(double(h.z) - F.z) * Sigma(dz);
      h.y = RoundToFloat(r * s * slopeYXZ + F.y);
      if (InRange(h.y)) ++count;
    }
  }
  return result;
}


}  // namespace quorvex::plain

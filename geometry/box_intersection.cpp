// IntersectLineBox by the slope method.
//
// A redraw calls this for every ray, so the face loops are unrolled and the two x faces,
// which every line tries, are worked out side by side in the lanes of a Double2. Each
// step is still the plain method's step, and so is every result, work space included.
#include "geometry/box_intersection.h"

#include <cmath>
#include <initializer_list>
#include <type_traits>

#include "geometry/cube.h"
#include "geometry/double2.h"
#include "geometry/rounding.h"

namespace quorvex {

namespace {

constexpr float kSentinel = 1e30f;

// Stands in for numerator / 0: a large finite value with the numerator's sign, or 0.
float Sentinel(double numerator) {
  if (numerator > 0) return kSentinel;
  if (numerator < 0) return -kSentinel;
  return 0.0f;
}

// The sign of v as a factor: +1 for zero and above, -1 below (zero counts as positive
// here, unlike in Sentinel).
double Sigma(double v) { return v >= 0 ? 1.0 : -1.0; }

double Hypot2(double a, double b) { return std::sqrt(a * a + b * b); }

// x - x is 0 for every finite x and NaN for an infinity or NaN, and a sum with a NaN in
// it is NaN: one comparison tests all six coordinates.
bool AllFinite(Vec3 a, Vec3 b) {
  const float zero =
      (a.x - a.x) + (a.y - a.y) + (a.z - a.z) + (b.x - b.x) + (b.y - b.y) + (b.z - b.z);
  return zero == 0;
}

// What the method's entry points watch: nothing, the faces of the hits, or every step.
struct NoWatch {};

// The method itself, expanded into every entry point: in IntersectLineBoxes' loop the
// work that depends on F alone then moves out of the loop. With kFaces, each acceptance
// also notes its face in faces; with a watcher, every step is told to it. Without them,
// the code is the same as if neither existed, so a redraw that records nothing pays
// nothing for them.
template <bool kFaces, class Watch = NoWatch>
[[gnu::always_inline]] inline BoxHits Intersect(Vec3 F, Vec3 G, BoxFaces* faces,
                                                Watch* watch = nullptr) {
  constexpr bool kWatch = !std::is_same_v<Watch, NoWatch>;
  BoxHits result{0, {{0, 0, 0}, {0, 0, 0}}};
  if (!AllFinite(F, G)) return result;

  const double dx = double(G.x) - F.x;
  const double dy = double(G.y) - F.y;
  const double dz = double(G.z) - F.z;

  // The slopes come in pairs with the same kind of divisor, worked out in lanes where
  // neither divisor is zero: slopeYX and slopeZX over dx, then slopeZXY and slopeYXZ
  // over the distances in the xy- and xz-planes.
  const Double2 dyz = {dy, dz};
  double slopeYX, slopeZX;
  if (G.x != F.x) {
    const Double2 q = RoundToFloat(dyz / dx);
    slopeYX = q[0], slopeZX = q[1];
  } else {
    slopeYX = Sentinel(dy), slopeZX = Sentinel(dz);
  }
  const Double2 dist = RoundToFloat(Sqrt(dx * dx + dyz * dyz));  // distXY, distXZ
  double slopeZXY, slopeYXZ;
  if (dist[0] != 0 && dist[1] != 0) {
    const Double2 q = RoundToFloat(Double2{dz, dy} / dist);
    slopeZXY = q[0], slopeYXZ = q[1];
  } else {
    slopeZXY = dist[0] != 0 ? RoundToFloat(dz / dist[0]) : Sentinel(dz);
    slopeYXZ = dist[1] != 0 ? RoundToFloat(dy / dist[1]) : Sentinel(dy);
  }

  if constexpr (kWatch) watch->Slopes({float(slopeYX), float(slopeZX), float(slopeZXY), float(slopeYXZ)});

  // Kept in a local until the end: a count in the result would be reloaded after every
  // store to a hit.
  int count = 0;

  // Faces x = -100 and x = +100: y from slopeYX, z from the distance in the xy-plane.
  // Both are always tried, so their candidates are worked out side by side in lanes; a z
  // is worked out even where its y is already out of range, and then not used.
  {
    const Double2 along = Double2{-kCubeHalfSide, kCubeHalfSide} - F.x;
    const Double2 y = RoundToFloat(along * slopeYX + F.y);
    const Double2 r = Sqrt(along * along + (y - F.y) * (y - F.y));
    const Double2 sigma = Select(along >= 0.0, Splat(1.0), Splat(-1.0)) * Sigma(dx);
    const Double2 z = RoundToFloat(r * sigma * slopeZXY + F.z);
    for (int k = 0; k < 2; ++k) {
      Vec3& h = result.hits[count];
      h.x = k == 0 ? -kCubeHalfSide : kCubeHalfSide;
      h.y = float(y[k]);
      if (!InCubeRange(h.y)) {
        if constexpr (kWatch) watch->Rejected(k == 0 ? Face::XMinus : Face::XPlus, h, 2);
        continue;
      }
      h.z = float(z[k]);
      if (!InCubeRange(h.z)) {
        if constexpr (kWatch) watch->Rejected(k == 0 ? Face::XMinus : Face::XPlus, h, 3);
        continue;
      }
      if constexpr (kFaces) faces->face[count] = k == 0 ? Face::XMinus : Face::XPlus;
      if constexpr (kWatch) watch->Accepted(k == 0 ? Face::XMinus : Face::XPlus, h, count);
      ++count;
    }
  }

  // Faces y = -100 and y = +100: x through slopeYX, z from the distance in the xy-plane.
  if (slopeYX != 0) {
#pragma GCC unroll 2
    for (const float face : {-kCubeHalfSide, kCubeHalfSide}) {
      if (count == 2) {
        if constexpr (kWatch) {
          watch->Skipped(face < 0 ? Face::YMinus : Face::YPlus, FaceSkip::TwoHits);
          continue;
        }
        break;
      }
      Vec3& h = result.hits[count];
      h.y = face;
      h.x = RoundToFloat((double(face) - F.y) / slopeYX + F.x);
      if (!InCubeRange(h.x)) {
        if constexpr (kWatch) watch->Rejected(face < 0 ? Face::YMinus : Face::YPlus, h, 2);
        continue;
      }
      const double r = Hypot2(double(h.x) - F.x, double(h.y) - F.y);
      const double s = Sigma(double(h.y) - F.y) * Sigma(dy);
      h.z = RoundToFloat(r * s * slopeZXY + F.z);
      if (!InCubeRange(h.z)) {
        if constexpr (kWatch) watch->Rejected(face < 0 ? Face::YMinus : Face::YPlus, h, 3);
        continue;
      }
      if constexpr (kFaces) faces->face[count] = face < 0 ? Face::YMinus : Face::YPlus;
      if constexpr (kWatch) watch->Accepted(face < 0 ? Face::YMinus : Face::YPlus, h, count);
      ++count;
    }
  } else if constexpr (kWatch) {
    watch->Skipped(Face::YMinus, FaceSkip::SlopeZero);
    watch->Skipped(Face::YPlus, FaceSkip::SlopeZero);
  }

  // Faces z = -100 and z = +100: x through slopeZX, y from the distance in the xz-plane.
  if (slopeZX != 0) {
#pragma GCC unroll 2
    for (const float face : {-kCubeHalfSide, kCubeHalfSide}) {
      if (count == 2) {
        if constexpr (kWatch) {
          watch->Skipped(face < 0 ? Face::ZMinus : Face::ZPlus, FaceSkip::TwoHits);
          continue;
        }
        break;
      }
      Vec3& h = result.hits[count];
      h.z = face;
      h.x = RoundToFloat((double(face) - F.z) / slopeZX + F.x);
      if (!InCubeRange(h.x)) {
        if constexpr (kWatch) watch->Rejected(face < 0 ? Face::ZMinus : Face::ZPlus, h, 2);
        continue;
      }
      const double r = Hypot2(double(h.x) - F.x, double(h.z) - F.z);
      const double s = Sigma(double(h.z) - F.z) * Sigma(dz);
      h.y = RoundToFloat(r * s * slopeYXZ + F.y);
      if (!InCubeRange(h.y)) {
        if constexpr (kWatch) watch->Rejected(face < 0 ? Face::ZMinus : Face::ZPlus, h, 3);
        continue;
      }
      if constexpr (kFaces) faces->face[count] = face < 0 ? Face::ZMinus : Face::ZPlus;
      if constexpr (kWatch) watch->Accepted(face < 0 ? Face::ZMinus : Face::ZPlus, h, count);
      ++count;
    }
  } else if constexpr (kWatch) {
    watch->Skipped(Face::ZMinus, FaceSkip::SlopeZero);
    watch->Skipped(Face::ZPlus, FaceSkip::SlopeZero);
  }
  result.count = count;
  return result;
}

}  // namespace

BoxHits IntersectLineBox(Vec3 F, Vec3 G) { return Intersect<false>(F, G, nullptr); }

void IntersectLineBoxes(Vec3 F, const Vec3* G, int n, BoxHits* out) {
  for (int k = 0; k < n; ++k) out[k] = Intersect<false>(F, G[k], nullptr);
}

BoxHitsOnFaces IntersectLineBoxOnFaces(Vec3 F, Vec3 G) {
  BoxHitsOnFaces result{};
  result.hits = Intersect<true>(F, G, &result.faces);
  return result;
}

void IntersectLineBoxes(Vec3 F, const Vec3* G, int n, BoxHits* out, BoxFaces* faces) {
  for (int k = 0; k < n; ++k) out[k] = Intersect<true>(F, G[k], &faces[k]);
}

BoxHitsOnFaces IntersectLineBoxWatched(Vec3 F, Vec3 G, IntersectionWatcher& watcher) {
  BoxHitsOnFaces result{};
  result.hits = Intersect<true>(F, G, &result.faces, &watcher);
  return result;
}

}  // namespace quorvex

// IntersectLineBox: the slope method, and a filter that sends the few lines the method
// may get wrong to the exact check (chord_mend.h).
//
// A redraw calls this for every ray, so the face loops are unrolled and the two x faces,
// which every line tries, are worked out side by side in the lanes of a Double2. Each
// step is still the plain method's step, and so is every result, work space included.
#include "geometry/box_intersection.h"

#include <cmath>
#include <initializer_list>
#include <type_traits>

#include "geometry/chord_mend.h"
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

constexpr double kFloatUnit = 0x1p-24;  // the unit roundoff of float
constexpr double kDoubleUnit = 0x1p-53;
// Below every rounding error the bounds below leave out: those of subnormal results.
constexpr double kTinyError = 0x1p-120;

// A slope the error bounds hold for: worked out by a division and rounded to a normal
// float, or exactly 0 because its numerator is. A sentinel, a slope rounded to a
// subnormal or to 0, or one that overflowed, is not.
bool PlainSlope(double slope, double numerator) {
  if (slope == 0) return numerator == 0;
  return std::abs(slope) >= 0x1p-126 && std::abs(slope) < 0x1p127;
}

// Whether the line may come near the closed cube: it passes within its circumscribed
// sphere, of radius 100 sqrt(3), or too close to it for the rounded distance to tell.
// The squared distance from the origin is |F x d|^2 / |d|^2; each product and sum below
// rounds with a relative error of a few kDoubleUnit of the magnitudes involved, all of
// them below P = |F|_1 |d|_1 for the cross product, which the margin covers many times.
bool NearCube(Vec3 F, double dx, double dy, double dz) {
  const double cx = F.y * dz - F.z * dy, cy = F.z * dx - F.x * dz, cz = F.x * dy - F.y * dx;
  const double cross2 = cx * cx + cy * cy + cz * cz;
  const double d2 = dx * dx + dy * dy + dz * dz;
  const double P = (std::abs(double(F.x)) + std::abs(double(F.y)) + std::abs(double(F.z))) *
                   (std::abs(dx) + std::abs(dy) + std::abs(dz));
  const double r2 = 3.0 * kCubeHalfSide * kCubeHalfSide;
  return cross2 <= r2 * d2 * (1 + 0x1p-40) + 64 * kDoubleUnit * P * P;
}

double Along(Vec3 p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }

// Whether the method's result may be wrong, and the line must go to the exact check.
//
// Two hits are right when each is the crossing of its face's plane, not lying in it,
// at a point strictly inside the face (off its edges): a line that crosses the open
// square of a face enters the cube's inside, meets its surface in exactly two points,
// and two different faces' open squares give two different points, so the hits are
// the ends of the line's stretch in the cube, one at each. The method computes each
// free coordinate v with a bounded error e: the second from a slope rounded once,
//   e_b <= 4 u (|v - F.v| + |v| + |F.v|),
// the third from r, which inherits e_b, times a slope rounded twice, plus F.v,
//   e_c <= 1.25 |slope| (e_b + 2^-50 r) + 6 u (|v - F.v| + |v| + |F.v|),
// with u the float unit roundoff and margins of about two over the roundings counted.
// Where |v| + e stays below 100 on both coordinates of both hits, nothing can be
// wrong. Anything else is sent on: one hit, a hit near an edge, slopes the bounds do not
// hold for, and no hit from a line that passes near the cube.
bool Suspect(Vec3 F, double dx, double dy, double dz, double slopeYX, double slopeZX,
             double slopeZXY, double slopeYXZ, const BoxHits& hits, const BoxFaces& faces) {
  if (hits.count == 0) return NearCube(F, dx, dy, dz);
  if (hits.count == 1) return true;
  if (dx == 0 || !PlainSlope(slopeYX, dy) || !PlainSlope(slopeZX, dz) ||
      !PlainSlope(slopeZXY, dz) || !PlainSlope(slopeYXZ, dy)) {
    return true;
  }
  for (int k = 0; k < 2; ++k) {
    const int own = static_cast<int>(faces.face[k]) / 2;
    const int b = own == 0 ? 1 : 0, c = own == 2 ? 1 : 2;
    const double slope = own == 2 ? slopeYXZ : slopeZXY;
    const Vec3 h = hits.hits[k];
    const double hb = Along(h, b), fb = Along(F, b), hc = Along(h, c), fc = Along(F, c);
    const double eb = 4 * kFloatUnit * (std::abs(hb - fb) + std::abs(hb) + std::abs(fb)) + kTinyError;
    const double r = std::abs(Along(h, own) - Along(F, own)) + std::abs(hb - fb);
    const double ec = 1.25 * std::abs(slope) * (eb + 0x1p-50 * r) +
                      6 * kFloatUnit * (std::abs(hc - fc) + std::abs(hc) + std::abs(fc)) + kTinyError;
    if (std::abs(hb) + eb >= kCubeHalfSide || std::abs(hc) + ec >= kCubeHalfSide) return true;
  }
  return false;
}

// The method itself, expanded into every entry point: in IntersectLineBoxes' loop the
// work that depends on F alone then moves out of the loop. With kFaces, each acceptance
// also notes its face in faces; with a watcher, every step is told to it; with suspect,
// the result is also judged by Suspect. Without them, the code is the same as if none
// existed, so a caller that asks for nothing pays nothing for them.
template <bool kFaces, class Watch = NoWatch>
[[gnu::always_inline]] inline BoxHits Intersect(Vec3 F, Vec3 G, BoxFaces* faces,
                                                Watch* watch = nullptr,
                                                bool* suspect = nullptr) {
  constexpr bool kWatch = !std::is_same_v<Watch, NoWatch>;
  BoxHits result{0, {{0, 0, 0}, {0, 0, 0}}};
  if (suspect) *suspect = false;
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
  if (suspect) *suspect = Suspect(F, dx, dy, dz, slopeYX, slopeZX, slopeZXY, slopeYXZ, result, *faces);
  return result;
}

// The method, then the exact check where Suspect sends the line to it.
[[gnu::always_inline]] inline BoxHitsOnFaces Mended(Vec3 F, Vec3 G) {
  BoxHitsOnFaces result;
  bool suspect;
  result.hits = Intersect<true>(F, G, &result.faces, static_cast<NoWatch*>(nullptr), &suspect);
  if (suspect) [[unlikely]] result = CheckChord(F, G, result).hits;
  return result;
}

}  // namespace

BoxHits IntersectLineBox(Vec3 F, Vec3 G) { return Mended(F, G).hits; }

void IntersectLineBoxes(Vec3 F, const Vec3* G, int n, BoxHits* out) {
  for (int k = 0; k < n; ++k) out[k] = Mended(F, G[k]).hits;
}

BoxHitsOnFaces IntersectLineBoxOnFaces(Vec3 F, Vec3 G) { return Mended(F, G); }

void IntersectLineBoxes(Vec3 F, const Vec3* G, int n, BoxHits* out, BoxFaces* faces) {
  for (int k = 0; k < n; ++k) {
    const BoxHitsOnFaces r = Mended(F, G[k]);
    out[k] = r.hits;
    faces[k] = r.faces;
  }
}

BoxHitsOnFaces SlopeMethod(Vec3 F, Vec3 G) {
  BoxHitsOnFaces result{};
  result.hits = Intersect<true>(F, G, &result.faces);
  return result;
}

BoxHitsOnFaces IntersectLineBoxWatched(Vec3 F, Vec3 G, IntersectionWatcher& watcher) {
  BoxHitsOnFaces result{};
  result.hits = Intersect<true>(F, G, &result.faces, &watcher);
  return result;
}

Vec3 FaceCandidate(Vec3 F, Vec3 G, Face face) {
  const double dx = double(G.x) - F.x, dy = double(G.y) - F.y, dz = double(G.z) - F.z;
  const double slopeYX = G.x != F.x ? RoundToFloat(dy / dx) : Sentinel(dy);
  const double slopeZX = G.x != F.x ? RoundToFloat(dz / dx) : Sentinel(dz);
  const double distXY = RoundToFloat(Hypot2(dx, dy)), distXZ = RoundToFloat(Hypot2(dx, dz));
  const double slopeZXY = distXY != 0 ? RoundToFloat(dz / distXY) : Sentinel(dz);
  const double slopeYXZ = distXZ != 0 ? RoundToFloat(dy / distXZ) : Sentinel(dy);
  const float value = static_cast<int>(face) % 2 == 0 ? -kCubeHalfSide : kCubeHalfSide;
  Vec3 h{};
  switch (face) {
    case Face::XMinus:
    case Face::XPlus: {
      h.x = value;
      h.y = RoundToFloat((double(value) - F.x) * slopeYX + F.y);
      const double r = Hypot2(double(h.x) - F.x, double(h.y) - F.y);
      h.z = RoundToFloat(r * (Sigma(double(h.x) - F.x) * Sigma(dx)) * slopeZXY + F.z);
      break;
    }
    case Face::YMinus:
    case Face::YPlus: {
      h.y = value;
      h.x = RoundToFloat((double(value) - F.y) / slopeYX + F.x);
      const double r = Hypot2(double(h.x) - F.x, double(h.y) - F.y);
      h.z = RoundToFloat(r * (Sigma(double(h.y) - F.y) * Sigma(dy)) * slopeZXY + F.z);
      break;
    }
    default: {
      h.z = value;
      h.x = RoundToFloat((double(value) - F.z) / slopeZX + F.x);
      const double r = Hypot2(double(h.x) - F.x, double(h.z) - F.z);
      h.y = RoundToFloat(r * (Sigma(double(h.z) - F.z) * Sigma(dz)) * slopeYXZ + F.y);
      break;
    }
  }
  return h;
}

}  // namespace quorvex

// IntersectLineBox: the slope method, and a filter that sends the few lines the method
// may get wrong to the exact check (chord_mend.h).
//
// A redraw calls this for every ray, so the face loops are unrolled and the two x faces,
// which every line tries, are worked out side by side in the lanes of a Double2. Each
// step is still the plain method's step, and so is every result, work space included.
#include "geometry/box_intersection.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// The line's differences and the four slopes with the distances they divide by, as the
// method works them out and stores them. The slopes come in pairs with the same kind of
// divisor, worked out in lanes where neither divisor is zero: slopeYX and slopeZX over
// dx, then slopeZXY and slopeYXZ over the distances in the xy- and xz-planes.
struct LineSlopes {
  double dx, dy, dz;
  double slopeYX, slopeZX;
  Double2 dist;  // distXY, distXZ
  double slopeZXY, slopeYXZ;
  Double2 thirds;  // slopeZXY and slopeYXZ in lanes
};

[[gnu::always_inline]] inline LineSlopes SlopesOf(Vec3 F, Vec3 G) {
  LineSlopes s;
  s.dx = double(G.x) - F.x;
  s.dy = double(G.y) - F.y;
  s.dz = double(G.z) - F.z;
  const Double2 dyz = {s.dy, s.dz};
  if (G.x != F.x) {
    const Double2 q = RoundToFloat(dyz / s.dx);
    s.slopeYX = q[0], s.slopeZX = q[1];
  } else {
    s.slopeYX = Sentinel(s.dy), s.slopeZX = Sentinel(s.dz);
  }
  s.dist = RoundToFloat(Sqrt(s.dx * s.dx + dyz * dyz));
  if (s.dist[0] != 0 && s.dist[1] != 0) {
    s.thirds = RoundToFloat(Double2{s.dz, s.dy} / s.dist);
    s.slopeZXY = s.thirds[0], s.slopeYXZ = s.thirds[1];
  } else {
    s.slopeZXY = s.dist[0] != 0 ? RoundToFloat(s.dz / s.dist[0]) : Sentinel(s.dz);
    s.slopeYXZ = s.dist[1] != 0 ? RoundToFloat(s.dy / s.dist[1]) : Sentinel(s.dy);
    s.thirds = Double2{s.slopeZXY, s.slopeYXZ};
  }
  return s;
}

// Each lane's size: its sign bit cleared.
inline Double2 Abs(Double2 v) {
  const Mask2 magnitude = {0x7fffffffffffffff, 0x7fffffffffffffff};
  return Double2(Mask2(v) & magnitude);
}

constexpr double kFloatUnit = 0x1p-24;  // the unit roundoff of float
// Below every rounding error the bounds below leave out: those of subnormal results.
constexpr double kTinyError = 0x1p-120;

// Whether the line surely misses the closed cube. The line F + t d and the cube are
// apart exactly when one of the axes d x e_i separates them: the line projects onto it
// at the single value c_i of c = F x d, the cube onto |v| <= 100 (|d_j| + |d_k|). Each
// c_i is two products and a difference, rounded with a relative error of a few
// double unit roundoffs (2^-53) of |F|_1 |d|_1, which the margin covers many times over.
bool SurelyMisses(Vec3 F, double dx, double dy, double dz) {
  const double fx = F.x, fy = F.y, fz = F.z;
  const double ax = std::abs(dx), ay = std::abs(dy), az = std::abs(dz);
  const double margin =
      0x1p-46 * (std::abs(fx) + std::abs(fy) + std::abs(fz) + kCubeHalfSide) * (ax + ay + az);
  return std::abs(fy * dz - fz * dy) > kCubeHalfSide * (ay + az) + margin ||
         std::abs(fz * dx - fx * dz) > kCubeHalfSide * (az + ax) + margin ||
         std::abs(fx * dy - fy * dx) > kCubeHalfSide * (ax + ay) + margin;
}

// Whether no more than two of the six coordinates of the two hits lie at |v| >= inside,
// counted in two overlapping loads of four, x0 y0 z0 x1 and z0 x1 y1 z1, the second
// comparing its first two against infinity, which no hit reaches, then summed across the
// lanes (-1 where at the border). With inside below 100, the two are each hit's own face
// coordinate, +-100.
[[gnu::always_inline]] inline bool OnlyFacesAtTheBorder(const BoxHits& hits, float inside) {
  using Float4 = float __attribute__((vector_size(16)));
  using Int4 = int __attribute__((vector_size(16)));
  Float4 first, second;
  std::memcpy(&first, &hits.hits[0].x, sizeof first);
  std::memcpy(&second, &hits.hits[0].z, sizeof second);
  const Int4 magnitude = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
  const Float4 limit = {inside, inside, inside, inside};
  const Float4 secondLimit = {INFINITY, INFINITY, inside, inside};
  const Int4 at = (Float4(Int4(first) & magnitude) >= limit) +
                  (Float4(Int4(second) & magnitude) >= secondLimit);
  return at[0] + at[1] + at[2] + at[3] >= -2;
}

// Below which size every free coordinate of two hits must lie for them to be right, for
// slope the larger size of the two slopes the third coordinates use and K = 200 +
// 2 max|F| (Suspect says why): 100 - E, with
//   E = (1.25 (4 u + 2^-50) slope + 6 u + 2^-120) K (1 + u) + 2^-120,
// brought down by 4 u, so that rounding it to the nearest float stays below 100 - E.
// Never below -1: a bound past the cube sends every line on, and stays a float. Every
// step is monotone, so a larger slope or K never gives a larger bound.
constexpr float InsideBound(double slope, float K) {
  const double E = (slope * (1.25 * (4 * kFloatUnit + 0x1p-50)) + (6 * kFloatUnit + 0x1p-120)) *
                       (double(K) * (1 + kFloatUnit)) +
                   kTinyError;
  return static_cast<float>(std::max((kCubeHalfSide - E) * (1 - 4 * kFloatUnit), -1.0));
}

// The common case, settled right after the method without working out the line's own
// bound: a focal point within kUsualReach on every axis, a line not parallel to the x
// faces, normal finite distances in the xy- and xz-planes, and the slopes z/xy and y/xz
// of at most kUsualSlope in size (UsualLine). There, InsideBound is at least
// kUsualInside, as it is monotone, about 0.02 inside the faces: two hits with every free
// coordinate below it are right (Suspect says why). The reach covers every focal point
// the sliders can set.
constexpr float kUsualReach = 2048;
constexpr double kUsualSlope = 16;
constexpr float kUsualInside = InsideBound(kUsualSlope, 2 * kCubeHalfSide + 2 * kUsualReach);
static_assert(kUsualInside > 99.9f && kUsualInside < kCubeHalfSide);

[[gnu::always_inline]] inline bool UsualLine(Vec3 F, Vec3 G, const LineSlopes& s) {
  const float reach = std::max({std::abs(F.x), std::abs(F.y), std::abs(F.z)});
  constexpr Double2 kNormal = {0x1p-126, 0x1p-126}, kFinite = {0x1p128, 0x1p128};
  constexpr Double2 kSlope = {kUsualSlope, kUsualSlope};
  const int usual =
      LaneBits(s.dist >= kNormal) & LaneBits(s.dist < kFinite) & LaneBits(Abs(s.thirds) <= kSlope);
  return usual == 3 && G.x != F.x && reach <= kUsualReach;
}

// Whether a line of the common case with no hit surely misses the cube, told by the
// method's candidates on the x faces, y and z: at x = -100 and x = +100 both above +100
// or both below -100 in y, or in z. The line's y and z are affine in x, so they stay
// there all the way between the two faces. Each candidate is rounded from its exact value
// by at most
//   e_y <= 2.1 u |y| + 1.1 u |F.y| + 2^-120,
//   e_z <= |z/xy| e_y + 3.3 u |z| + 2.3 u |F.z| + 2^-43 |y| + 2^-30
//       <= 34 u (|y| + |z|) + 20 u kUsualReach + 2^-30
// (u the float unit roundoff): y from a slope y/x rounded once to float and an
// along-distance, product and sum rounded in double; z from the distance r within the
// xy-plane, which inherits e_y and rounds in double (2^-30 covers those roundings times
// |z/xy| <= 16, with r below 4200 + |y|), times the slope z/xy, which rounds twice to
// float. kMissMargin (|y| + |z| + kUsualReach) is 128 u (|y| + |z|) + 2^-6 and covers
// both about twice over, and the comparisons' own rounding besides, however large the
// candidates are; an infinite or NaN candidate fails every comparison, and the line goes
// on. A line that misses the closed cube keeps the method's result in the exact check.
constexpr double kMissMargin = 0x1p-17;

[[gnu::always_inline]] inline bool MissesBesideXFaces(Double2 y, Double2 z) {
  const Double2 margin = kMissMargin * (Abs(y) + Abs(z) + kUsualReach);
  const Double2 limit = Splat(kCubeHalfSide);
  return LaneBits(y - margin > limit) == 3 || LaneBits(y + margin < -limit) == 3 ||
         LaneBits(z - margin > limit) == 3 || LaneBits(z + margin < -limit) == 3;
}

// Whether the method's result may be wrong, and the line must go to the exact check.
//
// Two hits are right when each is the crossing of its face's plane, not lying in it,
// at a point strictly inside the face (off its edges): a line that crosses the open
// square of a face enters the cube's inside, meets its surface in exactly two points,
// and two different faces' open squares give two different points, so the hits are
// the ends of the line's stretch in the cube, one at each. The method computes each
// free coordinate v with a bounded error: the second from a slope rounded once,
//   e_b <= 4 u (|v - F.v| + |v| + |F.v|) <= 4 u K,   K = 200 + 2 max|F|,
// the third from r <= K, which inherits e_b, times a slope s rounded twice, plus F.v,
//   e_c <= 1.25 |s| (e_b + 2^-50 r) + 6 u (|v - F.v| + |v| + |F.v|)
//       <= |s| 1.25 (4 u + 2^-50) K + 6 u K,
// with u the float unit roundoff and margins of about two over the roundings counted.
// These hold where the method's stored floats are normal and finite, with these
// exceptions, each bounded or sent on:
// - a slope multiplied by (y/x, z/x for the x faces; z/xy, y/xz) that is subnormal or
//   rounded to 0 errs by less than 2^-126 in absolute terms, and one divided by (y/x,
//   z/x for the y and z faces) that overflowed gives the quotient 0 where the true one is
//   below 2^-128 K: either moves a coordinate by less than 2^-120 K, which E adds;
// - a subnormal slope divided by puts a hit on the face only from F on its plane, where
//   the quotient is exactly 0, or from |F| above 2^108, where 6 u K alone exceeds the
//   cube;
// - the distances in the xy- and xz-planes that z/xy and y/xz divide by must be normal,
//   finite floats: rounded to a subnormal float they lose most of their digits, rounded
//   past the largest float they make the slope 0, and such lines go on.
// So E (InsideBound) bounds every free coordinate of both hits, with |s| the larger of
// the two slopes the third coordinates use. A hit's own face coordinate is exactly +-100;
// where the other two stay below 100 - E in size, on both hits, nothing can be wrong.
// Anything else is sent on: one hit, a hit near an edge, a line parallel to the x faces
// (whose hits on them are no crossings), and no hit from a line that may meet the cube.
// Only the lines the common case leaves come here; their slopes are worked out again,
// bit for bit as the method worked them out.
bool Suspect(Vec3 F, Vec3 G, const BoxHits& hits) {
  const LineSlopes s = SlopesOf(F, G);
  if (hits.count != 2) {
    return hits.count == 1 || !SurelyMisses(F, s.dx, s.dy, s.dz);
  }
  const float K = 2 * kCubeHalfSide + 2 * std::max({std::abs(F.x), std::abs(F.y), std::abs(F.z)});
  const double slope = std::max(std::abs(s.slopeZXY), std::abs(s.slopeYXZ));
  return !OnlyFacesAtTheBorder(hits, InsideBound(slope, K)) || s.dx == 0 ||
         !(std::min(s.dist[0], s.dist[1]) >= 0x1p-126) ||
         !(std::max(s.dist[0], s.dist[1]) < INFINITY);
}

// The lines the common case leaves: the exact check, where Suspect sends them to it,
// into out and faces. Out of the method's code, which then calls nothing and keeps no
// value for later in every line.
[[gnu::noinline, gnu::cold]] void Settle(Vec3 F, Vec3 G, BoxHits& out, BoxFaces& faces) {
  if (!Suspect(F, G, out)) return;
  const ChordCheck check = CheckChord(F, G, {out, faces});
  out = check.hits.hits;
  faces = check.hits.faces;
}

// The method itself, expanded into every entry point: in IntersectLineBoxes' loop the
// work that depends on F alone then moves out of the loop. With kFaces, each acceptance
// also notes its face in faces; with a watcher, every step is told to it; with settled,
// it is told whether the result is right as the common case tells it (kUsualInside,
// MissesBesideXFaces) or must go to Settle. Without them, the code is the same as if
// none existed, so a caller that asks for nothing pays nothing for them.
template <bool kFaces, class Watch = NoWatch>
[[gnu::always_inline]] inline BoxHits Intersect(Vec3 F, Vec3 G, BoxFaces* faces,
                                                Watch* watch = nullptr, bool* settled = nullptr) {
  constexpr bool kWatch = !std::is_same_v<Watch, NoWatch>;
  BoxHits result{0, {{0, 0, 0}, {0, 0, 0}}};
  if (settled) *settled = true;
  if (!AllFinite(F, G)) return result;

  const LineSlopes slopes = SlopesOf(F, G);
  const double dx = slopes.dx, dy = slopes.dy, dz = slopes.dz;
  const double slopeYX = slopes.slopeYX, slopeZX = slopes.slopeZX;
  const double slopeZXY = slopes.slopeZXY, slopeYXZ = slopes.slopeYXZ;
  if constexpr (kWatch) {
    watch->Slopes({float(slopeYX), float(slopeZX), float(slopeZXY), float(slopeYXZ)});
  }

  // Kept in a local until the end: a count in the result would be reloaded after every
  // store to a hit.
  int count = 0;

  // Faces x = -100 and x = +100: y from slopeYX, z from the distance in the xy-plane.
  // Both are always tried, so their candidates are worked out side by side in lanes; a z
  // is worked out even where its y is already out of range, and then not used.
  // With settled, whether a line with no hit surely misses: told here, by the candidates
  // of these two faces, so that they need not be kept.
  bool missesBeside = false;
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
    if (settled && count == 0) missesBeside = MissesBesideXFaces(y, z);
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
  if (settled) {
    *settled = count == 2 ? UsualLine(F, G, slopes) && OnlyFacesAtTheBorder(result, kUsualInside)
                          : count == 0 && missesBeside && UsualLine(F, G, slopes);
  }
  return result;
}

// The method, then Settle where the common case does not settle the line, into out and
// faces: written in place, as the method writes them, a batch stays as fast as the
// method alone.
[[gnu::always_inline]] inline void Mended(Vec3 F, Vec3 G, BoxHits& out, BoxFaces& faces) {
  bool settled;
  out = Intersect<true>(F, G, &faces, static_cast<NoWatch*>(nullptr), &settled);
  if (!settled) [[unlikely]] {
    Settle(F, G, out, faces);
  }
}

}  // namespace

BoxHits IntersectLineBox(Vec3 F, Vec3 G) {
  BoxHitsOnFaces result;
  Mended(F, G, result.hits, result.faces);
  return result.hits;
}

void IntersectLineBoxes(Vec3 F, const Vec3* G, int n, BoxHits* out) {
  BoxFaces faces;
  for (int k = 0; k < n; ++k) Mended(F, G[k], out[k], faces);
}

BoxHitsOnFaces IntersectLineBoxOnFaces(Vec3 F, Vec3 G) {
  BoxHitsOnFaces result;
  Mended(F, G, result.hits, result.faces);
  return result;
}

void IntersectLineBoxes(Vec3 F, const Vec3* G, int n, BoxHits* out, BoxFaces* faces) {
  for (int k = 0; k < n; ++k) Mended(F, G[k], out[k], faces[k]);
}

BoxHitsOnFaces SlopeMethod(Vec3 F, Vec3 G) {
  BoxHitsOnFaces result{};
  result.hits = Intersect<true>(F, G, &result.faces);
  return result;
}

void SlopeMethods(Vec3 F, const Vec3* G, int n, BoxHits* out, BoxFaces* faces) {
  for (int k = 0; k < n; ++k) out[k] = Intersect<true>(F, G[k], &faces[k]);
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

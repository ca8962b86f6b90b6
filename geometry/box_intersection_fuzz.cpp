// libFuzzer harness of IntersectLineBox: any two points, NaN, infinities, denormals and
// the largest floats included, give 0, 1 or 2 finite hits on the cube's surface; hits lie
// on the line; a line through the cube gives two hits, near its crossings, and well
// through the cube, away from its edges, exactly the method's. The slope method's count
// and the hits it counts are those of the plain one-face-at-a-time method, bit for bit;
// IntersectLineBox is the exact check of the method's result, also when the faces of the
// hits are asked for, and each hit lies in the plane of its face. The sanitizers of the
// fuzz build turn any undefined behaviour into a finding.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "geometry/box_intersection.h"
#include "geometry/box_intersection_plain_test.h"
#include "geometry/chord_mend.h"

namespace {

using quorvex::BoxHits;
using quorvex::Vec3;

struct D3 {
  double x, y, z;
};

D3 Of(Vec3 v) { return {v.x, v.y, v.z}; }
D3 Sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 Along(D3 p, D3 d, double t) { return {p.x + t * d.x, p.y + t * d.y, p.z + t * d.z}; }
double Norm(D3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
double Distance(D3 a, D3 b) { return Norm(Sub(a, b)); }

double DistanceToLine(D3 p, D3 f, D3 d) {
  const D3 q = Sub(p, f);
  const D3 c{q.y * d.z - q.z * d.y, q.z * d.x - q.x * d.z, q.x * d.y - q.y * d.x};
  return Norm(c) / Norm(d);
}

[[noreturn]] void Fail(const char* what, Vec3 F, Vec3 G, const BoxHits& h) {
  std::fprintf(stderr, "%s\nF = {%a, %a, %a}\nG = {%a, %a, %a}\ncount = %d\n", what, F.x, F.y,
               F.z, G.x, G.y, G.z, h.count);
  for (int k = 0; k < 2; ++k)
    std::fprintf(stderr, "hit %d = {%.9g, %.9g, %.9g}\n", k, h.hits[k].x, h.hits[k].y,
                 h.hits[k].z);
  std::abort();
}

bool Free(float v) { return v >= -100.0f && v < 100.0f; }

// Exactly one face coordinate of +-100 with the other two in the half-open range (a point
// on an edge has one coordinate of -100 that counts as free).
bool OnSurface(Vec3 h) {
  const auto face = [](float v) { return v == -100.0f || v == 100.0f; };
  return (face(h.x) && Free(h.y) && Free(h.z)) || (face(h.y) && Free(h.x) && Free(h.z)) ||
         (face(h.z) && Free(h.x) && Free(h.y));
}

// On the closed surface: one coordinate +-100, the others within [-100, 100]. An end of
// the line's stretch in the cube may lie on a +100 edge.
bool OnClosedSurface(Vec3 h) {
  const float c[3] = {h.x, h.y, h.z};
  int faces = 0;
  for (float v : c) {
    if (!(v >= -100.0f && v <= 100.0f)) return false;
    faces += v == -100.0f || v == 100.0f;
  }
  return faces >= 1;
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The crossings of the line F + t d with the cube by the slab method, in double. Returns
// false when the line misses the cube.
bool SlabCrossings(D3 f, D3 d, double& t0, double& t1) {
  t0 = -INFINITY;
  t1 = INFINITY;
  const double p[3] = {f.x, f.y, f.z}, v[3] = {d.x, d.y, d.z};
  for (int a = 0; a < 3; ++a) {
    if (v[a] == 0) {
      if (p[a] < -100 || p[a] > 100) return false;
      continue;
    }
    double lo = (-100 - p[a]) / v[a], hi = (100 - p[a]) / v[a];
    if (lo > hi) std::swap(lo, hi);
    t0 = std::max(t0, lo);
    t1 = std::min(t1, hi);
  }
  return t0 < t1;
}

// A crossing is well conditioned when it lies on one face at least a unit away from every
// edge, and the line meets that face at a clear angle.
bool WellConditioned(D3 c, D3 d) {
  const double p[3] = {c.x, c.y, c.z}, v[3] = {d.x, d.y, d.z};
  int axis = 0;
  for (int a = 1; a < 3; ++a)
    if (std::fabs(p[a]) > std::fabs(p[axis])) axis = a;
  for (int a = 0; a < 3; ++a)
    if (a != axis && std::fabs(p[a]) > 99.0) return false;
  return std::fabs(v[axis]) >= 0.01 * Norm(d);
}

Vec3 Decode(const std::uint8_t*& data, std::size_t& size, bool grid) {
  Vec3 v{0, 0, 0};
  float* c[3] = {&v.x, &v.y, &v.z};
  for (float* f : c) {
    if (grid) {
      // Quarter units within +-8192: the cube's faces, edges and corners exactly.
      std::int16_t q = 0;
      const std::size_t n = std::min(size, sizeof q);
      std::memcpy(&q, data, n);
      data += n;
      size -= n;
      *f = float(q) / 4.0f;
    } else {
      const std::size_t n = std::min(size, sizeof *f);
      std::memcpy(f, data, n);
      data += n;
      size -= n;
    }
  }
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool grid = data[0] & 1;
  ++data;
  --size;
  const Vec3 F = Decode(data, size, grid);
  const Vec3 G = Decode(data, size, grid);

  const quorvex::BoxHitsOnFaces method = quorvex::SlopeMethod(F, G);
  const BoxHits plain = quorvex::plain::IntersectLineBox(F, G);
  const auto same = [](const BoxHits& r, const BoxHits& want) {
    return r.count == want.count &&
           std::memcmp(r.hits, want.hits, sizeof(Vec3) * std::size_t(std::clamp(want.count, 0, 2))) == 0;
  };
  if (!same(method.hits, plain)) Fail("the slope method differs from the plain method", F, G, method.hits);
  for (int k = 0; k < method.hits.count; ++k) {
    if (!OnSurface(method.hits.hits[k])) Fail("method's hit not on the cube's surface", F, G, method.hits);
  }

  const BoxHits h = quorvex::IntersectLineBox(F, G);
  const quorvex::ChordCheck check = quorvex::CheckChord(F, G, method);
  if (!same(h, check.hits.hits)) Fail("differs from the exact check of the method", F, G, h);
  const quorvex::BoxHitsOnFaces faced = quorvex::IntersectLineBoxOnFaces(F, G);
  if (!same(faced.hits, h)) Fail("asking for the faces changed the hits", F, G, faced.hits);
  for (int k = 0; k < h.count; ++k) {
    const int face = int(faced.faces.face[k]);
    const float c[3] = {h.hits[k].x, h.hits[k].y, h.hits[k].z};
    if (c[face / 2] != (face % 2 == 0 ? -100.0f : 100.0f)) Fail("hit off its face", F, G, h);
  }
  if (h.count < 0 || h.count > 2) Fail("count out of 0..2", F, G, h);
  if ((!Finite(F) || !Finite(G)) && h.count != 0) Fail("hit from a non-finite point", F, G, h);
  for (int k = 0; k < h.count; ++k) {
    if (!Finite(h.hits[k])) Fail("hit not finite", F, G, h);
    if (!OnClosedSurface(h.hits[k])) Fail("hit not on the cube's surface", F, G, h);
  }
  if (check.line == quorvex::LineInCube::RunsThrough && h.count != 2) {
    Fail("a line through the cube has no chord", F, G, h);
  }

  // The geometry checks below hold where float rounding stays far below their tolerances.
  const auto moderate = [](Vec3 v) {
    return Finite(v) && std::fabs(v.x) <= 1e4f && std::fabs(v.y) <= 1e4f && std::fabs(v.z) <= 1e4f;
  };
  const D3 f = Of(F), d = Sub(Of(G), f);
  if (!moderate(F) || !moderate(G) || Norm(d) < 1e-3) return 0;

  for (int k = 0; k < h.count; ++k)
    if (DistanceToLine(Of(h.hits[k]), f, d) > 0.02) Fail("hit off the line", F, G, h);

  double t0, t1;
  if (!SlabCrossings(f, d, t0, t1)) {
    return 0;
  }
  const D3 in = Along(f, d, t0), out = Along(f, d, t1), mid = Along(f, d, (t0 + t1) / 2);
  const bool through = std::fabs(mid.x) <= 99 && std::fabs(mid.y) <= 99 && std::fabs(mid.z) <= 99;
  if (!through || !WellConditioned(in, d) || !WellConditioned(out, d)) return 0;
  if (h.count != 2) Fail("a line through the cube lost a crossing", F, G, h);
  if (check.mended) Fail("a line well through the cube was mended", F, G, h);
  const D3 a = Of(h.hits[0]), b = Of(h.hits[1]);
  const bool inOrder = Distance(a, in) < 0.01 && Distance(b, out) < 0.01;
  const bool swapped = Distance(a, out) < 0.01 && Distance(b, in) < 0.01;
  if (!inOrder && !swapped) Fail("hits are not the line's crossings", F, G, h);
  return 0;
}

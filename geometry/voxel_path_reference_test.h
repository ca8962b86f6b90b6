// A slow, independent voxel path for tests and the fuzzer: every plane crossing as an
// exact rational in 128-bit integers, all of them sorted, each piece's voxel taken at its
// midpoint and its length in long double; and CheckVoxelPath, which holds a path to the
// invariants every path keeps and, where the reference applies, to the reference.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/vec3.h"
#include "geometry/voxel_path.h"

namespace quorvex::testing {

__extension__ typedef __int128 Int;

// The reference works on floats that are multiples of 2^-8 within +-512: scaled by 256 N
// they are integers small enough that every product below fits in 128 bits.
inline bool InReferenceDomain(Vec3 p) {
  for (float v : {p.x, p.y, p.z}) {
    if (!(std::abs(v) <= 512.0f) || v * 256.0f != std::floor(v * 256.0f)) return false;
  }
  return true;
}

struct Rational {
  Int num, den;  // den > 0
};

inline int CompareRational(const Rational& a, const Rational& b) {
  const Int l = a.num * b.den, r = b.num * a.den;
  return l < r ? -1 : (l > r ? 1 : 0);
}

inline Int FloorDiv(Int a, Int b) {  // b > 0
  Int q = a / b;
  if (q * b > a) --q;
  return q;
}

struct ReferenceStep {
  int i, j, k;
  long double length;
};

// The voxels of the line through F and G (both in the reference domain) on an N-grid.
inline std::vector<ReferenceStep> ReferenceVoxelPath(Vec3 F, Vec3 G, int N) {
  const double fv[3] = {F.x, F.y, F.z}, gv[3] = {G.x, G.y, G.z};
  Int f[3], d[3];
  for (int a = 0; a < 3; ++a) {
    f[a] = Int(std::llround(fv[a] * 256.0)) * N;  // 256 N x, an integer
    d[a] = Int(std::llround(gv[a] * 256.0)) * N - f[a];
  }
  const auto plane = [&](int p) { return Int(256) * (200 * Int(p) - 100 * Int(N)); };
  // A point of the slab index along axis a, with its coordinate given as X / den
  // (X scaled by 256 N): floor((X / den - plane(0)) / 51200).
  const auto slab = [&](Int X, Int den) {
    return int(std::clamp<Int>(FloorDiv(X - plane(0) * den, Int(51200) * den), -1, N));
  };

  int fixed[3] = {0, 0, 0};
  std::optional<Rational> lo, hi;
  std::vector<Rational> cuts;
  for (int a = 0; a < 3; ++a) {
    if (d[a] == 0) {
      if (f[a] < plane(0) || f[a] >= plane(N)) return {};
      fixed[a] = slab(f[a], 1);
      continue;
    }
    const auto at = [&](int p) {
      Rational r{plane(p) - f[a], d[a]};
      if (r.den < 0) r = {-r.num, -r.den};
      return r;
    };
    const Rational in = at(d[a] > 0 ? 0 : N), out = at(d[a] > 0 ? N : 0);
    if (!lo || CompareRational(in, *lo) > 0) lo = in;
    if (!hi || CompareRational(out, *hi) < 0) hi = out;
    for (int p = 1; p < N; ++p) cuts.push_back(at(p));
  }
  if (!lo || CompareRational(*lo, *hi) >= 0) return {};
  std::vector<Rational> points{*lo, *hi};
  for (const Rational& c : cuts) {
    if (CompareRational(c, *lo) > 0 && CompareRational(c, *hi) < 0) points.push_back(c);
  }
  std::sort(points.begin(), points.end(),
            [](const Rational& a, const Rational& b) { return CompareRational(a, b) < 0; });
  points.erase(std::unique(points.begin(), points.end(),
                           [](const Rational& a, const Rational& b) {
                             return CompareRational(a, b) == 0;
                           }),
               points.end());

  long double norm2 = 0;
  for (int a = 0; a < 3; ++a) {
    const long double da = static_cast<long double>(d[a]) / (256.0L * N);
    norm2 += da * da;
  }
  const long double norm = std::sqrt(norm2);
  std::vector<ReferenceStep> path;
  for (std::size_t s = 0; s + 1 < points.size(); ++s) {
    const Rational& a = points[s];
    const Rational& b = points[s + 1];
    // The midpoint (a + b) / 2 = m / den.
    const Int den = 2 * a.den * b.den;
    const Int m = a.num * b.den + b.num * a.den;
    int idx[3];
    for (int ax = 0; ax < 3; ++ax) {
      idx[ax] = d[ax] == 0 ? fixed[ax] : slab(f[ax] * den + m * d[ax], den);
    }
    const long double span = static_cast<long double>(b.num * a.den - a.num * b.den) /
                             static_cast<long double>(a.den * b.den);
    path.push_back({idx[0], idx[1], idx[2], span * norm});
  }
  return path;
}

// A long double estimate of the real length of step s of path, the line's parameters
// where it enters and leaves that voxel taken from the planes between it and its
// neighbours (the cube's faces at the ends), and a bound on the estimate's error.
struct LengthEstimate {
  long double length, error;
};
inline LengthEstimate EstimateStepLength(Vec3 F, Vec3 G, int N,
                                         const std::vector<VoxelStep>& path, std::size_t s) {
  const long double f[3] = {F.x, F.y, F.z}, g[3] = {G.x, G.y, G.z};
  long double d[3], norm2 = 0;
  for (int a = 0; a < 3; ++a) {
    d[a] = g[a] - f[a];
    norm2 += d[a] * d[a];
  }
  const auto plane = [&](int p) { return (-100.0L * N + 200.0L * p) / N; };
  const auto index = [](const VoxelStep& v, int a) { return a == 0 ? v.i : a == 1 ? v.j : v.k; };
  // The parameter of the plane between voxels u and v along an axis where they differ; or,
  // without a neighbour, where the line crosses the cube's face on the side it comes from
  // (first) or goes to (last), the latest entry or the earliest exit over the axes.
  const auto between = [&](const VoxelStep& u, const VoxelStep& v) {
    for (int a = 0; a < 3; ++a) {
      if (index(u, a) != index(v, a)) {
        return (plane(std::max(index(u, a), index(v, a))) - f[a]) / d[a];
      }
    }
    return 0.0L;  // not neighbours: the invariants report it
  };
  const auto face = [&](bool entering) {
    long double t = entering ? -INFINITY : INFINITY;
    for (int a = 0; a < 3; ++a) {
      if (d[a] == 0) continue;
      const bool low = (d[a] > 0) == entering;
      const long double at = (plane(low ? 0 : N) - f[a]) / d[a];
      t = entering ? std::max(t, at) : std::min(t, at);
    }
    return t;
  };
  const long double in = s == 0 ? face(true) : between(path[s - 1], path[s]);
  const long double out = s + 1 == path.size() ? face(false) : between(path[s], path[s + 1]);
  const long double norm = std::sqrt(norm2);
  // Each parameter is a few roundings of 2^-64 away from its real value.
  return {(out - in) * norm, (std::abs(in) + std::abs(out) + 1) * norm * 0x1p-58L};
}

// "" when path keeps the invariants of a voxel path of that line: voxels inside the grid,
// none twice, each next to the one before (sharing a face, an edge or a corner), each
// length positive, or 0 only where the real length is too small to round to a float above
// 0 (below 2^-150, on lines of subnormal size); and, when F and G are in the reference domain, the reference's voxels
// with each length its nearest float (where the reference's long double cannot tell a
// tie, either neighbour). Otherwise what differs.
inline std::string CheckVoxelPath(Vec3 F, Vec3 G, int N, const std::vector<VoxelStep>& path) {
  std::ostringstream why;
  for (std::size_t s = 0; s < path.size(); ++s) {
    const VoxelStep& v = path[s];
    if (std::min({v.i, v.j, v.k}) < 0 || std::max({v.i, v.j, v.k}) >= N) {
      why << "step " << s << " outside the grid";
    } else if (!(v.length >= 0)) {
      why << "step " << s << " has length " << v.length;
    } else if (v.length == 0) {
      const LengthEstimate e = EstimateStepLength(F, G, N, path, s);
      if (!(e.length <= 0x1p-150L + e.error)) {
        why << "step " << s << " has length 0, its estimate " << double(e.length);
      }
    }
    if (why.str().empty() && s > 0) {
      const VoxelStep& u = path[s - 1];
      const int di = std::abs(v.i - u.i), dj = std::abs(v.j - u.j), dk = std::abs(v.k - u.k);
      if (std::max({di, dj, dk}) != 1) why << "step " << s << " is not next to step " << s - 1;
    }
    for (std::size_t t = 0; t < s && why.str().empty(); ++t) {
      if (path[t].i == v.i && path[t].j == v.j && path[t].k == v.k) {
        why << "steps " << t << " and " << s << " are the same voxel";
      }
    }
    if (!why.str().empty()) return why.str();
  }
  if (std::max({std::abs(F.x), std::abs(F.y), std::abs(F.z), std::abs(G.x), std::abs(G.y),
                std::abs(G.z)}) <= 1e4f) {
    // The lengths add up to the line's length inside the cube, clipped slab by slab in
    // long double: the floats' roundings, a few ulps, and nothing missing or counted twice.
    const long double f[3] = {F.x, F.y, F.z}, g[3] = {G.x, G.y, G.z};
    long double lo = -INFINITY, hi = INFINITY, norm2 = 0;
    bool outside = false;
    for (int a = 0; a < 3; ++a) {
      const long double d = g[a] - f[a];
      norm2 += d * d;
      if (d == 0) {
        outside |= !(f[a] >= -100 && f[a] < 100);
        continue;
      }
      const long double t0 = (-100 - f[a]) / d, t1 = (100 - f[a]) / d;
      lo = std::max(lo, std::min(t0, t1));
      hi = std::min(hi, std::max(t0, t1));
    }
    const long double inside = outside || !(lo < hi) ? 0 : (hi - lo) * std::sqrt(norm2);
    long double sum = 0;
    for (const VoxelStep& v : path) sum += v.length;
    if (std::abs(sum - inside) > (path.size() + 4) * 0x1p-24L * inside + 1e-9L) {
      why.precision(17);
      why << "the lengths add up to " << sum << ", the line runs " << inside << " inside";
      return why.str();
    }
  }
  if (!InReferenceDomain(F) || !InReferenceDomain(G)) return "";
  const std::vector<ReferenceStep> ref = ReferenceVoxelPath(F, G, N);
  if (ref.size() != path.size()) {
    why << path.size() << " steps, the reference has " << ref.size();
    return why.str();
  }
  for (std::size_t s = 0; s < ref.size(); ++s) {
    const ReferenceStep& r = ref[s];
    const VoxelStep& v = path[s];
    if (r.i != v.i || r.j != v.j || r.k != v.k) {
      why << "step " << s << " is (" << v.i << "," << v.j << "," << v.k << "), the reference ("
          << r.i << "," << r.j << "," << r.k << ")";
      return why.str();
    }
    const float nearest = static_cast<float>(r.length);
    if (v.length == nearest) continue;
    // Accept the neighbour only where the long double lies too near the midpoint.
    const long double mid = (static_cast<long double>(v.length) + nearest) / 2;
    if (std::abs(r.length - mid) > std::abs(mid) * 0x1p-56L) {
      why.precision(21);
      why << "step " << s << " length " << v.length << ", the reference " << r.length;
      return why.str();
    }
  }
  return "";
}

}  // namespace quorvex::testing

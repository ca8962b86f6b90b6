// VoxelPath: an incremental walk from voxel to voxel along the line, with every decision
// (which plane comes next, which float a length rounds to) checked against a bound on
// its double-precision rounding and made exactly, in expansions, where the bound cannot
// tell.
#include "geometry/voxel_path.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "geometry/expansion.h"

namespace quorvex {

namespace {

constexpr double kUnit = 0x1p-53;  // the unit roundoff of double
// The crossing parameter a = (P - N f) / (N (g - f)) takes five roundings (the
// numerator, the difference, its product with N, the reciprocal, the product), so it lies
// within 5.01 u |a| of the computed value; 8 u leaves room for the checks' own roundings.
constexpr double kAlphaError = 8 * kUnit;
// Past every crossing parameter (they are below 2^300), finite so that bounds stay finite.
constexpr double kBeyond = 0x1p1000;

// Where the line F + a (G - F) crosses the plane v_axis = -100 + 200 plane / N.
struct Crossing {
  int axis;
  int plane;
  double alpha;  // rounded, within kAlphaError |alpha| of the exact value
};

class Line {
 public:
  Line(Vec3 F, Vec3 G, int N)
      : f_{F.x, F.y, F.z}, g_{G.x, G.y, G.z}, n_(N) {
    for (int a = 0; a < 3; ++a) {
      d_[a] = g_[a] - f_[a];
      // Never used along an axis the line does not move along.
      inverse_[a] = d_[a] != 0 ? 1 / (n_ * d_[a]) : 0;
    }
    length_ = std::sqrt(d_[0] * d_[0] + d_[1] * d_[1] + d_[2] * d_[2]);
    alphaToLength_ = kAlphaError * length_ * 1.01;
  }

  double f(int a) const { return f_[a]; }
  double d(int a) const { return d_[a]; }  // its sign is exact: g - f rounds to 0 only when g == f
  int N() const { return n_; }

  // The plane's value times N, an integer: exact in double.
  double ScaledPlane(int plane) const { return 200.0 * plane - 100.0 * n_; }

  Crossing Cross(int axis, int plane) const {
    // N f is exact (24 + 11 bits); the rest rounds as kAlphaError allows.
    const double num = ScaledPlane(plane) - n_ * f_[axis];
    return {axis, plane, num * inverse_[axis]};
  }

  // -1, 0, +1 as the exact parameter of a is below, at or above that of b. With
  // kBoundOnly, 0 also where the rounded parameters alone cannot tell.
  static constexpr bool kBoundOnly = true;
  int Compare(const Crossing& a, const Crossing& b, bool boundOnly = false) const {
    const double diff = a.alpha - b.alpha;
    const double bound = (std::abs(a.alpha) + std::abs(b.alpha)) * kAlphaError;
    if (diff > bound) return 1;
    if (-diff > bound) return -1;
    return boundOnly ? 0 : CompareExactly(a, b);
  }

  // Compare where the rounded parameters cannot tell: rare on ordinary lines, so kept
  // out of the walk's loop.
  [[gnu::noinline, gnu::cold]] int CompareExactly(const Crossing& a, const Crossing& b) const {
    // num_a / den_a - num_b / den_b has the sign of num_a den_b - num_b den_a times
    // those of both denominators.
    const int s = (Numerator(a) * Denominator(b) - Numerator(b) * Denominator(a)).Sign();
    return (d_[a.axis] > 0) == (d_[b.axis] > 0) ? s : -s;
  }

  // The length of the line from a to b (a before b), rounded once to the nearest float.
  float Length(const Crossing& a, const Crossing& b) const {
    const double estimate = (b.alpha - a.alpha) * length_;
    // The parameters' errors carried through |G - F|, plus the roundings of the
    // difference, the square root and the product, with a margin for this sum's own.
    const double error = (std::abs(a.alpha) + std::abs(b.alpha)) * alphaToLength_ +
                         estimate * (8.08 * kUnit) + 0x1p-1074;
    const float low = static_cast<float>(estimate - error);
    const float high = static_cast<float>(estimate + error);
    if (low == high) return low;
    return ExactLength(a, b);
  }

 private:
  Expansion Numerator(const Crossing& c) const {
    Expansion e(ScaledPlane(c.plane));
    e.Add(-n_ * f_[c.axis]);
    return e;
  }
  Expansion Denominator(const Crossing& c) const {
    Expansion e(n_ * g_[c.axis]);
    e.Add(-n_ * f_[c.axis]);
    return e;
  }

  // The exact length from a to b, squared, as B^2 S / Q^2: alpha_b - alpha_a = B / Q and
  // S = |G - F|^2.
  struct SquaredLength {
    Expansion BBS, QQ;  // QQ > 0
  };
  SquaredLength Squared(const Crossing& a, const Crossing& b) const {
    const Expansion B = Numerator(b) * Denominator(a) - Numerator(a) * Denominator(b);
    const Expansion Q = Denominator(a) * Denominator(b);
    Expansion S;
    for (int k = 0; k < 3; ++k) {
      Expansion dk(g_[k]);
      dk.Add(-f_[k]);
      S = S + dk * dk;
    }
    return {B * B * S, Q * Q};
  }

  [[gnu::noinline, gnu::cold]] float ExactLength(const Crossing& a, const Crossing& b) const {
    const SquaredLength L = Squared(a, b);
    // The sign of length - m, for m >= 0 by the squares.
    const auto compare = [&](double m) {
      if (m < 0) return 1;
      const Expansion M(m);
      return (L.BBS - M * M * L.QQ).Sign();
    };
    // The nearest float, ties to even: from a guess within a few floats, step until the
    // exact length lies between the midpoints to both neighbours.
    const auto odd = [](float v) { return (std::bit_cast<std::uint32_t>(v) & 1u) != 0; };
    float v = static_cast<float>(std::sqrt(L.BBS.Estimate() / L.QQ.Estimate()));
    for (;;) {
      const float up = std::nextafter(v, INFINITY);
      const int above = compare((double(v) + double(up)) / 2);
      if (above > 0 || (above == 0 && odd(v))) {
        v = up;
        continue;
      }
      const float down = std::nextafter(v, -INFINITY);
      const int below = compare((double(v) + double(down)) / 2);
      if (below < 0 || (below == 0 && odd(v))) {
        v = down;
        continue;
      }
      return v;
    }
  }

  double f_[3], g_[3], d_[3], inverse_[3];
  double length_;
  double alphaToLength_;  // a parameter's error bound per unit of it, as a length
  int n_;
};

// The voxel index along an axis the line does not move along, when its value v lies in
// the cube's half-open range: the slab with plane(i) <= v < plane(i + 1).
int FixedIndex(const Line& line, int axis) {
  const double scaled = line.N() * line.f(axis);  // exact
  const int N = line.N();
  int i = std::clamp(int(std::floor((scaled + 100.0 * N) / 200.0)), 0, N - 1);
  while (i > 0 && line.ScaledPlane(i) > scaled) --i;
  while (i + 1 < N && line.ScaledPlane(i + 1) <= scaled) ++i;
  return i;
}

}  // namespace

void VoxelPath(Vec3 F, Vec3 G, int N, std::vector<VoxelStep>& path) {
  path.clear();
  if (N < kMinVoxels || N > kMaxVoxels) return;
  for (float v : {F.x, F.y, F.z, G.x, G.y, G.z}) {
    if (!std::isfinite(v)) return;
  }
  const Line line(F, G, N);

  int index[3];
  int moving[3], count = 0;
  for (int a = 0; a < 3; ++a) {
    if (line.d(a) != 0) {
      moving[count++] = a;
      continue;
    }
    // A line in a plane of constant v runs inside only for -100 <= v < 100.
    const double v = line.f(a);
    if (!(v >= -100.0 && v < 100.0)) return;
    index[a] = FixedIndex(line, a);
  }
  if (count == 0) return;  // F == G

  // The part of the line inside the cube: from the last entry to the first exit.
  const auto entryPlane = [&](int a) { return line.d(a) > 0 ? 0 : N; };
  const auto exitPlane = [&](int a) { return line.d(a) > 0 ? N : 0; };
  Crossing enter = line.Cross(moving[0], entryPlane(moving[0]));
  Crossing exit = line.Cross(moving[0], exitPlane(moving[0]));
  for (int m = 1; m < count; ++m) {
    const int a = moving[m];
    const Crossing in = line.Cross(a, entryPlane(a));
    const Crossing out = line.Cross(a, exitPlane(a));
    if (line.Compare(in, enter) > 0) enter = in;
    if (line.Compare(out, exit) < 0) exit = out;
  }
  if (line.Compare(enter, exit) >= 0) return;  // misses, or touches in a point

  // The voxel just after the entry, along each moving axis: estimated, then settled by
  // exact comparisons with the planes either side.
  // An axis along which the line does not move never has the next plane: its next lies
  // beyond any parameter, and its bound is 0.
  Crossing next[3] = {{0, -1, kBeyond}, {1, -1, kBeyond}, {2, -1, kBeyond}};
  for (int m = 0; m < count; ++m) {
    const int a = moving[m];
    // Crossed(p): the line has crossed plane p at the entry. Along the axis's direction the
    // planes are crossed in order, so the voxel is found by halving, after a guess that
    // is right for any line of ordinary size.
    const auto crossed = [&](int p) { return line.Compare(line.Cross(a, p), enter) <= 0; };
    const double v = line.f(a) + enter.alpha * line.d(a);
    int i = int(std::clamp(std::floor((v + 100.0) * N / 200.0), 0.0, double(N - 1)));
    if (line.d(a) > 0) {
      // The last plane crossed, 0 ... N - 1 (plane 0 always, plane N never).
      if (!crossed(i) || (i + 1 < N && crossed(i + 1))) {
        int lo = 0, hi = N;  // crossed(lo), !crossed(hi)
        while (hi - lo > 1) {
          const int mid = (lo + hi) / 2;
          (crossed(mid) ? lo : hi) = mid;
        }
        i = lo;
      }
      next[a] = line.Cross(a, i + 1);
    } else {
      // Planes crossed downwards: the first crossed one, 1 ... N, less one.
      if (!crossed(i + 1) || (i > 0 && crossed(i))) {
        int lo = 0, hi = N;  // !crossed(lo), crossed(hi)
        while (hi - lo > 1) {
          const int mid = (lo + hi) / 2;
          (crossed(mid) ? hi : lo) = mid;
        }
        i = hi - 1;
      }
      next[a] = line.Cross(a, i);
    }
    index[a] = i;
  }

  // Walk: the next event is the earliest plane ahead on any axis; planes met at the same
  // parameter (an edge, a corner) are one step, so no voxel has a zero length. The exit is
  // the first exit plane met: where an axis's next plane is its last.
  // Per axis, without branching on the direction in the loop: the step of the index,
  // the next plane's offset from the index, and the exit plane.
  int direction[3], ahead[3], last[3];
  for (int a = 0; a < 3; ++a) {
    direction[a] = line.d(a) > 0 ? 1 : -1;
    ahead[a] = line.d(a) > 0 ? 1 : 0;
    last[a] = line.d(a) != 0 ? exitPlane(a) : -2;
  }
  Crossing current = enter;
  for (;;) {
    // The smallest rounded parameter, and whether the others lie beyond their bounds: on
    // an ordinary line nearly always, and then no exact comparison is needed.
    // (Selected without branches: which axis comes next is as good as random.)
    const double x = next[0].alpha, y = next[1].alpha, z = next[2].alpha;
    const double xy = y < x ? y : x;
    int first = y < x ? 1 : 0;
    first = z < xy ? 2 : first;
    const Crossing step = next[first];
    const int second = first == 2 ? 0 : first + 1, third = first == 0 ? 2 : first - 1;
    const bool clear = line.Compare(next[second], step, Line::kBoundOnly) > 0 &&
                       line.Compare(next[third], step, Line::kBoundOnly) > 0;
    int tied[3] = {first}, ties = 1;
    if (!clear) {
      // Near a tie: decide exactly which planes come first, all of them if several.
      tied[0] = moving[0];
      for (int m = 1; m < count; ++m) {
        const int a = moving[m];
        const int c = line.Compare(next[a], next[tied[0]]);
        if (c < 0) {
          tied[0] = a;
          ties = 1;
        } else if (c == 0) {
          tied[ties++] = a;
        }
      }
    }
    const Crossing& earliest = next[tied[0]];
    path.push_back({index[0], index[1], index[2], line.Length(current, earliest)});
    bool leaves = false;
    for (int t = 0; t < ties; ++t) leaves |= next[tied[t]].plane == last[tied[t]];
    if (leaves) return;
    current = earliest;
    for (int t = 0; t < ties; ++t) {
      const int a = tied[t];
      index[a] += direction[a];
      next[a] = line.Cross(a, index[a] + ahead[a]);
    }
  }
}

}  // namespace quorvex

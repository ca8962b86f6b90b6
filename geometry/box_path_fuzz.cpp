// libFuzzer harness of BoxPath: any box the checks accept, any two double points, segment
// or whole line. It returns false exactly when a coordinate lies outside the exact range,
// and otherwise gives a path that keeps the invariants (inside the grid, no voxel twice,
// neighbours in turn along the direction of travel, each step's ends inside its voxel,
// each length the step's length to a float's rounding, adding up to the length inside the
// box), held against long double arithmetic with its error bounded; on the cube with float
// points, whole lines give exactly VoxelPath's path. NaN, infinities, subnormals, huge
// numbers and points on the box's planes, edges and corners included; the sanitizers of the
// fuzz build catch any undefined behaviour.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "geometry/box_path.h"
#include "geometry/volume_box.h"
#include "geometry/voxel_path.h"

namespace {

using quorvex::RayExtent;
using quorvex::Vec3d;
using quorvex::VolumeBox;
using quorvex::VoxelStep;

// The input read front to back; past its end every value reads as zeros, so that any
// input, however short, is a case.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  template <class T>
  T Take() {
    unsigned char raw[sizeof(T)] = {};
    const std::size_t k = std::min(sizeof(T), size_);
    if (k > 0) std::memcpy(raw, data_, k);
    data_ += k;
    size_ -= k;
    T v;
    std::memcpy(&v, raw, sizeof(T));
    return v;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

double RawDouble(Bytes& in) { return std::bit_cast<double>(in.Take<std::uint64_t>()); }

// Voxels along an axis: mostly few, so that the walk is short and ties are common, now
// and then up to `most`.
int VoxelCount(Bytes& in, int most) {
  const std::uint16_t b = in.Take<std::uint16_t>();
  return (b >> 12) == 15 ? b % most + 1 : b % 70 + 1;
}

// The values at and around the edges of the exact range, and those it leaves out.
double RangeEdgeValue(std::uint8_t which) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double table[] = {0.0,
                          -0.0,
                          quorvex::kExactSmallest,
                          -quorvex::kExactSmallest,
                          quorvex::kExactLargest,
                          -quorvex::kExactLargest,
                          std::nextafter(quorvex::kExactSmallest, 0.0),
                          std::nextafter(quorvex::kExactLargest, kInf),
                          std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::quiet_NaN(),
                          kInf,
                          -kInf,
                          1.0,
                          -1.0,
                          0x1p-60};
  return table[which % (sizeof table / sizeof table[0])];
}

// The box: the cube; a lattice one whose planes are all doubles (lo and the voxel size
// multiples of one power of two), so points can sit on them; one of any scale per axis; or
// corners of any bits.
VolumeBox MakeBox(Bytes& in, int kind) {
  VolumeBox box{};
  if (kind == 0) {
    const int N = VoxelCount(in, quorvex::kMaxVoxels);
    return quorvex::CubeBox(N);
  }
  for (int a = 0; a < 3; ++a) {
    box.n[a] = VoxelCount(in, quorvex::kMaxBoxVoxels);
    if (kind == 1) {
      const int e = in.Take<std::uint8_t>() % 64 - 32;
      const double voxel = std::ldexp(double(in.Take<std::uint8_t>() % 16 + 1), e);
      box.lo[a] = std::ldexp(double(in.Take<std::int16_t>()), e);
      box.hi[a] = box.lo[a] + voxel * box.n[a];
    } else if (kind == 2) {
      const int e = in.Take<std::int8_t>();
      box.lo[a] = std::ldexp(double(in.Take<std::int32_t>()), e - 31);
      const int spread = in.Take<std::uint8_t>() % 48 - 24;
      box.hi[a] = box.lo[a] + std::ldexp(double(in.Take<std::uint32_t>()) + 1, e - 31 + spread);
    } else {
      box.lo[a] = RawDouble(in);
      box.hi[a] = RawDouble(in);
      if (box.lo[a] > box.hi[a]) std::swap(box.lo[a], box.hi[a]);
    }
  }
  return box;
}

// One coordinate along axis a: any bits, a float of any bits, or a value placed on the
// box's planes or at eighths of a voxel inside and around it (exactly where the box is a
// lattice), a value of the voxel-path fuzzer's float domain, or one at the edges of the
// exact range; kind 3 rounds those placed values to floats, for the cube's comparison with
// VoxelPath.
double PlacedCoordinate(Bytes& in, const VolumeBox& box, int a) {
  const std::uint8_t how = in.Take<std::uint8_t>();
  const std::int16_t k = in.Take<std::int16_t>();
  const double voxel = (box.hi[a] - box.lo[a]) / box.n[a];
  const int plane = k % (3 * box.n[a] + 1) - box.n[a];  // -n ... 2n
  switch (how % 8) {
    case 0:
    case 1:
      return box.lo[a] + voxel * plane;
    case 2:
      return box.lo[a] + voxel * (plane + (how >> 3 & 7) / 8.0);
    case 3:
      return (how & 8) ? box.hi[a] : box.lo[a];
    case 4:
      return float(k) / 256.0f;
    case 5:
      return (how & 8) ? k * 0.5 : -box.lo[a] + voxel * plane;
    case 6:
      return RangeEdgeValue(how >> 3);
    default:
      return RawDouble(in);
  }
}

double MakeCoordinate(Bytes& in, int kind, const VolumeBox& box, int a) {
  if (kind == 0) return RawDouble(in);
  if (kind == 2) return std::bit_cast<float>(in.Take<std::uint32_t>());
  const double v = PlacedCoordinate(in, box, a);
  return kind == 3 ? double(float(v)) : v;
}

// A crossing parameter of the line from + alpha (to - from) in long double, with a bound
// on its distance from the real one.
struct Param {
  long double alpha, error;
};

// The line in long double. Every number of the box and the points is a double, exact
// here; a plane costs at most four roundings of 2^-64 relative to |lo| + |hi|, and a
// parameter (P - s) / d two more relative to it and to |P - s|, all well inside the
// bound 2^-58 (|alpha| + (|lo| + |hi| + |s|) / |d|) used.
class LongLine {
 public:
  LongLine(const VolumeBox& box, const Vec3d& from, const Vec3d& to) : box_(box) {
    for (int a = 0; a < 3; ++a) {
      s_[a] = from[a];
      d_[a] = static_cast<long double>(to[a]) - s_[a];  // 0 only when the two agree
      norm2_ += d_[a] * d_[a];
    }
  }
  long double s(int a) const { return s_[a]; }
  long double d(int a) const { return d_[a]; }
  long double norm() const { return std::sqrt(norm2_); }
  long double Plane(int a, int k) const {
    const long double lo = box_.lo[a], hi = box_.hi[a];
    return lo + (hi - lo) * k / box_.n[a];
  }
  long double Size(int a) const { return std::abs(box_.lo[a]) + std::abs(box_.hi[a]); }
  Param Cross(int a, int k) const {
    const long double alpha = (Plane(a, k) - s_[a]) / d_[a];
    return {alpha, 0x1p-58L * (std::abs(alpha) + (Size(a) + std::abs(s_[a])) / std::abs(d_[a]))};
  }
  // Whether the point at p lies in voxel index of axis a, its closed slab widened by
  // the errors of p and of the planes.
  bool InSlab(int a, int index, const Param& p) const {
    const long double v = s_[a] + p.alpha * d_[a];
    const long double tolerance =
        std::abs(d_[a]) * p.error * 1.01L + 0x1p-58L * (std::abs(s_[a]) + std::abs(v) + Size(a));
    return Plane(a, index) - tolerance <= v && v <= Plane(a, index + 1) + tolerance;
  }

 private:
  const VolumeBox& box_;
  long double s_[3], d_[3], norm2_ = 0;
};

int Index(const VoxelStep& v, int a) { return a == 0 ? v.i : a == 1 ? v.j : v.k; }

// The smallest real length a step can have and still be positive. Every double of the box
// and the points is a multiple of G, the least unit in the last place among them, so a
// crossing's parameter along axis a is (n lo + k (hi - lo) - n s) / (n d), a multiple of G
// over n d. Two distinct crossings on axes a and b are then at least G^2 / (n_a n_b |d_a|
// |d_b|) apart, a length of at least G^2 / (2^24 max |d|) as the line's length is at least
// max |d|; a crossing and an end of the segment (0 or 1) at least G / 4096.
long double SmallestPositiveStep(const VolumeBox& box, const Vec3d& from, const Vec3d& to) {
  long double unit = std::numeric_limits<long double>::infinity(), dmax = 0;
  for (int a = 0; a < 3; ++a) {
    for (double v : {box.lo[a], box.hi[a], from[a], to[a]}) {
      if (v != 0) unit = std::min(unit, std::ldexp(1.0L, std::ilogb(v) - 52));
    }
    dmax = std::max(dmax, std::abs(static_cast<long double>(to[a]) - from[a]));
  }
  return std::min(unit * unit / (0x1p24L * dmax * 1.01L), unit / 4096);
}

// "" when path is a sound path of the line through from and to through the box (a
// segment or the whole line), else what is wrong.
std::string CheckPath(const VolumeBox& box, const Vec3d& from, const Vec3d& to, RayExtent extent,
                      const std::vector<VoxelStep>& path) {
  std::ostringstream why;
  why.precision(21);
  const LongLine line(box, from, to);
  const bool segment = extent == RayExtent::Segment;

  // The stretch inside the box, clipped slab by slab.
  Param enter{segment ? 0 : -std::numeric_limits<long double>::infinity(), 0};
  Param exit{segment ? 1 : std::numeric_limits<long double>::infinity(), 0};
  long double clipError = 0;
  bool outside = true;
  for (int a = 0; a < 3; ++a) {
    if (line.d(a) == 0) {
      if (!(box.lo[a] <= from[a] && from[a] < box.hi[a])) {
        return path.empty() ? "" : "a path off the box along an axis the line does not move along";
      }
      continue;
    }
    outside = false;
    const Param in = line.Cross(a, line.d(a) > 0 ? 0 : box.n[a]);
    const Param out = line.Cross(a, line.d(a) > 0 ? box.n[a] : 0);
    if (in.alpha > enter.alpha) enter = in;
    if (out.alpha < exit.alpha) exit = out;
    clipError = std::max({clipError, in.error, out.error});
  }
  if (outside) return path.empty() ? "" : "two equal points, a path that is not empty";
  enter.error = exit.error = clipError;
  const long double norm = line.norm();
  const long double inside = enter.alpha < exit.alpha ? (exit.alpha - enter.alpha) * norm : 0;
  const long double insideError = 2 * clipError * norm * 1.01L + inside * 0x1p-60L;

  const long double smallest = SmallestPositiveStep(box, from, to);
  std::unordered_set<std::uint64_t> seen;
  long double sum = 0;
  // The parameter where the line leaves step s for step s + 1: the plane between them
  // along an axis where they differ.
  const auto between = [&](const VoxelStep& u, const VoxelStep& v) {
    for (int a = 0; a < 3; ++a) {
      if (Index(u, a) != Index(v, a)) return line.Cross(a, std::max(Index(u, a), Index(v, a)));
    }
    return Param{0, 0};  // the same voxel: reported before this is asked
  };
  for (std::size_t s = 0; s < path.size(); ++s) {
    const VoxelStep& v = path[s];
    for (int a = 0; a < 3; ++a) {
      if (Index(v, a) < 0 || Index(v, a) >= box.n[a]) {
        why << "step " << s << " outside the grid";
        return why.str();
      }
    }
    const std::uint64_t key = (std::uint64_t(v.i) * 4096 + std::uint64_t(v.j)) * 4096 + v.k;
    if (!seen.insert(key).second) {
      why << "step " << s << " repeats a voxel";
      return why.str();
    }
    if (s + 1 < path.size()) {
      // The next voxel: one slab on in the direction of travel along one axis or more,
      // never along an axis the line does not move along.
      const VoxelStep& w = path[s + 1];
      bool moved = false;
      for (int a = 0; a < 3; ++a) {
        const int step = Index(w, a) - Index(v, a);
        const int forward = line.d(a) > 0 ? 1 : line.d(a) < 0 ? -1 : 0;
        if (step != 0 && step != forward) {
          why << "step " << s + 1 << " is not the next voxel along the line after step " << s;
          return why.str();
        }
        moved |= step != 0;
      }
      if (!moved) {
        why << "steps " << s << " and " << s + 1 << " are the same voxel";
        return why.str();
      }
    }
    if (!(v.length >= 0)) {
      why << "step " << s << " has length " << v.length;
      return why.str();
    }
    if (v.length == 0 && smallest > 0x1p-149L) {
      why << "step " << s << " has length 0 where no positive step is below " << double(smallest);
      return why.str();
    }
    const Param in = s == 0 ? enter : between(path[s - 1], v);
    const Param out = s + 1 == path.size() ? exit : between(v, path[s + 1]);
    for (int a = 0; a < 3; ++a) {
      if (!line.InSlab(a, Index(v, a), in) || !line.InSlab(a, Index(v, a), out)) {
        why << "step " << s << " does not hold the line where it enters or leaves it (axis " << a
            << ")";
        return why.str();
      }
    }
    // A float nearest the real length: within 2^-24 of it, or 2^-150 where subnormal.
    const long double estimate = (out.alpha - in.alpha) * norm;
    const long double error = (in.error + out.error) * norm * 1.01L + std::abs(estimate) * 0x1p-60L;
    if (std::abs(v.length - estimate) >
        error + 0x1p-24L * (std::abs(estimate) + error) + 0x1p-149L) {
      why << "step " << s << " has length " << v.length << ", the line runs " << estimate << " +- "
          << error << " in it";
      return why.str();
    }
    sum += v.length;
  }
  // Nothing missing, nothing counted twice, no path where the line misses the box.
  const long double steps = static_cast<long double>(path.size());
  if (std::abs(sum - inside) >
      (steps + 4) * 0x1p-24L * inside + insideError * 1.01L + (steps + 1) * 0x1p-149L) {
    why << "the lengths add up to " << sum << ", the line runs " << inside << " +- " << insideError
        << " inside";
    return why.str();
  }
  return "";
}

bool IsFloat(double v) { return std::isnan(v) || double(float(v)) == v; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  const std::uint8_t mode = in.Take<std::uint8_t>();
  const RayExtent extent = (mode & 1) ? RayExtent::Line : RayExtent::Segment;
  const VolumeBox box = MakeBox(in, mode >> 1 & 3);
  if (quorvex::VolumeBoxFault(box) != nullptr) return 0;
  Vec3d from, to;
  for (int a = 0; a < 3; ++a) from[a] = MakeCoordinate(in, mode >> 3 & 3, box, a);
  for (int a = 0; a < 3; ++a) to[a] = MakeCoordinate(in, mode >> 5 & 3, box, a);

  const auto report = [&](const std::string& what) {
    std::fprintf(stderr,
                 "box lo %a %a %a hi %a %a %a n %d %d %d\nfrom %a %a %a to %a %a %a %s: %s\n",
                 box.lo[0], box.lo[1], box.lo[2], box.hi[0], box.hi[1], box.hi[2], box.n[0],
                 box.n[1], box.n[2], from[0], from[1], from[2], to[0], to[1], to[2],
                 extent == RayExtent::Line ? "line" : "segment", what.c_str());
    std::abort();
  };

  const quorvex::BoxGrid grid(box);
  std::vector<VoxelStep> path;
  const bool ok = quorvex::BoxPath(grid, from, to, extent, path);
  bool exact = true;
  for (int a = 0; a < 3; ++a) {
    exact = exact && quorvex::InExactRange(from[a]) && quorvex::InExactRange(to[a]);
  }
  if (ok != exact) report(ok ? "true outside the exact range" : "false inside the exact range");
  if (!ok) {
    if (!path.empty()) report("false with a path");
    return 0;
  }
  const std::string why = CheckPath(box, from, to, extent, path);
  if (!why.empty()) report(why);

  // The cube with float points: the whole line's path is VoxelPath's, bit for bit.
  const int N = box.n[0];
  const bool cube = box.lo == Vec3d{-100, -100, -100} && box.hi == Vec3d{100, 100, 100} &&
                    box.n[1] == N && box.n[2] == N && N <= quorvex::kMaxVoxels;
  if (cube && extent == RayExtent::Line && std::all_of(from.begin(), from.end(), IsFloat) &&
      std::all_of(to.begin(), to.end(), IsFloat)) {
    std::vector<VoxelStep> voxel;
    quorvex::VoxelPath({float(from[0]), float(from[1]), float(from[2])},
                       {float(to[0]), float(to[1]), float(to[2])}, N, voxel);
    if (voxel.size() != path.size()) {
      report(std::to_string(path.size()) + " steps, VoxelPath " + std::to_string(voxel.size()));
    }
    for (std::size_t s = 0; s < path.size(); ++s) {
      const VoxelStep& p = path[s];
      const VoxelStep& q = voxel[s];
      if (p.i != q.i || p.j != q.j || p.k != q.k ||
          std::bit_cast<std::uint32_t>(p.length) != std::bit_cast<std::uint32_t>(q.length)) {
        char text[200];
        std::snprintf(text, sizeof text, "step %zu is (%d,%d,%d) %a, VoxelPath's (%d,%d,%d) %a", s,
                      p.i, p.j, p.k, double(p.length), q.i, q.j, q.k, double(q.length));
        report(text);
      }
    }
  }
  return 0;
}

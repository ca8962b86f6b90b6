// Projecting a box onto a detector, and clipping a ray to a box, in plain double.
#include "products/ray_culling.h"

#include <algorithm>
#include <cmath>

namespace quorvex {
namespace {

double Dot(const Vec3d& a, const Vec3d& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3d Cross(const Vec3d& a, const Vec3d& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec3d Minus(const Vec3d& a, const Vec3d& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

}  // namespace

PixelRect PixelsMeeting(const View& view, Beam beam, RayExtent extent, DetectorShape detector,
                        const Vec3d& lo, const Vec3d& hi) {
  const PixelRect all{0, detector.rows, 0, detector.cols};
  const Vec3d normal = Cross(view.u, view.v);
  const double uu = Dot(view.u, view.u), uv = Dot(view.u, view.v), vv = Dot(view.v, view.v);
  const double det = uu * vv - uv * uv;
  if (!(det > 0)) return all;
  double cMin = INFINITY, cMax = -INFINITY, rMin = INFINITY, rMax = -INFINITY;
  int ahead = 0, behind = 0;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3d p{corner & 1 ? hi[0] : lo[0], corner & 2 ? hi[1] : lo[1],
                  corner & 4 ? hi[2] : lo[2]};
    // The point where the corner's ray meets the detector's plane: p + t w, w the ray's
    // direction through p.
    const Vec3d w = beam == Beam::Cone ? Minus(p, view.source) : view.source;
    const double across = Dot(w, normal);
    if (!(std::abs(across) > 0)) return all;
    (across > 0 ? ahead : behind) += 1;
    const double t = Dot(Minus(view.centre, p), normal) / across;
    const Vec3d q{p[0] + t * w[0] - view.centre[0], p[1] + t * w[1] - view.centre[1],
                  p[2] + t * w[2] - view.centre[2]};
    // q = a u + b v, by the 2 x 2 normal equations.
    const double qu = Dot(q, view.u), qv = Dot(q, view.v);
    const double a = (qu * vv - qv * uv) / det, b = (qv * uu - qu * uv) / det;
    cMin = std::min(cMin, a), cMax = std::max(cMax, a);
    rMin = std::min(rMin, b), rMax = std::max(rMax, b);
  }
  // A cone's rays are the lines through the source: the box's corners must lie all on one
  // side of the source's plane parallel to the detector for their projection to bound the
  // box's (in front for a segment, which runs forwards only).
  if (beam == Beam::Cone && ahead != 8 && !(extent == RayExtent::Line && behind == 8)) return all;
  if (!std::isfinite(cMin + cMax + rMin + rMax)) return all;
  const double c0 = 0.5 * (detector.cols - 1), r0 = 0.5 * (detector.rows - 1);
  const auto clampTo = [](double v, int n) { return int(std::clamp(v, 0.0, double(n))); };
  return {clampTo(std::floor(rMin + r0) - 1, detector.rows),
          clampTo(std::ceil(rMax + r0) + 2, detector.rows),
          clampTo(std::floor(cMin + c0) - 1, detector.cols),
          clampTo(std::ceil(cMax + c0) + 2, detector.cols)};
}

bool MayMeet(const RayEnds& ray, RayExtent extent, const Vec3d& lo, const Vec3d& hi) {
  double first = extent == RayExtent::Segment ? 0 : -INFINITY;
  double last = extent == RayExtent::Segment ? 1 : INFINITY;
  for (int a = 0; a < 3; ++a) {
    // The box grown by a millionth of its size and of the ray's reach, far beyond any
    // rounding here.
    const double margin =
        1e-6 * (hi[a] - lo[a] + std::abs(ray.from[a]) + std::abs(ray.to[a]) + std::abs(lo[a]));
    const double l = lo[a] - margin, h = hi[a] + margin;
    const double d = ray.to[a] - ray.from[a];
    if (d == 0) {
      if (!(ray.from[a] >= l && ray.from[a] <= h)) return false;
      continue;
    }
    const double t0 = (l - ray.from[a]) / d, t1 = (h - ray.from[a]) / d;
    first = std::max(first, std::min(t0, t1));
    last = std::min(last, std::max(t0, t1));
  }
  return !(first > last);
}

}  // namespace quorvex

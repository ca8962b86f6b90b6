// Pixel centres, view rays, the view and trajectory checks, and trajectory views.
#include "geometry/scanner_rays.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvex {

namespace {

// The double nearest pi / 180, written out so that no compile-time division can pick a
// neighbouring value.
constexpr double kPiOver180 = 0.017453292519943295769;

bool AllFinite(const Vec3d& a) {
  return std::isfinite(a[0]) && std::isfinite(a[1]) && std::isfinite(a[2]);
}

bool IsZero(const Vec3d& a) { return a[0] == 0 && a[1] == 0 && a[2] == 0; }

Vec3d Cross(const Vec3d& a, const Vec3d& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Dot(const Vec3d& a, const Vec3d& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// a scaled by a power of two so that its largest component lies in [0.5, 1). Only the
// direction matters to the parallel test, and this keeps the cross product from
// overflowing (inf - inf would be NaN, never zero) or underflowing to zero for
// vectors far from 1 in size. a must be finite; zero stays zero.
Vec3d ScaledToUnitRange(const Vec3d& a) {
  const double largest = std::max({std::fabs(a[0]), std::fabs(a[1]), std::fabs(a[2])});
  int exponent = 0;
  std::frexp(largest, &exponent);
  return {std::ldexp(a[0], -exponent), std::ldexp(a[1], -exponent), std::ldexp(a[2], -exponent)};
}

// w turned by (cos t, sin t) about the unit axis k (Rodrigues' formula).
Vec3d TurnAbout(const Vec3d& w, const Vec3d& k, CosSin t) {
  const Vec3d kw = Cross(k, w);
  const double along = Dot(k, w);
  const double oneMinusCos = 1.0 - t.cos;
  Vec3d out;
  for (int i = 0; i < 3; ++i) out[i] = w[i] * t.cos + kw[i] * t.sin + k[i] * along * oneMinusCos;
  return out;
}

}  // namespace

Vec3d PixelCentre(const View& view, DetectorShape detector, int row, int col) {
  // Both offsets are integers or halves far below 2^53: exact.
  const double cu = double(col) - 0.5 * double(detector.cols - 1);
  const double rv = double(row) - 0.5 * double(detector.rows - 1);
  Vec3d p;
  for (int i = 0; i < 3; ++i) p[i] = view.centre[i] + cu * view.u[i] + rv * view.v[i];
  return p;
}

RayEnds ViewRay(const View& view, Beam beam, DetectorShape detector, int row, int col) {
  const Vec3d pixel = PixelCentre(view, detector, row, col);
  if (beam == Beam::Cone) return {view.source, pixel};
  const Vec3d& direction = view.source;
  return {pixel, {pixel[0] + direction[0], pixel[1] + direction[1], pixel[2] + direction[2]}};
}

const char* DetectorFault(DetectorShape detector) {
  if (detector.rows < 1 || detector.cols < 1) return "the detector has no pixels";
  return nullptr;
}

const char* ViewFault(const View& view, Beam beam) {
  if (!AllFinite(view.source) || !AllFinite(view.centre) || !AllFinite(view.u) ||
      !AllFinite(view.v)) {
    return "a view holds a NaN or infinite number";
  }
  if (IsZero(view.u)) return "u is zero";
  if (IsZero(view.v)) return "v is zero";
  if (IsZero(Cross(ScaledToUnitRange(view.u), ScaledToUnitRange(view.v)))) {
    return "u and v are parallel";
  }
  if (beam == Beam::Parallel && IsZero(view.source)) return "the direction is zero";
  return nullptr;
}

CosSin CosSinDegrees(double degrees) {
  if (!std::isfinite(degrees)) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};
  }
  // remquo's remainder is exact, and its quotient keeps at least the three low bits of
  // the nearest whole number of quarter turns, enough to know which quarter.
  int quarters = 0;
  const double r = std::remquo(degrees, 90.0, &quarters);
  const double c = std::cos(r * kPiOver180);
  const double s = std::sin(r * kPiOver180);
  CosSin out;
  switch (((quarters % 4) + 4) % 4) {
    case 0:
      out = {c, s};
      break;
    case 1:
      out = {-s, c};
      break;
    case 2:
      out = {-c, -s};
      break;
    default:
      out = {s, -c};
      break;
  }
  // Adding +0 turns -0 into +0 and leaves every other value alone, so -90 and 270 agree.
  return {out.cos + 0.0, out.sin + 0.0};
}

const char* TrajectoryFault(const Trajectory& t) {
  if (const char* fault = DetectorFault(t.detector)) return fault;
  const double numbers[] = {t.sourceOrigin, t.originDetector, t.pixelV,      t.pixelU,
                            t.offsetV,      t.offsetU,        t.tiltDegrees, t.pitch};
  for (const double x : numbers) {
    if (!std::isfinite(x)) return "a trajectory holds a NaN or infinite number";
  }
  if (!(t.sourceOrigin > 0)) return "the source is not away from the axis";
  if (!(t.originDetector > -t.sourceOrigin)) return "the detector is not beyond the source";
  if (!(t.pixelV > 0) || !(t.pixelU > 0)) return "a pixel size is not positive";
  return nullptr;
}

std::vector<View> TrajectoryViews(std::span<const double> anglesDegrees, const Trajectory& t) {
  // The tilt is the same for every view; a tilt of 0 skips the turn so that u and v keep
  // their exact untilted values.
  const bool tilted = t.tiltDegrees != 0;
  const CosSin tilt = CosSinDegrees(t.tiltDegrees);
  std::vector<View> views;
  views.reserve(anglesDegrees.size());
  for (const double angle : anglesDegrees) {
    const CosSin a = CosSinDegrees(angle);
    // + 0.0 turns a height of -0 (pitch 0, negative angle) into +0, so circular views a
    // whole number of turns apart agree bit for bit.
    const double z = t.pitch * angle / 360.0 + 0.0;
    // The turn x' = c x - s y, y' = c y + s x of each point given at angle 0.
    const auto turned = [&](double x, double y, double zz) -> Vec3d {
      return {a.cos * x - a.sin * y, a.cos * y + a.sin * x, zz};
    };
    View view;
    view.source = turned(-t.sourceOrigin, 0.0, z);
    view.centre = turned(t.originDetector, 0.0, z);
    view.u = turned(0.0, t.pixelU, 0.0);
    view.v = {0.0, 0.0, t.pixelV};
    const Vec3d unitU = {-a.sin, a.cos, 0.0};
    const Vec3d unitV = {0.0, 0.0, 1.0};
    for (int i = 0; i < 3; ++i) {
      view.centre[i] = view.centre[i] + t.offsetU * unitU[i] + t.offsetV * unitV[i];
    }
    if (tilted) {
      Vec3d axis;
      for (int i = 0; i < 3; ++i) axis[i] = view.centre[i] - view.source[i];
      // Scaling by a power of two first changes no bit of the unit vector, but keeps the
      // squares from overflowing for distances beyond about 1e154.
      axis = ScaledToUnitRange(axis);
      const double length = std::sqrt(Dot(axis, axis));
      for (double& x : axis) x /= length;
      view.u = TurnAbout(view.u, axis, tilt);
      view.v = TurnAbout(view.v, axis, tilt);
    }
    views.push_back(view);
  }
  return views;
}

}  // namespace quorvex

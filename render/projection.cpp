// ProjectPoint and the conversion of offsets to pixels.
#include "render/projection.h"

#include <cmath>
#include <limits>

#include "geometry/rounding.h"

namespace quorvex {

namespace {

constexpr double kScalePerPixel = 0.0025;

CosSin CameraPair(float angle) {
  const double a = angle;
  return {std::cos(a), std::sin(a)};
}

}  // namespace

Camera MakeCamera(float CamX, float CamY, float CamZ, int W, int H) {
  const int side = H <= W ? H : W;
  return {CameraPair(CamZ), CameraPair(CamY), CameraPair(CamX), W, H,
          RoundToFloat(side * kScalePerPixel)};
}

ScreenOffset ProjectPoint(Vec3 p, const Camera& camera) {
  const Vec3 r = RotateZYX(p, camera.z, camera.y, camera.x);
  const double V = camera.V;
  const float qx = RoundToFloat(V * r.x);
  const float qy = RoundToFloat(V * r.y);
  const float qz = RoundToFloat(V * r.z);
  const double D = 1.0 + kScalePerPixel * qy;
  if (D == 0.0) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {nan, nan};
  }
  return {RoundToFloat(qx / D), RoundToFloat(qz / D)};
}

ScreenOffset ProjectPoint(Vec3 p, float CamX, float CamY, float CamZ, int W, int H) {
  return ProjectPoint(p, MakeCamera(CamX, CamY, CamZ, W, H));
}

namespace {

// TruncToPixel's test alone.
bool Truncates(double v) { return v > -2147483649.0 && v < 2147483648.0; }

}  // namespace

std::optional<int> TruncToPixel(double v) {
  // Strict bounds: every value between them truncates into [INT_MIN, INT_MAX]; NaN fails both.
  if (!Truncates(v)) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<Pixel> PixelOf(ScreenOffset o, int W, int H) {
  const double x = double(W / 2) + o.dx;
  const double y = double(H / 2) + o.dy;
  if (!(Truncates(x) && Truncates(y))) return std::nullopt;
  return Pixel{static_cast<int>(x), static_cast<int>(y)};
}

}  // namespace quorvex

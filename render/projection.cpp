// The camera of an image, ProjectPoint and TruncToPixel.
#include "render/projection.h"

#include <cmath>

#include "geometry/rounding.h"

namespace quorvex {

namespace {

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

// One point is a pair with an idle lane: there is one projection, not two to keep in step.
ScreenOffset ProjectPoint(Vec3 p, const Camera& camera) { return ProjectPair(p, p, camera).a; }

ScreenOffset ProjectPoint(Vec3 p, float CamX, float CamY, float CamZ, int W, int H) {
  return ProjectPoint(p, MakeCamera(CamX, CamY, CamZ, W, H));
}

std::optional<int> TruncToPixel(double v) {
  if (!TruncatesToPixel(v)) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace quorvex

// The camera of an image, the projection of one point and the marker box.
#include "render/camera.h"

#include <cmath>

#include "geometry/rounding.h"

namespace quorvex {

namespace {

CosSin CameraPair(float angle) {
  const double a = angle;
  return {std::cos(a), std::sin(a)};
}

}  // namespace

Camera MakeCamera(float CamX, float CamY, float CamZ, int W, int H, int K) {
  const int side = H <= W ? H : W;
  return {CameraPair(CamZ), CameraPair(CamY), CameraPair(CamX), W, H,
          RoundToFloat(side * kScalePerPixel), K};
}

ScreenOffset ProjectPoint(Vec3 p, const Camera& camera) {
  const OffsetLanes o = ProjectLanes(p, p, camera);
  return {float(o.dx[0]), float(o.dy[0])};
}

ScreenOffset ProjectPoint(Vec3 p, float CamX, float CamY, float CamZ, int W, int H) {
  return ProjectPoint(p, MakeCamera(CamX, CamY, CamZ, W, H));
}

std::optional<Pixel> PixelOf(ScreenOffset o, int W, int H) {
  return PixelsOf(OffsetLanes{Splat(o.dx), Splat(o.dy)}, W, H).a;
}

std::optional<MarkerBox> MarkerBoxOf(const Camera& camera, Vec3 p, int size) {
  const OffsetLanes o = ProjectLanes(p, p, camera);
  const double k = camera.K;
  const double cx = k * (double(camera.W / 2) + o.dx[0]);
  const double cy = k * (double(camera.H / 2) + o.dy[0]);
  // The near corner in lane 0, the far one in lane 1: cx + -s is exactly cx - s.
  const double reach = k * double(size);
  const Double2 spread{-reach, reach};
  const Double2 xs = Splat(cx) + spread, ys = Splat(cy) + spread;
  if (LaneBits(HasPixel(xs) & HasPixel(ys)) != 3) return std::nullopt;
  const Int2 x = TruncateLanes(xs), y = TruncateLanes(ys);
  return MarkerBox{x[0], y[0], x[1], y[1]};
}

}  // namespace quorvex

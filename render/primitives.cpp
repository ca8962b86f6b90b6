// The drawing primitives.
#include "render/primitives.h"

namespace quorvex {

std::optional<Pixel> PixelOfPoint(const Camera& camera, Vec3 p) {
  return PixelOf(ProjectPoint(p, camera), camera.W, camera.H);
}

void DrawLine3D(Canvas& canvas, const Camera& camera, Vec3 a, Vec3 b, int penWidth, TColor color) {
  DrawSegment(canvas, PixelOfPoint(camera, a), PixelOfPoint(camera, b), penWidth, color);
}

std::optional<MarkerBox> MarkerBoxOf(const Camera& camera, Vec3 p, int size) {
  const ScreenOffset o = ProjectPoint(p, camera);
  const double cx = double(camera.W / 2) + o.dx;
  const double cy = double(camera.H / 2) + o.dy;
  const std::optional<int> x1 = TruncToPixel(cx - size);
  const std::optional<int> y1 = TruncToPixel(cy - size);
  const std::optional<int> x2 = TruncToPixel(cx + size);
  const std::optional<int> y2 = TruncToPixel(cy + size);
  if (!x1 || !y1 || !x2 || !y2) return std::nullopt;
  return MarkerBox{*x1, *y1, *x2, *y2};
}

void DrawPoint3D(Canvas& canvas, const Camera& camera, Vec3 p, int size, TColor color) {
  DrawMarker(canvas, MarkerBoxOf(camera, p, size), color);
}

}  // namespace quorvex

// The drawing primitives.
#include "render/primitives.h"

#include <optional>

namespace quorvex {

void DrawLine3D(Canvas& canvas, const Camera& camera, Vec3 a, Vec3 b, int penWidth, TColor color) {
  const std::optional<Pixel> from = PixelOf(ProjectPoint(a, camera), camera.W, camera.H);
  const std::optional<Pixel> to = PixelOf(ProjectPoint(b, camera), camera.W, camera.H);
  if (!from || !to) return;
  canvas.SetPenColor(color);
  canvas.SetPenWidth(penWidth);
  canvas.MoveTo(from->x, from->y);
  canvas.LineTo(to->x, to->y);
}

void DrawPoint3D(Canvas& canvas, const Camera& camera, Vec3 p, int size, TColor color) {
  const ScreenOffset o = ProjectPoint(p, camera);
  const double cx = double(camera.W / 2) + o.dx;
  const double cy = double(camera.H / 2) + o.dy;
  const std::optional<int> x1 = TruncToPixel(cx - size);
  const std::optional<int> y1 = TruncToPixel(cy - size);
  const std::optional<int> x2 = TruncToPixel(cx + size);
  const std::optional<int> y2 = TruncToPixel(cy + size);
  if (!x1 || !y1 || !x2 || !y2) return;
  canvas.SetPenColor(color);
  canvas.SetPenWidth(1);
  canvas.SetBrushColor(color);
  canvas.Ellipse(*x1, *y1, *x2, *y2);
}

}  // namespace quorvex

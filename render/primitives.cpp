// The drawing primitives.
#include "render/primitives.h"

namespace quorvex {

void DrawLine3D(Canvas& canvas, const Camera& camera, Vec3 a, Vec3 b, int penWidth, TColor color) {
  // DrawSegment tests both optionals before its first canvas call, so one missing end leaves no
  // stray pen change.
  const PixelPair ends = PixelsOf(camera, a, b);
  DrawSegment(canvas, ends.a, ends.b, penWidth, color);
}

void DrawPoint3D(Canvas& canvas, const Camera& camera, Vec3 p, int size, TColor color) {
  // K replaces DrawMarker's default pen width of 1.
  DrawMarker(canvas, MarkerBoxOf(camera, p, size), color, camera.K);
}

}  // namespace quorvex

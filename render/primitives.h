// DrawLine3D and DrawPoint3D: the two things a frame is made of, drawn through the camera
// (camera.h) on a canvas.
#pragma once

#include <optional>

#include "geometry/vec3.h"
#include "render/camera.h"
#include "render/canvas.h"

namespace quorvex {

// Sets the pen's color and width, moves to the pixel of a and draws to the pixel of b.
// A segment with an end at or beside the viewer's eye (no pixel) is skipped whole: the
// canvas receives no call at all.
void DrawLine3D(Canvas& canvas, const Camera& camera, Vec3 a, Vec3 b, int penWidth, TColor color);

// The focal marker at p (MarkerBoxOf): pen width K, pen and brush in the color, then
// Ellipse over the box. Skipped whole when the box has no pixels.
void DrawPoint3D(Canvas& canvas, const Camera& camera, Vec3 p, int size, TColor color);

// The drawing halves of the two, for pixels and boxes already found: the ray pass finds
// where its points land in pairs and the focal point's once for the whole pass.
inline void DrawSegment(Canvas& canvas, std::optional<Pixel> from, std::optional<Pixel> to,
                        int penWidth, TColor color) {
  if (!from || !to) return;
  canvas.SetPenColor(color);
  canvas.SetPenWidth(penWidth);
  canvas.MoveTo(from->x, from->y);
  canvas.LineTo(to->x, to->y);
}

inline void DrawMarker(Canvas& canvas, std::optional<MarkerBox> box, TColor color, int penWidth = 1) {
  if (!box) return;
  canvas.SetPenColor(color);
  canvas.SetPenWidth(penWidth);
  canvas.SetBrushColor(color);
  canvas.Ellipse(box->x1, box->y1, box->x2, box->y2);
}

}  // namespace quorvex

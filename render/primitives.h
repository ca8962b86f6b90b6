// DrawLine3D and DrawPoint3D: the two things a frame is made of, drawn through the camera.
#pragma once

#include <optional>

#include "geometry/vec3.h"
#include "render/canvas.h"
#include "render/projection.h"

namespace quorvex {

// Sets the pen's colour and width, moves to the pixel of a and draws to the pixel of b.
// A segment with an end at or beside the viewer's eye (no 32-bit pixel) is skipped
// whole: the canvas receives no call at all.
void DrawLine3D(Canvas& canvas, const Camera& camera, Vec3 a, Vec3 b, int penWidth, TColor color);

// A disc about 2 * size pixels across at the pixel of p, whatever its depth: pen width
// 1, pen and brush in the colour, Ellipse with the four corners W div 2 + dx - size,
// H div 2 + dy - size, W div 2 + dx + size, H div 2 + dy + size, each a truncation of its
// own sum. Skipped whole when a corner has no 32-bit pixel.
void DrawPoint3D(Canvas& canvas, const Camera& camera, Vec3 p, int size, TColor color);

// The two halves of each, for a point that several primitives of a redraw share: where
// it lands is worked out once, the drawing is issued for every primitive.

// The pixel of p: PixelOf(ProjectPoint(p, camera), W, H).
std::optional<Pixel> PixelOfPoint(const Camera& camera, Vec3 p);

// PixelOfPoint of two points at once, side by side (ProjectLanes).
inline PixelPair PixelsOfPair(const Camera& camera, Vec3 a, Vec3 b) {
  return PixelsOf(ProjectLanes(a, b, camera), camera.W, camera.H);
}

// DrawLine3D between two pixels already found; nothing when either is missing.
inline void DrawSegment(Canvas& canvas, std::optional<Pixel> from, std::optional<Pixel> to,
                        int penWidth, TColor color) {
  if (!from || !to) return;
  canvas.SetPenColor(color);
  canvas.SetPenWidth(penWidth);
  canvas.MoveTo(from->x, from->y);
  canvas.LineTo(to->x, to->y);
}

// The Ellipse box of DrawPoint3D.
struct MarkerBox {
  int x1, y1, x2, y2;
};
std::optional<MarkerBox> MarkerBoxOf(const Camera& camera, Vec3 p, int size);

// DrawPoint3D with its box already found; nothing when it is missing.
inline void DrawMarker(Canvas& canvas, std::optional<MarkerBox> box, TColor color) {
  if (!box) return;
  canvas.SetPenColor(color);
  canvas.SetPenWidth(1);
  canvas.SetBrushColor(color);
  canvas.Ellipse(box->x1, box->y1, box->x2, box->y2);
}

}  // namespace quorvex

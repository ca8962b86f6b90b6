// The grid of rays over the frame: the outline of the square the grid points lie in and
// the n x n points themselves, where every ray ends, through the frame's camera. The
// image plane of the lesson, drawn when the look asks (Look::grid).
#pragma once

#include "render/camera.h"
#include "render/canvas.h"
#include "render/look.h"
#include "render/scene.h"

namespace quorvex {

// In logical pixels, each K times as large at the camera's scale K.
inline constexpr int kGridEdgeWidth = 1;   // the outline's pen
inline constexpr int kGridPointReach = 1;  // a point's box reaches this far each way from its pixel

// The outline's four sides (GridEdge), corner to corner of GridCorners, pen width
// K kGridEdgeWidth, then every grid point (GridPoint) row by row, as the ray pass takes
// them: the box from K kGridPointReach before its pixel up to K kGridPointReach past
// it, both included; all in the palette's grid color. A side with an end without a
// pixel, and a point without one, is skipped, as the frame's lines are.
void DrawRayGrid(Canvas& canvas, const Camera& camera, const Scene& scene, const Palette& colors);

}  // namespace quorvex

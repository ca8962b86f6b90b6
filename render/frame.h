// The picture of one redraw: the bitmap sized and cleared, the cube, the ray pass.
#pragma once

#include "render/camera.h"
#include "render/canvas.h"
#include "render/look.h"
#include "render/ray_pass.h"
#include "render/scene.h"

namespace quorvex {

// Gives the canvas the image's size W x H and clears it to the background, black unless
// told (pen and brush in it, Rectangle over the whole bitmap; the pen width is left as
// the last primitive set it).
void ClearFrame(Canvas& canvas, int W, int H, TColor background = clBlack);

// The twelve edges of the cube in the color, white unless told, pen width K: the square
// at y = +100, the square at y = -100 in the same sense, then the four edges from
// y = +100 down to y = -100.
void DrawCube(Canvas& canvas, const Camera& camera, TColor color = clWhite);

// Clear, cube and ray pass on a W x H image, in this order, then with the grid asked for
// the grid of rays (DrawRayGrid), then with labels asked for the labels (DrawLabels). The look's scale K makes the bitmap K W x K H and every pen K
// times as wide, the perspective staying that of W x H; its theme gives the colors. The
// default look is the frame's original. The captions are not part of the picture: they
// are made from the same scene before it (MakeCaptions). Allocates nothing, unless a
// record is given: the ray pass then leaves the numbers of every ray there (DrawRayPass).
void DrawFrame(Canvas& canvas, int W, int H, const Scene& scene, CheckBoxes boxes,
               std::vector<RayRecord>* record = nullptr);
void DrawFrame(Canvas& canvas, int W, int H, const Scene& scene, CheckBoxes boxes,
               const Look& look, std::vector<RayRecord>* record = nullptr);

}  // namespace quorvex

// The picture of one redraw: the bitmap sized and cleared, the cube, the ray pass.
#pragma once

#include "render/camera.h"
#include "render/canvas.h"
#include "render/ray_pass.h"
#include "render/scene.h"

namespace quorvex {

// Gives the canvas the image's size W x H and clears it to black (pen and brush black,
// Rectangle over the whole bitmap; the pen width is left as the last primitive set it).
void ClearFrame(Canvas& canvas, int W, int H);

// The twelve edges of the cube in white, pen width 1: the square at y = +100, the square
// at y = -100 in the same sense, then the four edges from y = +100 down to y = -100.
void DrawCube(Canvas& canvas, const Camera& camera);

// Clear, cube and ray pass on a W x H image, in this order. The captions are not part
// of the picture: they are made from the same scene before it (MakeCaptions). Allocates
// nothing, unless a record is given: the ray pass then leaves the numbers of every ray
// there (DrawRayPass).
void DrawFrame(Canvas& canvas, int W, int H, const Scene& scene, CheckBoxes boxes,
               std::vector<RayRecord>* record = nullptr);

}  // namespace quorvex

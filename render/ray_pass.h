// The ray pass: the rays from the focal point through the grid, their chords through
// the cube and the focal marker.
#pragma once

#include <vector>

#include "render/camera.h"
#include "render/canvas.h"
#include "render/look.h"
#include "render/ray_record.h"
#include "render/scene.h"

namespace quorvex {

// The pens of the pass at scale 1: the green ray's width, the red chord's, and the size
// of the focal marker (DrawPoint3D); at the camera's scale K each is K times as large.
inline constexpr int kRayWidth = 1;
inline constexpr int kChordWidth = 3;
inline constexpr int kMarkerSize = 4;

// For every cell (i, j), row by row: the green ray from the focal point to the grid
// point when CBray is ticked, the red chord between the line's two crossings of the
// cube when there are two and CBrisc is ticked, then the cyan marker at the focal point
// (drawn again after every ray, so the last one lies over everything). The colors are
// those of the palette, the dark one's unless told.
//
// With a record, the pass also leaves there the numbers of every ray, n x n of them in
// the order of the pass (ray (i, j) at i * n + j), whatever the check boxes say: the
// data come from the very steps that draw. Without one, it records and allocates nothing.
void DrawRayPass(Canvas& canvas, const Camera& camera, const Scene& scene, CheckBoxes boxes,
                 std::vector<RayRecord>* record = nullptr,
                 const Palette& colors = PaletteOf(Theme::Dark));

}  // namespace quorvex

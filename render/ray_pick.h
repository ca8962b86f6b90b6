// Which ray lies under the pointer: the one drawn topmost at a pixel of the picture, or
// the nearest drawn one within a few pixels, found from the pixel coordinates the ray
// pass draws with.
#pragma once

#include <optional>

#include "render/camera.h"
#include "render/ray_cell.h"
#include "render/ray_pass.h"
#include "render/scene.h"

namespace quorvex {

// How far from the pointer a drawn ray may lie and still be picked, in pixels.
inline constexpr int kPickRadius = 3;

// The squared distance in pixels from p to the nearest pixel inside a W x H bitmap that
// the raster canvas colors for MoveTo(a), LineTo(b) with the pen width, 0 when it colors
// p itself; nothing when no such pixel lies within kPickRadius of p.
std::optional<int> LineDistance2(Pixel a, Pixel b, int penWidth, Pixel p, int W, int H);

// The ray the pointer at pixel p of the W x H picture is on: of the drawn green rays and
// red chords (only what the check boxes let the pass draw), the last drawn that covers
// p, or else the nearest within kPickRadius, the later drawn of two as near. Nothing when
// none is that close.
std::optional<RayCell> PickRay(const Scene& scene, int W, int H, CheckBoxes boxes, Pixel p);

// Where one ray is drawn: the pixels of its green line's ends and of its hits, each
// missing when it has none (no 32-bit pixel, or no such hit). With two hits, entry and
// exit are the chord's ends; a single hit is entry, with no exit and no chord.
struct RayPixels {
  std::optional<Pixel> focal, grid;
  std::optional<Pixel> entry, exit;
};
RayPixels PixelsOfRay(const Scene& scene, int W, int H, RayCell cell);
// The same through any camera of the frame's, at its device scale K.
RayPixels PixelsOfRay(const Scene& scene, const Camera& camera, RayCell cell);

}  // namespace quorvex

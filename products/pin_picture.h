// The pinned ray drawn into a picture: the same magenta ray and chord, rings on its hits,
// crosses on its rejected candidates and wire boxes of its voxels that the window shows
// over the picture, here for any canvas, so that a saved picture or an animation's frame
// can hold the pin too.
#pragma once

#include <string_view>
#include <vector>

#include "render/camera.h"
#include "render/canvas.h"
#include "render/ray_cell.h"
#include "render/ray_pick.h"
#include "render/scene.h"
#include "render/voxel_wire.h"

namespace quorvex {

// quorvex-render's options of FrameSettings::pin: "--pin ROW,COLUMN" and "--step K".
inline constexpr std::string_view kPinOption = "--pin";
inline constexpr std::string_view kStepOption = "--step";

// Where the pin lies in a picture, in the device pixels of a camera.
struct PinShape {
  RayPixels ray;                     // the green line's ends and the hits
  std::vector<PixelSegment> voxels;  // the wire boxes of the ray's voxels
  std::vector<Pixel> rejected;       // the candidates the half-open rule turned away
};

// Where the method's rejected candidates that have all three coordinates land, through
// camera: points in a face's plane that the half-open rule turned away. Those within near
// pixels (each way) of one of the ray's hits, which are ringed, are left out.
std::vector<Pixel> RejectedPixels(const Camera& camera, const RayRecord& ray, int near);

// The pin of ray cell of scene through camera (the frame's, at its device scale), with the
// wire boxes of its voxels in the voxels-grid over the cube, none for voxels 0. A cell
// outside the ray grid has no pin: everything empty.
PinShape PinOf(const Scene& scene, const Camera& camera, RayCell cell, int voxels);

// Draws pin over a frame drawn at device scale K, in the order and widths of the window's
// pin (products/picture_hints.h), each width and mark size K times: the voxels' edges,
// then the ray and its chord, the rings on the hits and the crosses.
void DrawPin(Canvas& canvas, const PinShape& pin, int K);

// The pin drawn over the frame of scene that DrawFrame drew at W x H and device scale K:
// PinOf through the frame's camera, DrawPin, then the method's step pin.step marked over
// them (DrawWalkStep) when the walk has that step. A cell outside the grid draws nothing.
void DrawPinnedRay(Canvas& canvas, const Scene& scene, int W, int H, int K, const PinnedRay& pin);

}  // namespace quorvex

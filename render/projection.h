// The camera: a scene point to offsets from the image centre, and offsets to pixels.
#pragma once

#include <optional>

#include "geometry/vec3.h"

namespace quorvex {

// Offsets from the image centre in pixels: dx grows to the right, dy downwards.
struct ScreenOffset {
  float dx, dy;
};

// The camera of one image: its angles as unrounded double pairs and its scale. The
// pairs do not change within a redraw, so they are formed once; the results are the
// same as forming them afresh for every point.
struct Camera {
  CosSin z, y, x;
  int W, H;
  float V;  // min(W, H) * 0.0025
};

Camera MakeCamera(float CamX, float CamY, float CamZ, int W, int H);

// Turns p by the camera angles (Z first, X last), scales it by V and divides by
// D = 1 + 0.0025 * (scaled depth): the viewer's eye sits at a scaled depth of -400.
// Points behind the eye come out mirrored through the centre. At the eye itself
// (D == 0) there is no offset: both come back NaN.
ScreenOffset ProjectPoint(Vec3 p, const Camera& camera);
ScreenOffset ProjectPoint(Vec3 p, float CamX, float CamY, float CamZ, int W, int H);

// trunc(v) when v is finite and its truncation toward zero fits in 32 bits; nothing
// otherwise. Such values only come from points at or beside the viewer's eye.
std::optional<int> TruncToPixel(double v);

struct Pixel {
  int x, y;
};

// The pixel of an offset: trunc(W div 2 + dx), trunc(H div 2 + dy), each sum in double.
std::optional<Pixel> PixelOf(ScreenOffset o, int W, int H);

}  // namespace quorvex

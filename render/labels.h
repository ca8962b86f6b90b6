// Labels: the names of the cube's six faces at their centres and a small axis triad in
// the picture's bottom-left corner that turns with the camera. Text and lines through
// the canvas, over the frame; the frame draws them when its look asks (Look::labels).
// Every name and letter stands on a halo in the background colour, so that a ray or a
// chord behind it never runs through its strokes.
#pragma once

#include <array>
#include <string_view>

#include "geometry/vec3.h"
#include "render/camera.h"
#include "render/canvas.h"
#include "render/look.h"

namespace quorvex {

// In logical pixels, each K times as large at the camera's scale K.
inline constexpr int kLabelSize = 13;   // the em of a label
inline constexpr int kLabelRaise = 4;   // the baseline below the anchor: the letters' middle on it
inline constexpr int kTriadLength = 22;  // one axis of the triad
inline constexpr int kTriadInset = 42;   // the triad's origin from the left and bottom edges
inline constexpr int kTriadWidth = 2;    // its pen
inline constexpr int kHaloWidth = 2;     // how far the halo reaches beyond a glyph's strokes

struct FaceLabel {
  std::string_view name;  // "x−" with U+2212, the sign as a minus, not a hyphen
  Vec3 normal;            // the outward unit normal; the face's centre is 100 times it
};

// x−, x+, y−, y+, z−, z+: the order of the labels' calls within each of their two groups.
extern const std::array<FaceLabel, 6> kFaceLabels;

// Text as Canvas::Text writes it, in the color ink, standing on a halo in the color halo
// that reaches rings x step pixels beyond its strokes: for each ring k = 1 ... rings, the
// text in the halo's color moved by (dx, dy) for each of the eight moves with dx, dy in
// {-k step, 0, k step}, not both 0 (left to right, then top to bottom); then the text
// itself in ink. The pen is left at ink.
void HaloText(Canvas& canvas, int x, int y, int size, std::string_view text, TColor ink, TColor halo, int step,
              int rings);

// Whether the face with this outward normal is turned towards the viewer's eye: the
// eye, at a scaled depth of -400 on the camera's axis, lies on the face plane's outer
// side. Seen from inside the cube (a picture larger than 1600 on its short side) no face
// is.
bool FaceTurnedToViewer(const Camera& camera, Vec3 normal);

// The face names, each at the pixel of its face's centre (PixelOf) moved down by
// K kLabelRaise, with an em of K kLabelSize: first the faces turned away in the dimmed
// color, then those turned towards the viewer in the label color, so that a name in
// front is never covered by one behind, each on a halo of kHaloWidth rings of K
// pixels in the background colour (HaloText). A centre at or behind the eye has no label.
// Then the triad: from (K kTriadInset, K (H - kTriadInset)) a line of kTriadLength
// towards where the camera turns each axis, farthest first, each with its letter beyond
// its end on a halo as the names', in the palette's axis colors.
void DrawLabels(Canvas& canvas, const Camera& camera, const Palette& colors);

}  // namespace quorvex

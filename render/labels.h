// Labels: the names of the cube's six faces at their centres and a small axis triad in
// the picture's bottom-left corner that turns with the camera. Text and lines through
// the canvas, over the frame; the frame draws them when its look asks (Look::labels).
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

struct FaceLabel {
  std::string_view name;  // "x−" with U+2212, the sign as a minus, not a hyphen
  Vec3 normal;            // the outward unit normal; the face's centre is 100 times it
};

// x−, x+, y−, y+, z−, z+: the order of the labels' calls within each of their two groups.
extern const std::array<FaceLabel, 6> kFaceLabels;

// Whether the face with this outward normal is turned towards the viewer's eye: the
// eye, at a scaled depth of -400 on the camera's axis, lies on the face plane's outer
// side. Seen from inside the cube (a picture larger than 1600 on its short side) no face
// is.
bool FaceTurnedToViewer(const Camera& camera, Vec3 normal);

// The face names, each at the pixel of its face's centre (PixelOf) moved down by
// K kLabelRaise, with an em of K kLabelSize: first the faces turned away in the dimmed
// color, then those turned towards the viewer in the label color, so that a name in
// front is never covered by one behind. A centre at or behind the eye has no label.
// Then the triad: from (K kTriadInset, K (H - kTriadInset)) a line of kTriadLength
// towards where the camera turns each axis, farthest first, each with its letter beyond
// its end, in the palette's axis colors.
void DrawLabels(Canvas& canvas, const Camera& camera, const Palette& colors);

}  // namespace quorvex

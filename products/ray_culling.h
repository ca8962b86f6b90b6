// Which rays can meet a box of space, found without walking them: for a view of a
// detector, a rectangle of its pixels; for a ray given by its two points, a quick test.
// Both answer generously (a margin around the box, a pixel around the rectangle): they
// only save walks, and a ray they keep that misses the box gets an empty path.
#pragma once

#include "geometry/box_path.h"
#include "geometry/scanner_rays.h"
#include "geometry/volume_box.h"

namespace quorvex {

// Pixels row0 <= row < row1, col0 <= col < col1; empty when row0 >= row1 or col0 >= col1.
struct PixelRect {
  int row0, row1, col0, col1;
};

// The pixels of the view whose rays can meet the box lo ... hi: the box's corners
// projected onto the detector (from the source for a cone beam, along the direction for a
// parallel one) and one pixel more on each side. Where the projection cannot bound them
// (a corner level with the source, a direction along the detector), every pixel.
PixelRect PixelsMeeting(const View& view, Beam beam, RayExtent extent, DetectorShape detector,
                        const Vec3d& lo, const Vec3d& hi);

// False only where the ray (the segment, or with RayExtent::Line its whole line) surely
// misses the box lo ... hi.
bool MayMeet(const RayEnds& ray, RayExtent extent, const Vec3d& lo, const Vec3d& hi);

}  // namespace quorvex

// RayRecord: the numbers of one ray of a redraw, as the ray pass works them out.
#pragma once

#include <optional>
#include <span>

#include "geometry/box_intersection.h"
#include "geometry/vec3.h"

namespace quorvex {

// Ray (row, column) of the pass: the line through the focal point and the grid point,
// where it meets the cube and on which faces. Only the first hits.count entries of hits
// and faces carry meaning.
struct RayRecord {
  int row;
  int column;
  Vec3 focal;   // FocalPoint
  Vec3 grid;    // GridPoint(row, column)
  BoxHits hits; // IntersectLineBox(focal, grid)
  BoxFaces faces;
};

// The distance from hits[0] to hits[1] when there are two: the three differences, their
// squares, sum and square root in double from the stored floats, rounded once to float.
// Nothing when count is not 2.
std::optional<float> ChordLength(const BoxHits& hits);

// The n of a pass's n x n rays, which come row after row: one more than the last ray's
// row, 0 without rays. Ray (row, column) is then entry row * n + column.
inline int RayGridSide(std::span<const RayRecord> rays) { return rays.empty() ? 0 : rays.back().row + 1; }

}  // namespace quorvex

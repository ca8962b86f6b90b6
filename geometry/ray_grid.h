// The bundle of rays: the focal point and the n x n grid points that the focal angles
// turn together about the cube's centre.
#pragma once

#include <array>

#include "geometry/rotation.h"
#include "geometry/vec3.h"

namespace quorvex {

// The cosines and sines of the focal angles Z, Y, X, each rounded to float (unlike the
// camera's pairs, which stay in double). Formed once per redraw.
struct FocalTrig {
  CosSin z, y, x;
};

FocalTrig MakeFocalTrig(float FocalZ, float FocalY, float FocalX);

// (-FocalDist, 0, 0) turned by the focal angles: before the turn the focal point lies
// on the -x axis.
Vec3 FocalPoint(float FocalDist, const FocalTrig& trig);

// The centre of cell (i, j) of a GridSize x GridSize square in the plane
// x = GridDist, turned by the focal angles. Column j runs along y, row i along z; the
// spacing is GridSize / n, so the outermost points lie half a spacing inside the
// square. GridCenter is (n - 1) / 2 and GridResF is n, both as floats.
Vec3 GridPoint(int i, int j, float GridCenter, float GridResF, float GridSize, float GridDist,
               const FocalTrig& trig);

// The corners of the GridSize x GridSize square the points lie in, turned as they are:
// at the row and column offsets (-h, -h), (-h, h), (h, h), (h, -h) from its centre, h =
// GridSize / 2, so that the four in order go round the square's outline.
std::array<Vec3, 4> GridCorners(float GridSize, float GridDist, const FocalTrig& trig);

// GridPoint in parts, for a pass over the whole grid. The offset of a row or column from
// the grid's centre: (index - GridCenter) * GridSize / GridResF, rounded once.
float GridOffset(int index, float GridCenter, float GridResF, float GridSize);

// The first turn, by the focal Z angle, involves the column alone: (GridDist, y0)
// turned in (x, y). It is the same for every point of the column.
struct GridColumn {
  float x1, y1;
};
GridColumn MakeGridColumn(int j, float GridCenter, float GridResF, float GridSize,
                          float GridDist, const FocalTrig& trig);

// The rest of GridPoint: the points of two columns at the row offset z0, worked out side
// by side; a single point is a pair with the same column twice.
struct GridPointPair {
  Vec3 a, b;
};
GridPointPair GridPointsOf(GridColumn a, GridColumn b, float z0, const FocalTrig& trig);

}  // namespace quorvex

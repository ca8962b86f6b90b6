// FocalTrig, FocalPoint and GridPoint.
#include "geometry/ray_grid.h"

#include <cmath>

#include "geometry/rounding.h"

namespace quorvex {

namespace {

CosSin RoundedCosSin(float angle) {
  return {RoundToFloat(std::cos(double(angle))), RoundToFloat(std::sin(double(angle)))};
}

}  // namespace

// (index - GridCenter) * GridSize / GridResF, in this order, rounded once.
float GridOffset(int index, float GridCenter, float GridResF, float GridSize) {
  return RoundToFloat(((double(index) - GridCenter) * GridSize) / GridResF);
}

FocalTrig MakeFocalTrig(float FocalZ, float FocalY, float FocalX) {
  return {RoundedCosSin(FocalZ), RoundedCosSin(FocalY), RoundedCosSin(FocalX)};
}

Vec3 FocalPoint(float FocalDist, const FocalTrig& trig) {
  return RotateZYX({-FocalDist, 0.0f, 0.0f}, trig.z, trig.y, trig.x);
}

Vec3 GridPoint(int i, int j, float GridCenter, float GridResF, float GridSize, float GridDist,
               const FocalTrig& trig) {
  const GridColumn column = MakeGridColumn(j, GridCenter, GridResF, GridSize, GridDist, trig);
  return GridPointsOf(column, column, GridOffset(i, GridCenter, GridResF, GridSize), trig).a;
}

namespace {

// The column at offset y0 from the centre, (GridDist, y0) turned by the Z angle.
GridColumn ColumnAt(float y0, float GridDist, const FocalTrig& trig) {
  double x = GridDist, y = y0;
  TurnInPlace(x, y, trig.z);
  return {float(x), float(y)};
}

}  // namespace

GridColumn MakeGridColumn(int j, float GridCenter, float GridResF, float GridSize,
                          float GridDist, const FocalTrig& trig) {
  return ColumnAt(GridOffset(j, GridCenter, GridResF, GridSize), GridDist, trig);
}

std::array<Vec3, 4> GridCorners(float GridSize, float GridDist, const FocalTrig& trig) {
  const float h = GridSize * 0.5f;  // exact
  const GridColumn low = ColumnAt(-h, GridDist, trig), high = ColumnAt(h, GridDist, trig);
  const GridPointPair top = GridPointsOf(low, high, -h, trig);
  const GridPointPair bottom = GridPointsOf(high, low, h, trig);
  return {top.a, top.b, bottom.a, bottom.b};
}

// The turns by the Y angle in (x, z) and by the X angle in (y, z), as in RotateZYX.
GridPointPair GridPointsOf(GridColumn a, GridColumn b, float z0, const FocalTrig& trig) {
  Double2 x{a.x1, b.x1}, y{a.y1, b.y1}, z = Splat(z0);
  TurnInPlace(x, z, trig.y);
  TurnInPlace(y, z, trig.x);
  return {{float(x[0]), float(y[0]), float(z[0])}, {float(x[1]), float(y[1]), float(z[1])}};
}

}  // namespace quorvex

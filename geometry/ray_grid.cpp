// FocalTrig, FocalPoint and GridPoint.
#include "geometry/ray_grid.h"

#include <cmath>

#include "geometry/rounding.h"

namespace quorvex {

namespace {

CosSin RoundedCosSin(float angle) {
  return {RoundToFloat(std::cos(double(angle))), RoundToFloat(std::sin(double(angle)))};
}

// (index - GridCenter) * GridSize / GridResF, in this order, rounded once.
float GridOffset(int index, float GridCenter, float GridResF, float GridSize) {
  return RoundToFloat(((double(index) - GridCenter) * GridSize) / GridResF);
}

}  // namespace

FocalTrig MakeFocalTrig(float FocalZ, float FocalY, float FocalX) {
  return {RoundedCosSin(FocalZ), RoundedCosSin(FocalY), RoundedCosSin(FocalX)};
}

Vec3 FocalPoint(float FocalDist, const FocalTrig& trig) {
  return RotateZYX({-FocalDist, 0.0f, 0.0f}, trig.z, trig.y, trig.x);
}

Vec3 GridPoint(int i, int j, float GridCenter, float GridResF, float GridSize, float GridDist,
               const FocalTrig& trig) {
  const float y0 = GridOffset(j, GridCenter, GridResF, GridSize);
  const float z0 = GridOffset(i, GridCenter, GridResF, GridSize);
  return RotateZYX({GridDist, y0, z0}, trig.z, trig.y, trig.x);
}

}  // namespace quorvex

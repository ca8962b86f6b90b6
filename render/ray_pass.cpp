// The ray pass.
#include "render/ray_pass.h"

#include <optional>

#include "geometry/box_intersection.h"
#include "render/primitives.h"

namespace quorvex {

namespace {

constexpr int kRayWidth = 1;
constexpr int kChordWidth = 3;
constexpr int kMarkerSize = 4;

}  // namespace

RayPassPrep PrepareRayPass(const SceneParams& params) {
  const FocalTrig trig = MakeFocalTrig(params.FocalZ, params.FocalY, params.FocalX);
  return {trig, FocalPoint(params.FocalDist, trig)};
}

void DrawRayPass(Canvas& canvas, const Camera& camera, const SceneParams& params,
                 const RayPassPrep& prep, CheckBoxes boxes) {
  // Every ray starts at the focal point and every marker sits on it: its pixel and its
  // marker's box are the same for the whole pass, so they are found once. The canvas
  // receives the same calls as from DrawLine3D and DrawPoint3D.
  const std::optional<Pixel> focalPixel = PixelOfPoint(camera, prep.focal);
  const std::optional<MarkerBox> marker = MarkerBoxOf(camera, prep.focal, kMarkerSize);
  const int n = params.GridRes;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const Vec3 grid = GridPoint(i, j, params.GridCenter, params.GridResF, params.GridSize,
                                  params.GridDist, prep.trig);
      const BoxHits hits = IntersectLineBox(prep.focal, grid);
      if (boxes.CBray) {
        DrawSegment(canvas, focalPixel, PixelOfPoint(camera, grid), kRayWidth, clLime);
      }
      if (hits.count == 2 && boxes.CBrisc) {
        DrawLine3D(canvas, camera, hits.hits[0], hits.hits[1], kChordWidth, clRed);
      }
      DrawMarker(canvas, marker, clAqua);
    }
  }
}

}  // namespace quorvex

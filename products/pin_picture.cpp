// The pinned ray's shape through a camera, and its drawing onto any canvas.
#include "products/pin_picture.h"

#include <cstdlib>
#include <optional>

#include "geometry/voxel_path.h"
#include "products/method_walk.h"
#include "products/picture_hints.h"
#include "products/ray_explanation.h"
#include "render/primitives.h"
#include "render/ray_pass.h"
#include "render/ray_rows.h"

namespace quorvex {

std::vector<Pixel> RejectedPixels(const Camera& camera, const RayRecord& ray, int near) {
  std::vector<Pixel> points;
  // The ray's hits are ringed: a candidate that lands on one of them (a point on an edge
  // that one face turns away and another accepts, or an end of the chord that the method
  // rejected and the check restored) is not crossed out there.
  std::vector<Pixel> hits;
  for (int k = 0; k < ray.hits.count; ++k) {
    if (const std::optional<Pixel> at = PixelOf(camera, ray.hits.hits[k])) hits.push_back(*at);
  }
  const auto onAHit = [&](Pixel p) {
    for (const Pixel& h : hits) {
      if (std::llabs(std::int64_t(p.x) - h.x) <= near &&
          std::llabs(std::int64_t(p.y) - h.y) <= near)
        return true;
    }
    return false;
  };
  for (const MethodStep& step : TraceMethod(ray.focal, ray.grid).steps) {
    if (step.kind != MethodStep::Kind::Rejected || step.known != 3) continue;
    const std::optional<Pixel> at = PixelOf(camera, step.point);
    if (at && !onAHit(*at)) points.push_back(*at);
  }
  return points;
}

namespace {

// The record of ray cell as the pass works it out, alone in its batch (the method's result
// does not depend on the rays beside it); nothing for a cell outside the grid.
std::optional<RayRecord> RecordOf(const Scene& scene, const Camera& camera, RayCell cell) {
  const int n = scene.params.GridRes;
  if (cell.row < 0 || cell.column < 0 || cell.row >= n || cell.column >= n) return std::nullopt;
  RayBatch b;
  RayRows(scene, camera).Fill(cell.row, cell.column, 1, false, true, b);
  return RayRecord{cell.row, cell.column, scene.focal, b.grid[0], b.hits[0], b.faces[0]};
}

PinShape PinOfRecord(const Scene& scene, const Camera& camera, const RayRecord& ray, int voxels) {
  PinShape pin;
  const RayCell cell{ray.row, ray.column};
  pin.ray = PixelsOfRay(scene, camera, cell);
  // Within a pixel of a hit at the picture's logical size: K device pixels.
  pin.rejected = RejectedPixels(camera, ray, camera.K);
  if (voxels > 0) {
    std::vector<VoxelStep> path;
    VoxelPath(ray.focal, ray.grid, voxels, path);
    VoxelWire(camera, path, voxels, pin.voxels);
  }
  return pin;
}

}  // namespace

PinShape PinOf(const Scene& scene, const Camera& camera, RayCell cell, int voxels) {
  const std::optional<RayRecord> ray = RecordOf(scene, camera, cell);
  return ray ? PinOfRecord(scene, camera, *ray, voxels) : PinShape{};
}

void DrawPin(Canvas& canvas, const PinShape& pin, int K) {
  const TColor magenta = FromRgb(kPinColor);
  // The voxels first, thin, so that the ray and its chord stay on top of their boxes.
  for (const PixelSegment& e : pin.voxels)
    DrawSegment(canvas, e.a, e.b, K * kPinVoxelWidth, magenta);
  DrawSegment(canvas, pin.ray.focal, pin.ray.grid, K * kRayWidth, magenta);
  DrawSegment(canvas, pin.ray.entry, pin.ray.exit, K * kChordWidth, magenta);
  canvas.SetPenColor(magenta);
  canvas.SetPenWidth(K * kPinMarkWidth);
  for (const std::optional<Pixel>& hit : {pin.ray.entry, pin.ray.exit}) {
    if (hit) canvas.Ring(hit->x, hit->y, K * kPinRingRadius);
  }
  canvas.SetPenColor(FromRgb(kRejectedColor));
  for (const Pixel& p : pin.rejected) canvas.Cross(p.x, p.y, K * kRejectedCrossArm);
}

void DrawPinnedRay(Canvas& canvas, const Scene& scene, int W, int H, int K, const PinnedRay& pin) {
  const SceneParams& p = scene.params;
  const Camera camera = MakeCamera(p.CamX, p.CamY, p.CamZ, W, H, K);
  const std::optional<RayRecord> ray = RecordOf(scene, camera, pin.cell);
  if (!ray) return;
  DrawPin(canvas, PinOfRecord(scene, camera, *ray, pin.voxels), K);
  if (pin.step <= 0) return;
  const MethodTrace trace = TraceMethod(ray->focal, ray->grid);
  const std::vector<WalkStep> steps = WalkMethod(trace);
  if (std::size_t(pin.step) <= steps.size())
    DrawWalkStep(canvas, camera, trace, steps[std::size_t(pin.step) - 1]);
}

}  // namespace quorvex

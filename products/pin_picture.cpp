// The pinned ray's shape through a camera, and its drawing onto any canvas.
#include "products/pin_picture.h"

#include <cstdlib>

#include "geometry/voxel_path.h"
#include "products/picture_hints.h"
#include "products/ray_explanation.h"
#include "render/primitives.h"
#include "render/ray_pass.h"
#include "render/ray_rows.h"

namespace quorvex {

namespace {

// 0xRRGGBB, as the front ends give colours, to the canvas's 0x00BBGGRR.
constexpr TColor CanvasColor(std::uint32_t rgb) {
  return ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

}  // namespace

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

PinShape PinOf(const Scene& scene, const Camera& camera, RayCell cell, int voxels) {
  PinShape pin;
  const int n = scene.params.GridRes;
  if (cell.row < 0 || cell.column < 0 || cell.row >= n || cell.column >= n) return pin;
  // The ray as the pass works it out, alone in its batch: the method's result does not
  // depend on the rays beside it.
  RayBatch b;
  RayRows(scene, camera).Fill(cell.row, cell.column, 1, true, true, b);
  const RayRecord ray{cell.row, cell.column, scene.focal, b.grid[0], b.hits[0], b.faces[0]};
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

void DrawPin(Canvas& canvas, const PinShape& pin, int K) {
  const TColor magenta = CanvasColor(kPinColor);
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
  canvas.SetPenColor(CanvasColor(kRejectedColor));
  for (const Pixel& p : pin.rejected) canvas.Cross(p.x, p.y, K * kRejectedCrossArm);
}

}  // namespace quorvex

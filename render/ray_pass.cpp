// The ray pass.
#include "render/ray_pass.h"

#include <algorithm>
#include <optional>

#include "render/primitives.h"
#include "render/ray_rows.h"

namespace quorvex {

void DrawRayPass(Canvas& canvas, const Camera& camera, const Scene& scene, CheckBoxes boxes,
                 std::vector<RayRecord>* record, const Palette& colors) {
  // Every ray starts at the focal point and every marker sits on it: its pixel and its
  // marker's box are the same for the whole pass, so they are found once. The canvas
  // receives the same calls as from DrawLine3D and DrawPoint3D.
  const std::optional<Pixel> focalPixel = PixelOf(camera, scene.focal);
  const std::optional<MarkerBox> marker = MarkerBoxOf(camera, scene.focal, kMarkerSize);
  const int rayWidth = kRayWidth * camera.K, chordWidth = kChordWidth * camera.K;
  const TColor rayColor = colors.rays, chordColor = colors.chords, markerColor = colors.marker;
  const int n = std::max(scene.params.GridRes, 0);
  RayRecord* rays = nullptr;
  if (record != nullptr) {
    record->resize(std::size_t(n) * std::size_t(n));
    rays = record->data();
  }
  const RayRows rows(scene, camera);
  // The batch is filled, then its calls issued ray after ray, in the usual order.
  rows.ForEachBatch(boxes.CBrisc, rays != nullptr, [&](const RayBatch& b) {
    if (rays != nullptr) {
      RayRecord* out = rays + std::size_t(b.row) * std::size_t(n) + std::size_t(b.column0);
      for (int k = 0; k < b.count; ++k) {
        out[k] = {b.row, b.column0 + k, scene.focal, b.grid[k], b.hits[k], b.faces[k]};
      }
    }
    for (int k = 0; k < b.count; ++k) {
      if (boxes.CBray) DrawSegment(canvas, focalPixel, b.end[k], rayWidth, rayColor);
      if (boxes.CBrisc && b.hits[k].count == 2) {
        DrawSegment(canvas, b.from[k], b.to[k], chordWidth, chordColor);
      }
      DrawMarker(canvas, marker, markerColor, camera.K);
    }
  });
}

}  // namespace quorvex

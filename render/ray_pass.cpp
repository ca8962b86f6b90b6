// The ray pass.
#include "render/ray_pass.h"

#include <algorithm>
#include <optional>

#include "geometry/box_intersection.h"
#include "render/primitives.h"

namespace quorvex {

namespace {

// Rays are worked out a batch at a time, each step for the whole batch before the next,
// and only then drawn. One ray's steps form a long chain of dependent roundings and
// divisions; steps of neighbouring rays are independent, and side by side the processor
// overlaps them. The calls the canvas receives are those of one ray after another.
constexpr int kBatch = 16;
// Points go two at a time: a batch cut short by the end of a row ends in a spare lane,
// which stays inside the arrays because a whole batch is even.
static_assert(kBatch % 2 == 0);

// The columns' first turns are found once per pass for grids up to this size, the largest
// the sliders give; a larger grid finds them afresh for every row.
constexpr int kKeptColumns = 64;

}  // namespace

void DrawRayPass(Canvas& canvas, const Camera& camera, const Scene& scene, CheckBoxes boxes,
                 std::vector<RayRecord>* record) {
  const SceneParams& params = scene.params;
  // Every ray starts at the focal point and every marker sits on it: its pixel and its
  // marker's box are the same for the whole pass, so they are found once. The canvas
  // receives the same calls as from DrawLine3D and DrawPoint3D.
  const std::optional<Pixel> focalPixel = PixelOf(camera, scene.focal);
  const std::optional<MarkerBox> marker = MarkerBoxOf(camera, scene.focal, kMarkerSize);
  const int n = params.GridRes;
  const auto column = [&](int j) {
    return MakeGridColumn(j, params.GridCenter, params.GridResF, params.GridSize,
                          params.GridDist, scene.trig);
  };
  const bool keepColumns = n <= kKeptColumns;
  GridColumn columns[kKeptColumns];
  if (keepColumns) {
    for (int j = 0; j < n; ++j) columns[j] = column(j);
  }

  Vec3 grid[kBatch];
  BoxHits hits[kBatch];
  BoxFaces faces[kBatch];
  RayRecord* rays = nullptr;
  if (record != nullptr) {
    record->resize(std::size_t(std::max(n, 0)) * std::size_t(std::max(n, 0)));
    rays = record->data();
  }
  std::optional<Pixel> end[kBatch], from[kBatch], to[kBatch];
  const auto drawsChord = [&](int k) { return boxes.CBrisc && hits[k].count == 2; };
  for (int i = 0; i < n; ++i) {
    const float z0 = GridOffset(i, params.GridCenter, params.GridResF, params.GridSize);
    for (int j0 = 0; j0 < n; j0 += kBatch) {
      const int m = std::min(kBatch, n - j0);
      for (int k = 0; k < m; k += 2) {
        const int j = j0 + k, next = std::min(j + 1, n - 1);
        const GridPointPair g = keepColumns
                                    ? GridPointsOf(columns[j], columns[next], z0, scene.trig)
                                    : GridPointsOf(column(j), column(next), z0, scene.trig);
        grid[k] = g.a;
        grid[k + 1] = g.b;
      }
      // One test per batch: a pass that records nothing takes the intersection it always
      // took.
      if (rays != nullptr) {
        IntersectLineBoxes(scene.focal, grid, m, hits, faces);
        RayRecord* out = rays + std::size_t(i) * std::size_t(n) + j0;
        for (int k = 0; k < m; ++k) out[k] = {i, j0 + k, scene.focal, grid[k], hits[k], faces[k]};
      } else {
        IntersectLineBoxes(scene.focal, grid, m, hits);
      }
      // Found whether rays are drawn or not: skipping them when they are not costs the
      // usual frame, with rays, some 4 % more instructions in the loop's layout.
      for (int k = 0; k < m; k += 2) {
        const PixelPair p = PixelsOf(camera, grid[k], grid[std::min(k + 1, m - 1)]);
        end[k] = p.a;
        end[k + 1] = p.b;
      }
      for (int k = 0; k < m; ++k) {
        if (!drawsChord(k)) continue;
        const PixelPair p = PixelsOf(camera, hits[k].hits[0], hits[k].hits[1]);
        from[k] = p.a;
        to[k] = p.b;
      }
      for (int k = 0; k < m; ++k) {
        if (boxes.CBray) DrawSegment(canvas, focalPixel, end[k], kRayWidth, clLime);
        if (drawsChord(k)) DrawSegment(canvas, from[k], to[k], kChordWidth, clRed);
        DrawMarker(canvas, marker, clAqua);
      }
    }
  }
}

}  // namespace quorvex

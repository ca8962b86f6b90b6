// RayRows: the rays of the grid worked out a batch of one row at a time: their grid
// points, their crossings of the cube and the pixels the pass draws them with. The ray
// pass draws from it and picking measures against it, so a ray is placed in one place.
#pragma once

#include <algorithm>
#include <optional>

#include "geometry/box_intersection.h"
#include "geometry/ray_grid.h"
#include "render/camera.h"
#include "render/scene.h"

namespace quorvex {

// Rays are worked out a batch at a time, each step for the whole batch before the next.
// One ray's steps form a long chain of dependent roundings and divisions; steps of
// neighbouring rays are independent, and side by side the processor overlaps them.
inline constexpr int kRayBatch = 16;
// Points go two at a time: a batch cut short by the end of a row ends in a spare lane,
// which stays inside the arrays because a whole batch is even.
static_assert(kRayBatch % 2 == 0);

// Rays (row, column0) .. (row, column0 + count - 1). Entries past count are work space.
struct RayBatch {
  int row = 0, column0 = 0, count = 0;
  Vec3 grid[kRayBatch];
  BoxHits hits[kRayBatch];
  BoxFaces faces[kRayBatch];  // only when the faces were asked for
  std::optional<Pixel> end[kRayBatch];  // the grid point's pixel, the green line's end
  // The chord's ends, only when chords were asked for and the line has two crossings.
  std::optional<Pixel> from[kRayBatch], to[kRayBatch];
};

class RayRows {
 public:
  RayRows(const Scene& scene, const Camera& camera);

  // Fills batch with rays (i, j0) .. (i, j0 + m - 1), 1 <= m <= kRayBatch, j0 + m <= n:
  // grid points, crossings (and their faces when withFaces), grid pixels, and the chord
  // pixels of two-crossing lines when withChords.
  [[gnu::always_inline]] inline void Fill(int i, int j0, int m, bool withChords, bool withFaces,
                                          RayBatch& batch) const;

  // Fill over the whole grid, row by row, handing each batch to visit.
  template <class Visit>
  void ForEachBatch(bool withChords, bool withFaces, Visit&& visit) const {
    RayBatch batch;
    for (int i = 0; i < n_; ++i) {
      for (int j0 = 0; j0 < n_; j0 += kRayBatch) {
        Fill(i, j0, std::min(kRayBatch, n_ - j0), withChords, withFaces, batch);
        visit(static_cast<const RayBatch&>(batch));
      }
    }
  }

 private:
  // The columns' first turns are found once per pass for grids up to this size, the
  // largest the sliders give; a larger grid finds them afresh for every row.
  static constexpr int kKeptColumns = 64;

  GridColumn Column(int j) const {
    return n_ <= kKeptColumns
               ? columns_[j]
               : MakeGridColumn(j, scene_.params.GridCenter, scene_.params.GridResF,
                                scene_.params.GridSize, scene_.params.GridDist, scene_.trig);
  }

  const Scene& scene_;
  const Camera& camera_;
  int n_;
  GridColumn columns_[kKeptColumns];
};

void RayRows::Fill(int i, int j0, int m, bool withChords, bool withFaces, RayBatch& b) const {
  const SceneParams& params = scene_.params;
  b.row = i;
  b.column0 = j0;
  b.count = m;
  const float z0 = GridOffset(i, params.GridCenter, params.GridResF, params.GridSize);
  for (int k = 0; k < m; k += 2) {
    const int j = j0 + k, next = std::min(j + 1, n_ - 1);
    const GridPointPair g = GridPointsOf(Column(j), Column(next), z0, scene_.trig);
    b.grid[k] = g.a;
    b.grid[k + 1] = g.b;
  }
  // A batch without faces takes the intersection that records nothing.
  if (withFaces) {
    IntersectLineBoxes(scene_.focal, b.grid, m, b.hits, b.faces);
  } else {
    IntersectLineBoxes(scene_.focal, b.grid, m, b.hits);
  }
  // Found whether rays are drawn or not: skipping them when they are not costs the usual
  // frame, with rays, some 4 % more instructions in the loop's layout.
  for (int k = 0; k < m; k += 2) {
    const PixelPair p = PixelsOf(camera_, b.grid[k], b.grid[std::min(k + 1, m - 1)]);
    b.end[k] = p.a;
    b.end[k + 1] = p.b;
  }
  for (int k = 0; k < m; ++k) {
    if (!withChords || b.hits[k].count != 2) continue;
    const PixelPair p = PixelsOf(camera_, b.hits[k].hits[0], b.hits[k].hits[1]);
    b.from[k] = p.a;
    b.to[k] = p.b;
  }
}

}  // namespace quorvex

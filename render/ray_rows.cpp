// RayRows: what depends on the scene alone, found once per pass.
#include "render/ray_rows.h"

namespace quorvex {

RayRows::RayRows(const Scene& scene, const Camera& camera)
    : scene_(scene), camera_(camera), n_(scene.params.GridRes) {
  const SceneParams& p = scene.params;
  if (n_ > kKeptColumns) return;
  for (int j = 0; j < n_; ++j) {
    columns_[j] = MakeGridColumn(j, p.GridCenter, p.GridResF, p.GridSize, p.GridDist, scene.trig);
  }
}

}  // namespace quorvex

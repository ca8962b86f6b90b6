// The grid of rays: outline and points through the camera.
#include "render/grid_of_rays.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "geometry/ray_grid.h"

namespace quorvex {

void DrawRayGrid(Canvas& canvas, const Camera& camera, const Scene& scene, const Palette& colors) {
  const SceneParams& p = scene.params;
  const int K = camera.K;
  canvas.SetPenColor(colors.grid);
  canvas.SetPenWidth(K * kGridEdgeWidth);
  canvas.SetBrushColor(colors.grid);
  const std::array<Vec3, 4> corners = GridCorners(p.GridSize, p.GridDist, scene.trig);
  for (int c = 0; c < 4; ++c) {
    const PixelPair ends = PixelsOf(camera, corners[c], corners[(c + 1) % 4]);
    if (ends.a && ends.b) canvas.GridEdge(ends.a->x, ends.a->y, ends.b->x, ends.b->y);
  }
  // Computed in long long: a pixel near the ends of the int range keeps its box whole.
  const long long reach = static_cast<long long>(K) * kGridPointReach;
  const auto clamp = [](long long v) {
    return int(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  for (int i = 0; i < p.GridRes; ++i) {
    for (int j = 0; j < p.GridRes; ++j) {
      const Vec3 g = GridPoint(i, j, p.GridCenter, p.GridResF, p.GridSize, p.GridDist, scene.trig);
      const std::optional<Pixel> at = PixelOf(camera, g);
      if (!at) continue;
      canvas.GridPoint(clamp(at->x - reach), clamp(at->y - reach), clamp(at->x + reach + 1),
                       clamp(at->y + reach + 1));
    }
  }
}

}  // namespace quorvex

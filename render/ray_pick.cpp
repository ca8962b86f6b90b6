// Picking a ray: the raster canvas's line rule run backwards for one pixel.
#include "render/ray_pick.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "render/ray_rows.h"

namespace quorvex {

namespace {

// Products of two 33-bit values.
__extension__ typedef unsigned __int128 Wide;

}  // namespace

std::optional<int> LineDistance2(Pixel a, Pixel b, int penWidth, Pixel p, int W, int H) {
  // In the line's own axes: steps k = 0 .. n - 1 along the major axis, each coloring the
  // band [m - below, m + above] across it, m = start + sign * floor((2 k d + n) / (2 n)).
  int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
  if (dx == 0 && dy == 0) return std::nullopt;
  const bool alongX = std::abs(dx) >= std::abs(dy);
  const int64_t majorStart = alongX ? a.x : a.y, minorStart = alongX ? a.y : a.x;
  const int64_t majorDelta = alongX ? dx : dy, minorDelta = alongX ? dy : dx;
  const int64_t pMajor = alongX ? p.x : p.y, pMinor = alongX ? p.y : p.x;
  const int64_t majorSize = alongX ? W : H, minorSize = alongX ? H : W;
  const int64_t n = std::abs(majorDelta), d = std::abs(minorDelta);
  const int64_t majorSign = majorDelta < 0 ? -1 : 1, minorSign = minorDelta < 0 ? -1 : 1;
  const int64_t width = std::max(penWidth, 1);
  const int64_t below = (width - 1) / 2, above = width / 2;
  constexpr int64_t R = kPickRadius;

  // Most lines pass far from p: the drawn pixels stay within half a pixel of the exact
  // line across the major axis, so a line more than this away there cannot come within
  // R of p over the 2 R + 1 steps that might.
  const double exact = double(minorStart) +
                       double(minorDelta) * (double(pMajor - majorStart) / double(majorDelta));
  if (std::abs(exact - double(pMinor)) > double(2 * R + 2 + std::max(below, above))) {
    return std::nullopt;
  }

  // The steps whose major coordinate lies within R of p and inside the bitmap.
  const int64_t lo = std::max<int64_t>(pMajor - R, 0), hi = std::min(pMajor + R, majorSize - 1);
  int64_t k0 = majorSign > 0 ? lo - majorStart : majorStart - hi;
  int64_t k1 = majorSign > 0 ? hi - majorStart : majorStart - lo;
  k0 = std::max<int64_t>(k0, 0);
  k1 = std::min(k1, n - 1);
  std::optional<int> best;
  for (int64_t k = k0; k <= k1; ++k) {
    const int64_t offset = int64_t((Wide(2) * k * d + n) / (Wide(2) * n));
    const int64_t m = minorStart + minorSign * offset;
    const int64_t bandLo = std::max<int64_t>(m - below, 0);
    const int64_t bandHi = std::min(m + above, minorSize - 1);
    if (bandLo > bandHi) continue;
    const int64_t across = pMinor < bandLo ? bandLo - pMinor : pMinor > bandHi ? pMinor - bandHi : 0;
    const int64_t along = majorStart + majorSign * k - pMajor;
    const int64_t d2 = along * along + across * across;
    if (d2 <= R * R && (!best || d2 < *best)) best = int(d2);
  }
  return best;
}

std::optional<RayCell> PickRay(const Scene& scene, int W, int H, CheckBoxes boxes, Pixel p) {
  const SceneParams& params = scene.params;
  if (p.x < 0 || p.y < 0 || p.x >= W || p.y >= H) return std::nullopt;
  if (!boxes.CBray && !boxes.CBrisc) return std::nullopt;
  const Camera camera = MakeCamera(params.CamX, params.CamY, params.CamZ, W, H);
  const std::optional<Pixel> focal = PixelOf(camera, scene.focal);
  std::optional<RayCell> picked;
  int best = kPickRadius * kPickRadius + 1;
  // Later drawn lies on top: of two as near, the later wins.
  const auto consider = [&](std::optional<Pixel> a, std::optional<Pixel> b, int penWidth, RayCell cell) {
    if (!a || !b) return;
    const std::optional<int> d2 = LineDistance2(*a, *b, penWidth, p, W, H);
    if (d2 && *d2 <= best) {
      best = *d2;
      picked = cell;
    }
  };
  const RayRows rows(scene, camera);
  rows.ForEachBatch(boxes.CBrisc, false, [&](const RayBatch& b) {
    for (int k = 0; k < b.count; ++k) {
      const RayCell cell{b.row, b.column0 + k};
      if (boxes.CBray) consider(focal, b.end[k], kRayWidth, cell);
      if (boxes.CBrisc && b.hits[k].count == 2) consider(b.from[k], b.to[k], kChordWidth, cell);
    }
  });
  return picked;
}

RayPixels PixelsOfRay(const Scene& scene, int W, int H, RayCell cell) {
  const SceneParams& params = scene.params;
  return PixelsOfRay(scene, MakeCamera(params.CamX, params.CamY, params.CamZ, W, H), cell);
}

RayPixels PixelsOfRay(const Scene& scene, const Camera& camera, RayCell cell) {
  RayBatch b;
  RayRows(scene, camera).Fill(cell.row, cell.column, 1, true, false, b);
  RayPixels r{PixelOf(camera, scene.focal), b.end[0], std::nullopt, std::nullopt};
  if (b.hits[0].count == 2) {
    r.entry = b.from[0];
    r.exit = b.to[0];
  } else if (b.hits[0].count == 1) {
    r.entry = PixelOf(camera, b.hits[0].hits[0]);
  }
  return r;
}

}  // namespace quorvex

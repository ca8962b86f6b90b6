// The frame: clear, cube and ray pass.
#include "render/frame.h"

#include <algorithm>
#include <limits>

#include "geometry/cube.h"
#include "render/grid_of_rays.h"
#include "render/labels.h"
#include "render/primitives.h"

namespace quorvex {

void ClearFrame(Canvas& canvas, int W, int H, TColor background) {
  canvas.SetSize(W, H);
  canvas.SetPenColor(background);
  canvas.SetBrushColor(background);
  canvas.Rectangle(0, 0, W, H);
}

void DrawCube(Canvas& canvas, const Camera& camera, TColor color) {
  for (const CubeEdge& e : kCubeEdges) DrawLine3D(canvas, camera, e.a, e.b, camera.K, color);
}

void DrawFrame(Canvas& canvas, int W, int H, const Scene& scene, CheckBoxes boxes,
               std::vector<RayRecord>* record) {
  DrawFrame(canvas, W, H, scene, boxes, Look{}, record);
}

void DrawFrame(Canvas& canvas, int W, int H, const Scene& scene, CheckBoxes boxes,
               const Look& look, std::vector<RayRecord>* record) {
  const int K = std::clamp(look.scale, kMinScale, kMaxScale);
  const Palette& colors = PaletteOf(look.theme);
  // Every front end keeps K W and K H within kMaxImageSide; a side beyond the int range
  // is held at its top rather than wrapped.
  const auto device = [K](int side) {
    return int(std::min<long long>(static_cast<long long>(K) * side, std::numeric_limits<int>::max()));
  };
  ClearFrame(canvas, device(W), device(H), colors.background);
  const SceneParams& p = scene.params;
  const Camera camera = MakeCamera(p.CamX, p.CamY, p.CamZ, W, H, K);
  DrawCube(canvas, camera, colors.edges);
  DrawRayPass(canvas, camera, scene, boxes, record, colors);
  if (look.grid) DrawRayGrid(canvas, camera, scene, colors);
  if (look.labels) DrawLabels(canvas, camera, colors);
}

}  // namespace quorvex

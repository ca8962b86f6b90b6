// The frame: clear, cube and ray pass.
#include "render/frame.h"

#include "geometry/cube.h"
#include "render/primitives.h"

namespace quorvex {

void ClearFrame(Canvas& canvas, int W, int H) {
  canvas.SetSize(W, H);
  canvas.SetPenColor(clBlack);
  canvas.SetBrushColor(clBlack);
  canvas.Rectangle(0, 0, W, H);
}

void DrawCube(Canvas& canvas, const Camera& camera) {
  for (const CubeEdge& e : kCubeEdges) DrawLine3D(canvas, camera, e.a, e.b, 1, clWhite);
}

void DrawFrame(Canvas& canvas, int W, int H, const Scene& scene, CheckBoxes boxes,
               std::vector<RayRecord>* record) {
  ClearFrame(canvas, W, H);
  const SceneParams& p = scene.params;
  const Camera camera = MakeCamera(p.CamX, p.CamY, p.CamZ, W, H);
  DrawCube(canvas, camera);
  DrawRayPass(canvas, camera, scene, boxes, record);
}

}  // namespace quorvex

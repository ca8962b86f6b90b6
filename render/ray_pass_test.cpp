// The ray pass works its rays out in batches and finds the focal point's pixel and marker
// box once per redraw. Its calls must be exactly those of the plain pass that draws every
// ray with DrawLine3D and every marker with DrawPoint3D, the focal point projected afresh
// each time.
#include "render/ray_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "geometry/box_intersection.h"
#include "geometry/ray_grid.h"
#include "render/primitives.h"
#include "render/recording_canvas_test.h"
#include "render/scene.h"

namespace quorvex {
namespace {

std::vector<std::string> PlainPass(const Camera& camera, const Scene& scene, CheckBoxes boxes) {
  const SceneParams& p = scene.params;
  RecordingCanvas canvas;
  for (int i = 0; i < p.GridRes; ++i) {
    for (int j = 0; j < p.GridRes; ++j) {
      const Vec3 grid =
          GridPoint(i, j, p.GridCenter, p.GridResF, p.GridSize, p.GridDist, scene.trig);
      const BoxHits hits = IntersectLineBox(scene.focal, grid);
      if (boxes.CBray) DrawLine3D(canvas, camera, scene.focal, grid, 1, clLime);
      if (hits.count == 2 && boxes.CBrisc) {
        DrawLine3D(canvas, camera, hits.hits[0], hits.hits[1], 3, clRed);
      }
      DrawPoint3D(canvas, camera, scene.focal, 4, clAqua);
    }
  }
  return canvas.calls;
}

struct Case {
  SliderPositions sliders;
  CheckBoxes boxes;
  int W, H;
};

void ExpectSameCalls(const Case& c) {
  const Scene scene = MakeScene(c.sliders);
  const SceneParams& p = scene.params;
  const Camera camera = MakeCamera(p.CamX, p.CamY, p.CamZ, c.W, c.H);
  RecordingCanvas canvas;
  DrawRayPass(canvas, camera, scene, c.boxes);
  EXPECT_EQ(canvas.calls, PlainPass(camera, scene, c.boxes));
}

TEST(DrawRayPass, IssuesTheCallsOfThePlainPass) {
  SliderPositions bench;
  bench.gridRes = 64;
  bench.camXDegrees = 20;
  bench.camZDegrees = 30;
  ExpectSameCalls({{}, {}, 400, 300});
  ExpectSameCalls({bench, {}, 400, 300});
  ExpectSameCalls({bench, {}, 3840, 2160});
  ExpectSameCalls({bench, {false, true}, 1600, 1200});
  ExpectSameCalls({bench, {true, false}, 0, 0});
}

// Rays are worked out in batches, two at a time, with the columns' first turns kept for
// grids of up to 64 columns. Rows that end in a part batch or an odd ray, and a grid wider
// than the sliders allow, must still give every call of the plain pass.
TEST(DrawRayPass, IssuesTheCallsOfThePlainPassForEveryBatchShape) {
  for (const int n : {1, 2, 15, 16, 17, 31, 33, 63, 64, 65, 70}) {
    SliderPositions s;
    s.gridRes = n;
    s.focalZDegrees = 25;
    s.focalYDegrees = -40;
    s.camXDegrees = 20;
    s.camZDegrees = 30;
    SCOPED_TRACE(testing::Message() << "grid " << n << " x " << n);
    ExpectSameCalls({s, {}, 400, 300});
  }
}

// On a 1600-pixel square the viewer's eye lies at y = -100: a focal point turned there
// has no pixel, and the pass must then skip its rays and markers, as the plain pass does.
TEST(DrawRayPass, SkipsRaysAndMarkersOfAFocalPointAtTheEye) {
  SliderPositions s;
  s.focalZDegrees = 90;
  s.focalDist = 100;
  const Scene scene = MakeScene(s);
  const Camera camera = MakeCamera(0, 0, 0, 1600, 1600);
  ASSERT_FALSE(PixelOf(ProjectPoint(scene.focal, camera), 1600, 1600));
  RecordingCanvas canvas;
  DrawRayPass(canvas, camera, scene, {});
  const std::vector<std::string> plain = PlainPass(camera, scene, {});
  EXPECT_EQ(canvas.calls, plain);
  for (const std::string& call : plain) EXPECT_NE(call.rfind("Ellipse", 0), 0u) << call;
}

TEST(DrawRayPass, IssuesTheCallsOfThePlainPassAtRandomSettings) {
  std::mt19937 random(7);
  const auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int k = 0; k < 200 && !testing::Test::HasFailure(); ++k) {
    Case c;
    for (const Slider& slider : kSliders) {
      // Grids up to 12 x 12 keep the plain pass quick; the test above has the larger ones.
      const int hi = slider.unit == SliderUnit::RaysPerSide ? 12 : slider.max;
      c.sliders.*slider.position = in(slider.min, hi);
    }
    c.boxes = {in(0, 1) == 1, in(0, 1) == 1};
    c.W = in(0, 4000);
    c.H = in(0, 4000);
    SCOPED_TRACE(testing::Message() << "case " << k);
    ExpectSameCalls(c);
  }
}

}  // namespace
}  // namespace quorvex

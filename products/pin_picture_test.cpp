// The pin drawn into a picture: where it lies is what the window pins at the picture's
// own size, and it is drawn in the window's order, widths and colours, K times as wide.
#include "products/pin_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "products/frame_products.h"
#include "products/method_walk.h"
#include "products/shown_frame.h"
#include "render/recording_canvas_test.h"

namespace quorvex {
namespace {

FrameSettings Frame(int focalZ, int camZ, int gridRes, int gridDist) {
  FrameSettings s;
  s.sliders.focalZDegrees = focalZ;
  s.sliders.camZDegrees = camZ;
  s.sliders.gridRes = gridRes;
  s.sliders.gridDist = gridDist;
  s.width = 240;
  s.height = 180;
  return s;
}

bool Same(const std::optional<Pixel>& a, const std::optional<Pixel>& b) {
  return a.has_value() == b.has_value() && (!a || (a->x == b->x && a->y == b->y));
}

// At scale 1 the pin of every cell is the window's: its ray's pixels, its crosses and its
// voxels' wire, as the window's frame finds them.
TEST(PinOf, IsWhatTheWindowPinsAtTheLogicalSize) {
  int crosses = 0;
  for (const FrameSettings& settings :
       {Frame(0, 0, 5, 300), Frame(45, 30, 7, 0), Frame(-90, 45, 5, 150)}) {
    const Scene scene = MakeScene(settings.sliders);
    ShownFrame frame;
    RasterCanvas bitmap;
    frame.Draw(settings, scene, bitmap, true, nullptr);
    frame.SetVoxelGrid(4);
    const SceneParams& p = scene.params;
    const Camera camera = MakeCamera(p.CamX, p.CamY, p.CamZ, settings.width, settings.height);
    const int n = settings.sliders.gridRes;
    for (int row = 0; row < n; ++row) {
      for (int column = 0; column < n; ++column) {
        const RayCell cell{row, column};
        const std::string name = "cell " + std::to_string(row) + "," + std::to_string(column);
        const PinShape pin = PinOf(scene, camera, cell, 4);
        const RayPixels window = PixelsOfRay(scene, settings.width, settings.height, cell);
        EXPECT_TRUE(Same(pin.ray.focal, window.focal) && Same(pin.ray.grid, window.grid) &&
                    Same(pin.ray.entry, window.entry) && Same(pin.ray.exit, window.exit))
            << name;
        const std::vector<Pixel> rejected = frame.RejectedOf(cell);
        ASSERT_EQ(pin.rejected.size(), rejected.size()) << name;
        for (std::size_t k = 0; k < rejected.size(); ++k) {
          EXPECT_TRUE(Same(pin.rejected[k], rejected[k])) << name;
        }
        const std::vector<PixelSegment> wire = frame.VoxelWireOf(cell);
        ASSERT_EQ(pin.voxels.size(), wire.size()) << name;
        for (std::size_t k = 0; k < wire.size(); ++k) {
          EXPECT_TRUE(Same(pin.voxels[k].a, wire[k].a) && Same(pin.voxels[k].b, wire[k].b)) << name;
        }
        crosses += int(rejected.size());
      }
    }
  }
  // The frames hold crosses to compare, not only rays without them.
  EXPECT_GT(crosses, 0);
}

TEST(PinOf, ScalesWithTheCameraAndIsEmptyOutsideTheGrid) {
  const FrameSettings settings = Frame(30, 20, 5, 300);
  const Scene scene = MakeScene(settings.sliders);
  const SceneParams& p = scene.params;
  const Camera one = MakeCamera(p.CamX, p.CamY, p.CamZ, settings.width, settings.height, 1);
  const Camera two = MakeCamera(p.CamX, p.CamY, p.CamZ, settings.width, settings.height, 2);
  const PinShape a = PinOf(scene, one, {2, 3}, 2), b = PinOf(scene, two, {2, 3}, 2);
  ASSERT_TRUE(a.ray.entry && b.ray.entry && a.ray.grid && b.ray.grid);
  // Twice as far from the corner, within the pixel each rounds down to.
  EXPECT_LE(std::abs(b.ray.entry->x - 2 * a.ray.entry->x), 1);
  EXPECT_LE(std::abs(b.ray.grid->y - 2 * a.ray.grid->y), 1);
  EXPECT_EQ(a.voxels.size(), b.voxels.size());
  EXPECT_FALSE(a.voxels.empty());
  for (const RayCell outside : {RayCell{5, 0}, RayCell{0, 5}, RayCell{-1, 2}}) {
    const PinShape none = PinOf(scene, one, outside, 2);
    EXPECT_TRUE(!none.ray.focal && !none.ray.entry && none.voxels.empty() && none.rejected.empty());
  }
}

TEST(DrawPin, DrawsInTheWindowsOrderWidthsAndColoursKTimesAsWide) {
  PinShape pin;
  pin.ray = {Pixel{1, 2}, Pixel{30, 40}, Pixel{10, 12}, Pixel{20, 25}};
  pin.voxels = {{Pixel{5, 5}, Pixel{6, 6}}};
  pin.rejected = {Pixel{7, 8}};
  RecordingCanvas canvas;
  DrawPin(canvas, pin, 2);
  const std::vector<std::string> expected = {
      "PenColor 16711935", "PenWidth 2",  "MoveTo 5 5",    "LineTo 6 6",     // a voxel's edge
      "PenColor 16711935", "PenWidth 2",  "MoveTo 1 2",    "LineTo 30 40",   // the ray
      "PenColor 16711935", "PenWidth 6",  "MoveTo 10 12",  "LineTo 20 25",   // its chord
      "PenColor 16711935", "PenWidth 4",  "Ring 10 12 10", "Ring 20 25 10",  // its hits
      "PenColor 39423",    "Cross 7 8 8",                                    // a rejected one
  };
  EXPECT_EQ(canvas.calls, expected);

  // One hit: one ring, no chord.
  pin.ray.exit.reset();
  pin.voxels.clear();
  pin.rejected.clear();
  RecordingCanvas one;
  DrawPin(one, pin, 1);
  EXPECT_EQ(one.calls, (std::vector<std::string>{"PenColor 16711935", "PenWidth 1", "MoveTo 1 2",
                                                 "LineTo 30 40", "PenColor 16711935", "PenWidth 2",
                                                 "Ring 10 12 5", "PenColor 39423"}));
}

// The pinned ray of a frame: the pin, then the step asked for over it; a step the walk
// does not have adds nothing, and neither does a cell outside the grid.
TEST(DrawPinnedRay, IsThePinThenTheStepAskedFor) {
  const FrameSettings settings = Frame(45, 30, 5, 150);
  const Scene scene = MakeScene(settings.sliders);
  const SceneParams& p = scene.params;
  const Camera camera = MakeCamera(p.CamX, p.CamY, p.CamZ, 160, 120, 2);
  const RayCell cell{1, 3};
  const PinShape shape = PinOf(scene, camera, cell, 2);
  std::vector<RayRecord> rays;
  DrawProducts(scene, settings.boxes, 160, 120, {.rays = &rays});
  const MethodTrace trace = TraceMethod(scene.focal, rays[1 * 5 + 3].grid);
  const std::vector<WalkStep> steps = WalkMethod(trace);
  ASSERT_EQ(steps.size(), 7u);
  for (const int step : {0, 1, 4, 7, 8}) {
    SCOPED_TRACE("step " + std::to_string(step));
    RecordingCanvas drawn, expected;
    DrawPinnedRay(drawn, scene, 160, 120, 2, PinnedRay{cell, 2, step});
    DrawPin(expected, shape, 2);
    if (step >= 1 && step <= 7) DrawWalkStep(expected, camera, trace, steps[std::size_t(step) - 1]);
    EXPECT_EQ(drawn.calls, expected.calls);
  }
  RecordingCanvas outside;
  DrawPinnedRay(outside, scene, 160, 120, 2, PinnedRay{{5, 0}, 2, 1});
  EXPECT_TRUE(outside.calls.empty());
}

}  // namespace
}  // namespace quorvex

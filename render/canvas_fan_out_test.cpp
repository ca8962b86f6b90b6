// CanvasFanOut: each canvas receives the calls it would have received alone.
#include "render/canvas_fan_out.h"

#include <gtest/gtest.h>

#include "render/frame.h"
#include "render/recording_canvas_test.h"

namespace quorvex {
namespace {

// Compares the call lists of recording canvases behind a fan-out with a list drawn directly or
// written out by hand, then runs a frame with no canvas at all.
TEST(CanvasFanOut, EachCanvasGetsEveryCallInOrder) {
  SliderPositions s;
  s.gridRes = 9;
  s.camXDegrees = 35;
  const Scene scene = MakeScene(s);
  RecordingCanvas alone, first, second;
  DrawFrame(alone, 320, 200, scene, {});
  CanvasFanOut both;
  both.Add(first);
  both.Add(second);
  DrawFrame(both, 320, 200, scene, {});
  // Without this, three empty lists would compare equal and the test would pass having drawn
  // nothing.
  ASSERT_FALSE(alone.calls.empty());
  EXPECT_EQ(first.calls, alone.calls);
  EXPECT_EQ(second.calls, alone.calls);
}

TEST(CanvasFanOut, PassesTextOnToEachCanvas) {
  RecordingCanvas first, second;
  CanvasFanOut both;
  both.Add(first);
  both.Add(second);
  // DrawFrame with the default look draws no labels, so Text needs its own call.
  both.Text(7, -8, 13, "x+");
  const std::vector<std::string> expected = {"Text 7 -8 13 x+"};
  EXPECT_EQ(first.calls, expected);
  EXPECT_EQ(second.calls, expected);
}

TEST(CanvasFanOut, WithoutCanvasesStillRunsThePassForItsRecord) {
  CanvasFanOut none;
  std::vector<RayRecord> record;
  // The default grid is 5 x 5, hence 25 records even though no canvas receives a call.
  DrawFrame(none, 400, 300, MakeScene({}), {}, &record);
  EXPECT_EQ(record.size(), 25u);
}

}  // namespace
}  // namespace quorvex

/*
 * Checks the exact canvas calls, in order, that lines and markers produce through a real camera. A
 * RecordingCanvas keeps each call as text, so both the projected pixels and the order of pen,
 * brush and drawing calls are pinned.
 */
#include "render/primitives.h"

#include <gtest/gtest.h>

#include "render/recording_canvas_test.h"

namespace quorvex {
namespace {

using Calls = std::vector<std::string>;

TEST(DrawLine3D, SetsThePenThenMovesAndDraws) {
  RecordingCanvas canvas;
  DrawLine3D(canvas, MakeCamera(0, 0, 0, 400, 300), {100, 100, 100}, {100, -100, 100}, 3, clRed);
  // The scale is 300 * 0.0025 = 0.75, so each coordinate becomes 75 in size. The first end divides
  // by 1.1875, giving 63.2 and pixel (263, 213); the second, nearer the eye, by 0.8125, giving
  // 92.3 and (292, 242).
  const Calls expected = {"PenColor 255", "PenWidth 3", "MoveTo 263 213", "LineTo 292 242"};
  EXPECT_EQ(canvas.calls, expected);
}

TEST(DrawPoint3D, DefaultFocalMarker) {
  RecordingCanvas canvas;
  DrawPoint3D(canvas, MakeCamera(0, 0, 0, 400, 300), {-200, 0, 0}, 4, clAqua);
  const Calls expected = {"PenColor 16776960", "PenWidth 1", "BrushColor 16776960",
                          "Ellipse 46 146 54 154"};
  EXPECT_EQ(canvas.calls, expected);
}

TEST(DrawPoint3D, EachCornerIsItsOwnTruncation) {
  // On a 400 x 400 image the scale is exactly 1, so x = -197.5 puts the centre sum at
  // 2.5: trunc(-1.5) = -1 and trunc(6.5) = 6, a box 7 pixels wide, not 8.
  RecordingCanvas canvas;
  DrawPoint3D(canvas, MakeCamera(0, 0, 0, 400, 400), {-197.5f, 0, 0}, 4, clAqua);
  ASSERT_EQ(canvas.calls.size(), 4u);
  EXPECT_EQ(canvas.calls[3], "Ellipse -1 196 6 204");
}

TEST(Primitives, APointAtOrBesideTheEyeSkipsThePrimitiveWhole) {
  // 1600 x 1600: the eye lies on the face y = -100.
  const Camera cam = MakeCamera(0, 0, 0, 1600, 1600);
  const Vec3 atEye{100, -100, 100};
  // Here the divisor is tiny but not 0: x lands billions of pixels out, beyond the int range, so
  // the point has no pixel.
  const Vec3 besideEye{100, -99.99999f, 0};
  const Vec3 ordinary{0, 0, 0};
  for (const Vec3 bad : {atEye, besideEye}) {
    RecordingCanvas canvas;
    DrawLine3D(canvas, cam, ordinary, bad, 1, clWhite);
    DrawLine3D(canvas, cam, bad, ordinary, 1, clWhite);
    DrawPoint3D(canvas, cam, bad, 4, clAqua);
    EXPECT_TRUE(canvas.calls.empty());
  }
  RecordingCanvas canvas;
  DrawLine3D(canvas, cam, ordinary, {100, 100, 100}, 1, clWhite);
  // The same camera still draws a line whose ends both have pixels.
  EXPECT_EQ(canvas.calls.size(), 4u);
}

TEST(Primitives, ZeroSizedImageDrawsAtTheCentre) {
  RecordingCanvas canvas;
  const Camera cam = MakeCamera(0.5f, 1, -2, 0, 0);
  DrawLine3D(canvas, cam, {-100, -100, -100}, {100, 100, 100}, 1, clWhite);
  DrawPoint3D(canvas, cam, {-200, 0, 0}, 4, clAqua);
  // The scale is 0, so every offset is 0 whatever the angles; the marker keeps its size of 4 each
  // way.
  const Calls expected = {"PenColor 16777215", "PenWidth 1", "MoveTo 0 0", "LineTo 0 0",
                          "PenColor 16776960", "PenWidth 1", "BrushColor 16776960",
                          "Ellipse -4 -4 4 4"};
  EXPECT_EQ(canvas.calls, expected);
}

}  // namespace
}  // namespace quorvex

// Frames with points at or beside the viewer's eye, drawn on the raster canvas: such
// points project to pixels hundreds of thousands of pixels away, or to none at all, and
// the frame must still come back at once with every line's visible part in place.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "render/frame.h"
#include "render/raster_canvas.h"
#include "render/ray_pass.h"
#include "render/scene.h"

namespace quorvex {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu, kGreen = 0xFF00FF00u,
                        kRed = 0xFFFF0000u, kCyan = 0xFF00FFFFu;

// A frame is milliseconds; one that walked its lines' full length would take seconds.
// The budget is the processor time the frame itself used, so a machine busy with other
// work (a parallel test run, a package build) does not make a sound frame look slow.
constexpr double kFrameBudgetSeconds = 1.0;

struct Drawn {
  RasterCanvas canvas;
  double seconds;
};

Drawn Draw(const SliderPositions& s, int W, int H, CheckBoxes boxes = {}) {
  const Scene scene = MakeScene(s);
  Drawn d;
  const std::clock_t start = std::clock();
  DrawFrame(d.canvas, W, H, scene, boxes);
  d.seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  return d;
}

int Count(const RasterCanvas& c, std::uint32_t color) {
  int n = 0;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) n += c.Pixel(x, y) == color;
  return n;
}

bool OnlyPictureColors(const RasterCanvas& c) {
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const std::uint32_t p = c.Pixel(x, y);
      if (p != kBlack && p != kWhite && p != kGreen && p != kRed && p != kCyan) return false;
    }
  return true;
}

SliderPositions FocalBesideTheEye() {
  SliderPositions s;  // --focal-z 87 --focal-dist 534
  s.focalZDegrees = 87;
  s.focalDist = 534;
  return s;
}

// The focal point lands at a scaled depth next to -400: its marker is the box
// (-171405, 146) to (-171397, 154) and every ray starts at (-171401, 150).
TEST(PointsBesideTheEye, FarFocalPointDrawsEveryRaysVisiblePartAtOnce) {
  const Drawn d = Draw(FocalBesideTheEye(), 400, 300);
  EXPECT_LT(d.seconds, kFrameBudgetSeconds);
  ASSERT_EQ(d.canvas.Width(), 400);
  ASSERT_EQ(d.canvas.Height(), 300);
  EXPECT_TRUE(OnlyPictureColors(d.canvas));

  // The five rows of rays end at y = 106, 128, 150, 171 and 193, some 171,600 pixels to
  // the right of their start; by Bresenham's rule each has reached its end row long
  // before it enters the image, so the left column shows exactly those five pixels.
  std::string column;
  for (int y = 0; y < 300; ++y) {
    const std::uint32_t p = d.canvas.Pixel(0, y);
    if (p != kBlack) column += std::to_string(y) + (p == kGreen ? "g " : "? ");
  }
  EXPECT_EQ(column, "106g 128g 150g 171g 193g ");

  // Row 150 carries the middle ray of the middle row, drawn last in its row: green from
  // the left edge up to where the cube's edge (x = 107, white) and its chord begin.
  for (int x = 0; x < 107; ++x) ASSERT_EQ(d.canvas.Pixel(x, 150), kGreen) << "x = " << x;

  // The chords lie inside the cube's outline and are drawn; the marker is far outside.
  EXPECT_GT(Count(d.canvas, kRed), 0);
  EXPECT_EQ(Count(d.canvas, kCyan), 0);
}

// Only the rays were far away: with them switched off, the picture is the cube and the
// chords, as with the focal point anywhere else.
TEST(PointsBesideTheEye, WithoutRaysNoPixelLeavesTheCubesOutline) {
  const Drawn d = Draw(FocalBesideTheEye(), 400, 300, CheckBoxes{false, true});
  EXPECT_EQ(Count(d.canvas, kGreen), 0);
  EXPECT_EQ(Count(d.canvas, kCyan), 0);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      if (d.canvas.Pixel(x, y) != kBlack) {
        // The outer square of the default camera runs from (107, 57) to (292, 242).
        ASSERT_TRUE(x >= 107 && x <= 292 && y >= 57 && y <= 242) << x << ", " << y;
      }
}

// A 1600-pixel square scales the cube by 4: the face y = -100 sits at a scaled depth of
// -400, on the eye (D = 0). The eight edges with a corner there have no pixel and are
// skipped; the four of the far face are drawn, and so is everything else.
TEST(PointsAtTheEye, NearFaceEdgesAreSkippedAndTheFarFaceDrawn) {
  const Drawn cubeOnly = Draw({}, 1600, 1600, CheckBoxes{false, false});
  EXPECT_LT(cubeOnly.seconds, kFrameBudgetSeconds);
  // The far face projects to the square from (600, 600) to (1000, 1000): its outline,
  // 4 x 400 pixels, is all the white there is.
  int white = 0;
  for (int y = 0; y < 1600; ++y)
    for (int x = 0; x < 1600; ++x) {
      if (cubeOnly.canvas.Pixel(x, y) != kWhite) continue;
      ++white;
      const bool onRing = ((x == 600 || x == 1000) && y >= 600 && y <= 1000) ||
                          ((y == 600 || y == 1000) && x >= 600 && x <= 1000);
      ASSERT_TRUE(onRing) << "white pixel off the far face at " << x << ", " << y;
    }
  EXPECT_EQ(white, 1600);
  // The marker at (0, 800), half of it inside the image.
  EXPECT_EQ(cubeOnly.canvas.Pixel(0, 800), kCyan);

  const Drawn all = Draw({}, 1600, 1600);
  EXPECT_LT(all.seconds, kFrameBudgetSeconds);
  EXPECT_TRUE(OnlyPictureColors(all.canvas));
  // The first ray runs from (0, 800) to (4800, -800), leaving the image at the top; its
  // chord starts at (300, 700), drawn over it. Before the chord the ray shows.
  EXPECT_EQ(all.canvas.Pixel(150, 750), kGreen);
  EXPECT_EQ(all.canvas.Pixel(300, 700), kRed);
}

// Around the 1600 square the near face lies just in front of or just behind the eye: its
// corners project some 640,000 pixels out, inside the 32-bit range, so they are drawn and
// clipped. Every such frame finishes at once in the picture's colors.
TEST(PointsAtTheEye, ImageSidesAroundTheEyeDrawInNormalTime) {
  struct Case {
    int W, H;
    SliderPositions s;
  };
  SliderPositions turned;
  turned.camXDegrees = 90;  // the eye on the face z = +100 instead
  SliderPositions dense;
  dense.gridRes = 64;
  const Case cases[] = {
      {1599, 1599, {}}, {1600, 1600, {}},    {1601, 1601, {}},     {1600, 2000, {}},
      {1600, 1600, turned}, {1601, 1601, turned}, {1600, 1600, dense}, {1601, 1601, dense},
      {400, 300, FocalBesideTheEye()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " cam-x " << c.s.camXDegrees << " grid "
                                    << c.s.gridRes);
    const Drawn d = Draw(c.s, c.W, c.H);
    EXPECT_LT(d.seconds, kFrameBudgetSeconds);
    EXPECT_EQ(d.canvas.Width(), c.W);
    EXPECT_EQ(d.canvas.Height(), c.H);
    EXPECT_TRUE(OnlyPictureColors(d.canvas));
    EXPECT_GT(Count(d.canvas, kWhite), 0);
    EXPECT_GT(Count(d.canvas, kGreen), 0);
  }
}

}  // namespace
}  // namespace quorvex

// The QPainter baseline must draw the picture the raster canvas draws, or the ratio of
// their times compares different work.
#include "bench/qpainter_canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ios>
#include <map>

#include "bench/bench_scene.h"
#include "render/raster_canvas.h"

namespace quorvex::bench {
namespace {

// The boxes and lines below are chosen against this size: {30, 20, 45, 40}, for one, runs past
// both the right and the bottom edge.
constexpr int kW = 40;
constexpr int kH = 30;

// The pixels where the two canvases differ after the same calls on a black bitmap.
int DifferingPixels(const std::function<void(Canvas&)>& draw, int W = kW, int H = kH) {
  RasterCanvas raster;
  QPainterCanvas painter;
  for (Canvas* c : {static_cast<Canvas*>(&raster), static_cast<Canvas*>(&painter)}) {
    ClearFrame(*c, W, H);
    draw(*c);
  }
  // Taken only after the drawing: Image() ends the painter, and the canvas then ignores drawing
  // calls until the next SetSize.
  const QImage& image = painter.Image();
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
  EXPECT_EQ(image.size(), QSize(W, H));
  int differing = 0;
  for (int y = 0; y < H; ++y) {
    // An RGB32 scan line is one 32-bit word per pixel, so the comparison below covers the top byte
    // as well as the color.
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < W; ++x) differing += row[x] != raster.Pixel(x, y);
  }
  return differing;
}

TEST(QPainterCanvas, RectanglesCoverTheHalfOpenBoxWithAPenRing) {
  // The second box is the first with its corners swapped. {3, 4, 4, 15} is one pixel wide, {3, 4,
  // 5, 6} is all ring with no inside, and {7, 7, 7, 12} is empty.
  const int boxes[][4] = {{3, 4, 20, 15}, {20, 15, 3, 4}, {3, 4, 4, 15}, {3, 4, 5, 6},
                          {-5, -6, 10, 12}, {30, 20, 45, 40}, {7, 7, 7, 12}, {0, 0, kW, kH}};
  for (const auto& b : boxes) {
    EXPECT_EQ(DifferingPixels([&](Canvas& c) {
                c.SetPenColor(clWhite);
                c.SetBrushColor(clRed);
                c.Rectangle(b[0], b[1], b[2], b[3]);
              }),
              0)
        << b[0] << ' ' << b[1] << ' ' << b[2] << ' ' << b[3];
  }
}

// Qt leaves out the end of larger coordinate, so only rightward and downward lines agree.
TEST(QPainterCanvas, ThinLinesLeaveOutTheirEndPixel) {
  // The slanted line is an exact diagonal, 17 by 17, so its path never passes between two pixels.
  // {5, 5, 5, 5} has no length and draws nothing.
  const int lines[][4] = {{3, 4, 20, 4}, {3, 4, 3, 20}, {3, 4, 20, 21}, {5, 5, 5, 5},
                          {-10, 8, 50, 8}, {12, -40, 12, 7}};
  for (const auto& l : lines) {
    EXPECT_EQ(DifferingPixels([&](Canvas& c) {
                c.SetPenColor(clLime);
                c.SetPenWidth(1);
                c.MoveTo(l[0], l[1]);
                c.LineTo(l[2], l[3]);
              }),
              0)
        << l[0] << ' ' << l[1] << ' ' << l[2] << ' ' << l[3];
  }
}

// Both lines run along an axis, because the sides of slanted wide lines may differ by a pixel. The
// second starts at (30, 10), where the first LineTo left the position.
TEST(QPainterCanvas, WideLinesSpreadAcrossTheMinorAxis) {
  EXPECT_EQ(DifferingPixels([](Canvas& c) {
              c.SetPenColor(clRed);
              c.SetPenWidth(3);
              c.MoveTo(3, 10);
              c.LineTo(30, 10);
              c.LineTo(30, 25);
            }),
            0);
}

TEST(QPainterCanvas, TheFocalMarkerIsTheRasterCanvasDisc) {
  EXPECT_EQ(DifferingPixels([](Canvas& c) {
              c.SetPenColor(clAqua);
              c.SetPenWidth(1);
              c.SetBrushColor(clAqua);
              c.Ellipse(10, 10, 18, 18);
              c.SetPenColor(clWhite);
              // Corners given in reverse: the box is 18 to 26 by 12 to 20, filled with the aqua
              // brush still set, under a new white outline.
              c.Ellipse(26, 20, 18, 12);
            }),
            0);
}

TEST(QPainterCanvas, EmptyBoxesAndBitmapsDrawNothing) {
  EXPECT_EQ(DifferingPixels([](Canvas& c) {
              c.SetPenColor(clWhite);
              c.SetBrushColor(clWhite);
              c.Rectangle(5, 5, 5, 9);
              c.Ellipse(5, 5, 9, 5);
            }),
            0);
  QPainterCanvas empty;
  // Width 0 gives a null image, so SetSize returns before beginning the painter and LineTo finds
  // it inactive.
  ClearFrame(empty, 0, 7);
  empty.MoveTo(0, 0);
  empty.LineTo(5, 5);
  EXPECT_TRUE(empty.Image().isNull());
}

// The benchmark's frame: the same colors in nearly the same places. Lines may differ
// where the two rasterisers round a tie differently.
TEST(QPainterCanvas, DrawsTheBenchmarkFrameAsTheRasterCanvasDoes) {
  RasterCanvas raster;
  QPainterCanvas painter;
  DrawBenchFrame(raster, 400, 300);
  DrawBenchFrame(painter, 400, 300);
  const QImage& image = painter.Image();
  ASSERT_EQ(image.size(), QSize(400, 300));

  std::map<std::uint32_t, int> rasterColors, painterColors;
  int drawn = 0, differing = 0;
  for (int y = 0; y < 300; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < 400; ++x) {
      ++rasterColors[raster.Pixel(x, y)];
      ++painterColors[row[x]];
      drawn += raster.Pixel(x, y) != ToRgb32(clBlack);
      differing += row[x] != raster.Pixel(x, y);
    }
  }
  // A fifth of the 400 x 300 pixels; it keeps the next limit from being judged on a nearly blank
  // frame. With 24,001 drawn, fewer than 2,000 may differ.
  EXPECT_GT(drawn, 120000 / 5);
  EXPECT_LT(differing, drawn / 12);
  // Compared before the loop, whose operator[] would insert a zero count for a missing color and
  // change the sizes.
  EXPECT_EQ(painterColors.size(), rasterColors.size());
  for (const TColor color : {clBlack, clWhite, clLime, clRed, clAqua}) {
    const int want = rasterColors[ToRgb32(color)];
    EXPECT_GT(want, 0);
    // Five percent in whole numbers plus 2, so that rare colors keep some slack: 100 pixels allow
    // 7, 10 pixels allow 2.
    EXPECT_NEAR(painterColors[ToRgb32(color)], want, want / 20 + 2) << std::hex << color;
  }
}

}  // namespace
}  // namespace quorvex::bench

// The grid of rays in the frame: its points where the rays end, its outline round them,
// its place between the ray pass and the labels, its scale and colors, and its pixels on
// the raster canvas.
#include "render/grid_of_rays.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "render/frame.h"
#include "render/raster_canvas.h"
#include "render/trace_canvas.h"

namespace quorvex {
namespace {

using Lines = std::vector<std::string>;

Lines TraceFrame(const SliderPositions& s, const Look& look, CheckBoxes boxes = {}) {
  std::ostringstream out;
  TraceCanvas canvas(out);
  DrawFrame(canvas, 400, 300, MakeScene(s), boxes, look);
  Lines lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The numbers of a trace line after its kind: "grid-point 1 2 3 4 #FFC800" gives 1 2 3 4.
std::vector<int> Numbers(const std::string& line, int count) {
  std::istringstream in(line.substr(line.find(' ') + 1));
  std::vector<int> v(count);
  for (int& n : v) in >> n;
  return v;
}

Lines OfKind(const Lines& lines, const std::string& kind) {
  Lines out;
  for (const std::string& l : lines) {
    if (l.starts_with(kind + " ")) out.push_back(l);
  }
  return out;
}

TEST(DrawRayGrid, ItsPointsAreWhereTheRaysEndAndItsOutlineGoesRoundThem) {
  std::vector<SliderPositions> frames(3);
  frames[1].gridRes = 8, frames[1].focalZDegrees = 30, frames[1].focalXDegrees = 50,
  frames[1].camZDegrees = 20;
  frames[2].gridRes = 1, frames[2].gridSize = 0;
  for (const SliderPositions& s : frames) {
    const Lines lines = TraceFrame(s, Look{.grid = true});
    const Lines rays = OfKind(lines, "line");
    const Lines points = OfKind(lines, "grid-point");
    const Lines edges = OfKind(lines, "grid-edge");
    ASSERT_EQ(points.size(), std::size_t(s.gridRes * s.gridRes));
    ASSERT_EQ(edges.size(), 4u);
    // The green rays, one per point in the same order, each ending at its point's pixel.
    Lines green;
    for (const std::string& l : rays) {
      if (l.ends_with(" 1 #00FF00")) green.push_back(l);
    }
    ASSERT_EQ(green.size(), points.size());
    int left = 1 << 30, right = -(1 << 30);
    for (std::size_t k = 0; k < points.size(); ++k) {
      SCOPED_TRACE(points[k]);
      EXPECT_TRUE(points[k].ends_with(" #FFC800"));
      const std::vector<int> box = Numbers(points[k], 4), ray = Numbers(green[k], 4);
      EXPECT_EQ(box[2] - box[0], 3);
      EXPECT_EQ(box[3] - box[1], 3);
      EXPECT_EQ(box[0] + 1, ray[2]);
      EXPECT_EQ(box[1] + 1, ray[3]);
      left = std::min(left, ray[2]), right = std::max(right, ray[2]);
    }
    // The outline is closed, one pixel wide, and holds the points across.
    int outlineLeft = 1 << 30, outlineRight = -(1 << 30);
    for (std::size_t c = 0; c < 4; ++c) {
      SCOPED_TRACE(edges[c]);
      EXPECT_TRUE(edges[c].ends_with(" 1 #FFC800"));
      const std::vector<int> e = Numbers(edges[c], 4), next = Numbers(edges[(c + 1) % 4], 4);
      EXPECT_EQ(e[2], next[0]);
      EXPECT_EQ(e[3], next[1]);
      outlineLeft = std::min(outlineLeft, e[0]), outlineRight = std::max(outlineRight, e[0]);
    }
    EXPECT_LE(outlineLeft, left);
    EXPECT_GE(outlineRight, right);
  }
  // Worked out from the start frame's ray (0, 0), which ends at pixel (376, 79).
  EXPECT_EQ(OfKind(TraceFrame({}, Look{.grid = true}), "grid-point")[0],
            "grid-point 375 78 378 81 #FFC800");
}

TEST(DrawRayGrid, ComesAfterTheRayPassAndBeforeTheLabels) {
  SliderPositions s;
  s.gridRes = 3;
  const Lines plain = TraceFrame(s, Look{.labels = true});
  const Lines grid = TraceFrame(s, Look{.labels = true, .grid = true});
  const std::size_t added = 4 + 9;
  ASSERT_EQ(grid.size(), plain.size() + added);
  std::size_t first = 0;
  while (first < grid.size() && !grid[first].starts_with("grid-")) ++first;
  ASSERT_LT(first, plain.size());
  EXPECT_TRUE(plain[first].starts_with("text "));         // the labels' first call
  EXPECT_TRUE(plain[first - 1].starts_with("ellipse "));  // the last marker of the ray pass
  EXPECT_EQ(Lines(grid.begin(), grid.begin() + first), Lines(plain.begin(), plain.begin() + first));
  EXPECT_EQ(Lines(grid.begin() + first + added, grid.end()),
            Lines(plain.begin() + first, plain.end()));
  // The check boxes leave it alone.
  EXPECT_EQ(OfKind(TraceFrame(s, Look{.grid = true}, {false, false}), "grid-point").size(), 9u);
}

TEST(DrawRayGrid, GrowsWithTheScaleAndTakesTheThemesColor) {
  const Lines lines = TraceFrame({}, Look{.scale = 2, .theme = Theme::Light, .grid = true});
  for (const std::string& l : OfKind(lines, "grid-edge"))
    EXPECT_TRUE(l.ends_with(" 2 #A05A00")) << l;
  const Lines points = OfKind(lines, "grid-point");
  ASSERT_EQ(points.size(), 25u);
  for (const std::string& l : points) {
    EXPECT_TRUE(l.ends_with(" #A05A00")) << l;
    const std::vector<int> box = Numbers(l, 4);
    EXPECT_EQ(box[2] - box[0], 5) << l;
  }
  // At scale 2, the pixel of (376, 79) is within 1 of (752, 158): its box reaches 2 from it.
  const std::vector<int> first = Numbers(points[0], 4);
  EXPECT_NEAR(first[0] + 2, 752, 1);
  EXPECT_NEAR(first[1] + 2, 158, 1);
}

TEST(DrawRayGrid, TheRasterCanvasFillsEachPointsBox) {
  RasterCanvas canvas;
  DrawFrame(canvas, 400, 300, MakeScene({}), {}, Look{.grid = true});
  // Ray (0, 0) ends at (376, 79): its point's box is 375..377 by 78..80, with the green
  // ray under it and black just outside.
  const std::uint32_t amber = 0xFFFFC800;  // the bitmap's 0xAARRGGBB
  for (int y = 78; y <= 80; ++y) {
    for (int x = 375; x <= 377; ++x) EXPECT_EQ(canvas.Pixel(x, y), amber) << x << "," << y;
  }
  EXPECT_NE(canvas.Pixel(374, 76), amber);
  EXPECT_NE(canvas.Pixel(378, 82), amber);
}

}  // namespace
}  // namespace quorvex

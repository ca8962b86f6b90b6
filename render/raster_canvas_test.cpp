// RasterCanvas: pixel fixtures for each operation, clipping checked against cropping and
// against the line and ellipse formulas evaluated pixel by pixel at any coordinates.
#include "render/raster_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/raster_rules_test.h"

namespace quorvex {
namespace {

// This value is already in the bitmap's own format, while kPen and kBrush are TColor values that
// must pass through ToRgb32 before they can be compared with a pixel. All three must stay distinct
// as pixels, or Symbol could not tell them apart.
constexpr std::uint32_t kBackground = 0xFF123456u;
constexpr TColor kPen = clRed;
constexpr TColor kBrush = clAqua;

// A canvas of the given size cleared to kBackground (without drawing), with the pen and
// brush the pictures below show as '#' and 'o'.
RasterCanvas Blank(int width, int height) {
  // The buffer is filled directly, so a fault in the drawing calls cannot spoil the starting
  // picture. SetSize comes first because the fill needs the buffer, and the count uses the
  // canvas's own width and height, which are clamped at zero, rather than the arguments. The pen
  // width is left at its default.
  RasterCanvas canvas;
  canvas.SetSize(width, height);
  std::fill_n(canvas.Pixels(), std::size_t(canvas.Width()) * canvas.Height(), kBackground);
  canvas.SetPenColor(kPen);
  canvas.SetBrushColor(kBrush);
  return canvas;
}

// Any color other than the three expected ones becomes '?', which no expected picture contains, so
// a wrongly converted or blended pixel fails the comparison instead of passing as background.
char Symbol(std::uint32_t pixel) {
  if (pixel == kBackground) return '.';
  if (pixel == ToRgb32(kPen)) return '#';
  if (pixel == ToRgb32(kBrush)) return 'o';
  return '?';
}

// The window of the canvas at (x0, y0) as rows of symbols, one line each.
std::string Picture(const RasterCanvas& canvas, int x0, int y0, int width, int height) {
  // Each row starts with a newline instead of ending with one, so a failed comparison prints the
  // picture from the left margin. Art builds its string the same way, and the two must keep the
  // same form for their results to compare equal.
  std::string picture;
  for (int y = y0; y < y0 + height; ++y) {
    picture += '\n';
    for (int x = x0; x < x0 + width; ++x) picture += Symbol(canvas.Pixel(x, y));
  }
  return picture;
}

std::string Picture(const RasterCanvas& canvas) {
  return Picture(canvas, 0, 0, canvas.Width(), canvas.Height());
}

// Joins hand-drawn rows into the form Picture returns, with a newline before each row.
std::string Art(const std::vector<std::string>& rows) {
  std::string picture;
  for (const std::string& row : rows) picture += '\n' + row;
  return picture;
}

// The first row stands for all of them, so an art needs at least one row and rows of equal length.
// A row of another length can never match what Picture returns for the bitmap sized from it.
int ArtWidth(const std::vector<std::string>& rows) { return int(rows[0].size()); }
int ArtHeight(const std::vector<std::string>& rows) { return int(rows.size()); }

// --- Reference drawings: the rules evaluated pixel by pixel over the whole bitmap. ---

rules::Bitmap Whole(RasterCanvas& canvas) { return {canvas.Pixels(), canvas.Width(), canvas.Height()}; }

// The color is always kPen and the width comes from the argument, not from the canvas, so the
// result is comparable only with a canvas from Blank whose pen color was left alone. The canvas's
// current position plays no part.
void ReferenceLine(RasterCanvas& canvas, int x0, int y0, int x1, int y1, int penWidth) {
  rules::Line(Whole(canvas), x0, y0, x1, y1, penWidth, ToRgb32(kPen));
}

// Two opposite corners as they are handed to Rectangle and Ellipse, in either order. The larger
// coordinate on each axis is exclusive: {1, 1, 6, 5} covers columns 1 to 5 and rows 1 to 4.
struct Box {
  int x1, y1, x2, y2;
};

// Takes the corners unsorted, just as Ellipse does, and colors with kPen and kBrush whatever the
// canvas has set.
void ReferenceEllipse(RasterCanvas& canvas, Box b) {
  rules::Ellipse(Whole(canvas), b.x1, b.y1, b.x2, b.y2, ToRgb32(kPen), ToRgb32(kBrush));
}

// --- Colors and the bitmap ---

TEST(RasterCanvas, ConvertsColorsWithoutSwappingRedAndBlue) {
  struct Case {
    const char* name;
    TColor color;
    std::uint32_t rgb32;
  };
  // TColor keeps red in its low byte and the bitmap keeps blue there, so the outer bytes trade
  // places and the top byte becomes 0xFF. In 0x123456 red is 0x56, green 0x34 and blue 0x12, which
  // gives 0xFF563412. A palindromic color such as white would pass even without the exchange.
  const Case cases[] = {
      {"red", clRed, 0xFFFF0000u},
      {"lime", clLime, 0xFF00FF00u},
      {"blue", 0xFF0000u, 0xFF0000FFu},
      {"aqua", clAqua, 0xFF00FFFFu},
      {"white", clWhite, 0xFFFFFFFFu},
      {"black", clBlack, 0xFF000000u},
      {"every byte distinct", 0x123456u, 0xFF563412u},
      {"the unused high byte is dropped", 0xAB0000FFu, 0xFFFF0000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToRgb32(c.color), c.rgb32);
    // A 3x3 rectangle has a ring of eight pixels around a single interior one, so one call shows
    // both the pen and the brush conversion. The brush is the pen with its three color bytes
    // inverted: the two always differ, and the unused high byte of the last case reaches the brush
    // as well.
    RasterCanvas canvas = Blank(3, 3);
    canvas.SetPenColor(c.color);
    canvas.SetBrushColor(c.color ^ 0xFFFFFFu);
    canvas.Rectangle(0, 0, 3, 3);
    EXPECT_EQ(canvas.Pixel(0, 0), c.rgb32);
    EXPECT_EQ(canvas.Pixel(1, 1), ToRgb32(c.color ^ 0xFFFFFFu));
  }
}

TEST(RasterCanvas, SetSizeClampsNegativeSizesAndKeepsItsBuffer) {
  struct Case {
    int width, height, expectedWidth, expectedHeight;
  };
  // Each side is clamped on its own: -3 by 5 becomes 0 by 5 and keeps its height.
  const Case cases[] = {{400, 300, 400, 300}, {-3, 5, 0, 5}, {7, -1, 7, 0}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    RasterCanvas canvas;
    canvas.SetSize(c.width, c.height);
    EXPECT_EQ(canvas.Width(), c.expectedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(canvas.Height(), c.expectedHeight) << c.width << "x" << c.height;
  }

  // Down to a quarter of the buffer, the buffer stays: no allocation per redraw while a
  // window is resized within it.
  RasterCanvas canvas;
  canvas.SetSize(400, 300);
  const std::uint32_t* buffer = canvas.Pixels();
  // Room is counted in pixels, not per side: 300x400 is taller than the first size but needs the
  // same 120000 pixels. 200x150 needs 30000, exactly a quarter, and still keeps the buffer. The
  // pointer comparison catches a reallocation that happens to end with the same capacity.
  for (const auto& [w, h] : {std::pair{400, 300}, {300, 200}, {300, 400}, {200, 150}, {400, 300}}) {
    canvas.SetSize(w, h);
    EXPECT_EQ(canvas.Pixels(), buffer) << "reallocated at " << w << "x" << h;
    EXPECT_EQ(canvas.BufferPixels(), 120000u);
  }
}

// Below a quarter of its buffer the picture gives the memory back (a window shrunk from
// the whole screen keeps no screenful of pixels); above the buffer it grows to fit.
TEST(RasterCanvas, SetSizeGivesMemoryBackBelowAQuarter) {
  struct Case {
    int width, height;
    std::size_t buffer;  // pixels of room afterwards
  };
  // The steps run in order on one canvas, since each result depends on the buffer the step before
  // left. 2000x1500 is 3000000 pixels, exactly a quarter of 12000000, so the buffer stays;
  // 1999x1500 is 2998500, just below, so it shrinks to that size. 1999x1501 then needs 3000499,
  // more than there is, and the buffer grows to exactly that, without spare room.
  const Case steps[] = {
      {4000, 3000, 12000000}, {2000, 1500, 12000000}, {1999, 1500, 2998500}, {1999, 1501, 3000499},
      {100, 100, 10000},      {0, 0, 0},             {1, 1, 1},           {416, 300, 124800},
  };
  RasterCanvas canvas;
  for (const Case& c : steps) {
    canvas.SetSize(c.width, c.height);
    EXPECT_EQ(canvas.BufferPixels(), c.buffer) << c.width << "x" << c.height;
    EXPECT_EQ(canvas.Width(), c.width);
  }
}

TEST(RasterCanvas, BitmapWithoutPixelsReceivesNoDrawing) {
  // Either side being zero leaves no pixels, and negative sizes clamp to the same state. The calls
  // below combine that with extreme coordinates, so neither the missing buffer nor the size of the
  // numbers may lead to a write.
  for (const auto& [w, h] : {std::pair{0, 0}, {0, 7}, {7, 0}, {-3, -4}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    RasterCanvas canvas;
    canvas.SetSize(w, h);
    canvas.SetPenWidth(5);
    canvas.Rectangle(-10, -10, 10, 10);
    canvas.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    canvas.MoveTo(INT_MIN, INT_MIN);
    canvas.LineTo(INT_MAX, INT_MAX);
    canvas.LineTo(2, 0);

    // The current position still followed the lines.
    canvas.SetSize(4, 1);
    // The last LineTo above ended at (2, 0), and SetSize keeps that position. The line to (0, 0)
    // therefore colors x = 2 and x = 1 and leaves out its end, x = 0. Had LineTo returned early on
    // the empty bitmap without moving the position, the picture would differ.
    std::fill_n(canvas.Pixels(), 4, kBackground);
    canvas.SetPenColor(kPen);
    canvas.SetPenWidth(1);
    canvas.LineTo(0, 0);
    EXPECT_EQ(Picture(canvas), Art({".##."}));
  }
}

TEST(RasterCanvas, OnePixelBitmap) {
  struct Case {
    const char* name;
    void (*draw)(RasterCanvas&);
    char symbol;
  };
  // With a single pixel, every case is decided at a boundary. A line includes its start and leaves
  // out its end, so arriving at the pixel draws nothing. Width 3 reaches one row to either side of
  // the path, while width 2 adds only the row after it: a path at y = -1 covers rows -1 and 0, but
  // one at y = 1 covers rows 1 and 2.
  const Case cases[] = {
      {"rectangle of that pixel", [](RasterCanvas& c) { c.Rectangle(0, 0, 1, 1); }, '#'},
      {"rectangle corner", [](RasterCanvas& c) { c.Rectangle(0, 0, 5, 5); }, '#'},
      {"rectangle interior", [](RasterCanvas& c) { c.Rectangle(-5, -5, 5, 5); }, 'o'},
      {"rectangle just beside", [](RasterCanvas& c) { c.Rectangle(1, 0, 5, 5); }, '.'},
      {"ellipse of that pixel", [](RasterCanvas& c) { c.Ellipse(0, 0, 1, 1); }, '#'},
      {"ellipse around it", [](RasterCanvas& c) { c.Ellipse(-5, -5, 6, 6); }, 'o'},
      {"ellipse corner misses it", [](RasterCanvas& c) { c.Ellipse(0, 0, 8, 8); }, '.'},
      {"line through it",
       [](RasterCanvas& c) { c.MoveTo(-3, 0); c.LineTo(3, 0); }, '#'},
      {"line starting on it",
       [](RasterCanvas& c) { c.MoveTo(0, 0); c.LineTo(0, 9); }, '#'},
      {"line ending on it",
       [](RasterCanvas& c) { c.MoveTo(-3, 0); c.LineTo(0, 0); }, '.'},
      {"width 3 one row below",
       [](RasterCanvas& c) { c.SetPenWidth(3); c.MoveTo(-2, 1); c.LineTo(3, 1); }, '#'},
      {"width 3 two rows below",
       [](RasterCanvas& c) { c.SetPenWidth(3); c.MoveTo(-2, 2); c.LineTo(3, 2); }, '.'},
      {"width 2 one row above",
       [](RasterCanvas& c) { c.SetPenWidth(2); c.MoveTo(-2, -1); c.LineTo(3, -1); }, '#'},
      {"width 2 one row below",
       [](RasterCanvas& c) { c.SetPenWidth(2); c.MoveTo(-2, 1); c.LineTo(3, 1); }, '.'},
  };
  for (const Case& c : cases) {
    RasterCanvas canvas = Blank(1, 1);
    c.draw(canvas);
    EXPECT_EQ(Symbol(canvas.Pixel(0, 0)), c.symbol) << c.name;
  }
}

// --- Lines ---

struct LineCase {
  // The art gives both the expected pixels and the size of the bitmap, so the blank margin around
  // a line is checked as strictly as the line itself.
  const char* name;
  int penWidth;
  int x0, y0, x1, y1;
  std::vector<std::string> art;
};

// MoveTo is needed before LineTo because a line starts at the canvas's current position. Shared by
// the thin and the wide line tests.
void ExpectLine(const LineCase& c) {
  SCOPED_TRACE(c.name);
  RasterCanvas canvas = Blank(ArtWidth(c.art), ArtHeight(c.art));
  canvas.SetPenWidth(c.penWidth);
  canvas.MoveTo(c.x0, c.y0);
  canvas.LineTo(c.x1, c.y1);
  EXPECT_EQ(Picture(canvas), Art(c.art));
}

TEST(RasterCanvas, ThinLinesFollowBresenhamFromStartToBeforeEnd) {
  // The minor coordinate is rounded to the nearest pixel, measured from the start. From (0, 0) to
  // (6, 2) the exact y values 0, 0.33, 0.67, 1, 1.33 and 1.67 give rows 0, 0, 1, 1, 1 and 2. An
  // exact half moves on, away from the start: from (0, 0) to (4, 1) the pixel at x = 2 lies in row
  // 1, but on the way back from (4, 1) it lies in row 0. Swapping the ends to simplify the loop
  // would therefore change pixels.
  const LineCase cases[] = {
      {"three pixels: the start, not the end", 1, 1, 1, 4, 1,
       {"......",
        ".###..",
        "......"}},
      {"leftwards", 1, 4, 1, 1, 1,
       {"......",
        "..###.",
        "......"}},
      {"diagonal", 1, 0, 0, 4, 4,
       {"#....",
        ".#...",
        "..#..",
        "...#.",
        "....."}},
      {"steep: y is the major axis", 1, 1, 0, 2, 5,
       {".#..",
        ".#..",
        ".#..",
        "..#.",
        "..#.",
        "...."}},
      {"shallow: the minor step comes at the half", 1, 0, 0, 6, 2,
       {"##.....",
        "..###..",
        ".....#."}},
      {"an exact half steps away from the start", 1, 0, 0, 4, 1,
       {"##...",
        "..##."}},
      {"so the reverse path differs", 1, 4, 1, 0, 0,
       {".##..",
        "...##"}},
      {"zero length draws nothing", 1, 2, 1, 2, 1,
       {".....",
        "....."}},
      {"width 0 draws one pixel wide", 0, 1, 1, 4, 1,
       {"......",
        ".###..",
        "......"}},
      {"negative width draws one pixel wide", -5, 1, 1, 4, 1,
       {"......",
        ".###..",
        "......"}},
  };
  for (const LineCase& c : cases) ExpectLine(c);
}

TEST(RasterCanvas, WideLinesSpreadAcrossTheMinorAxis) {
  // Width w puts (w - 1) / 2 pixels before the path and w / 2 after it, in integer division, so an
  // even width leans to the larger coordinate. In the first case the path runs through rows 1, 1,
  // 2, 2, 3 at x = 0 to 4, and each column spans one row either way: column 2 covers rows 1 to 3.
  // The width never lengthens a line along its major axis.
  const LineCase cases[] = {
      {"width 3 on an x-major path, spread in y", 3, 0, 1, 5, 3,
       {"##....",
        "####..",
        "#####.",
        "..###.",
        "....#."}},
      {"width 3 on a y-major path, spread in x", 3, 2, 0, 3, 4,
       {".###..",
        ".###..",
        "..###.",
        "..###.",
        "......"}},
      {"width 2 adds the pixel after", 2, 0, 1, 3, 1,
       {"....",
        "###.",
        "###."}},
      {"width 4: one before, two after", 4, 1, 2, 3, 2,
       {"....",
        ".##.",
        ".##.",
        ".##.",
        ".##.",
        "...."}},
  };
  for (const LineCase& c : cases) ExpectLine(c);
}

TEST(RasterCanvas, LineToChainsFromTheCurrentPosition) {
  RasterCanvas canvas = Blank(6, 6);
  canvas.MoveTo(0, 0);
  canvas.MoveTo(1, 1);  // moving draws nothing
  // Each LineTo leaves the position on its end point without drawing that point, and the next call
  // starts there and draws it. The four calls close a 4x4 outline; without the last one the left
  // column would miss its pixels below the top corner.
  canvas.LineTo(4, 1);
  canvas.LineTo(4, 4);
  canvas.LineTo(1, 4);
  canvas.LineTo(1, 1);
  EXPECT_EQ(Picture(canvas), Art({"......",
                                  ".####.",
                                  ".#..#.",
                                  ".#..#.",
                                  ".####.",
                                  "......"}));

  // Each vertex was drawn once, by the segment leaving it: a second color for the last
  // segment shows where it starts and stops.
  canvas.SetPenColor(kBrush);
  // This repaints column 1 in rows 4, 3 and 2 and stops before row 1, so the corner (1, 1) keeps
  // the first color.
  canvas.MoveTo(1, 4);
  canvas.LineTo(1, 1);
  EXPECT_EQ(Picture(canvas), Art({"......",
                                  ".####.",
                                  ".o..#.",
                                  ".o..#.",
                                  ".o###.",
                                  "......"}));
}

// --- Rectangles ---

struct BoxCase {
  // Used for both rectangles and ellipses; the bitmap takes its size from the art.
  const char* name;
  Box box;
  std::vector<std::string> art;
};

TEST(RasterCanvas, RectangleFillsWithTheBrushInsideAPenRing) {
  // All four corner orders must give the same pixels, so the corners are sorted without shifting
  // the exclusive edge. A box one or two pixels across has no interior, and one whose corners
  // share a coordinate draws nothing. In the last case the box covers columns -3 to 3 and rows -2
  // to 2: its left and top sides are outside, and no ring may appear along the bitmap's edge in
  // their place.
  const BoxCase cases[] = {
      {"5x4 box", {1, 1, 6, 5},
       {".......",
        ".#####.",
        ".#ooo#.",
        ".#ooo#.",
        ".#####.",
        "......."}},
      {"reversed in x", {6, 1, 1, 5},
       {".......",
        ".#####.",
        ".#ooo#.",
        ".#ooo#.",
        ".#####.",
        "......."}},
      {"reversed in y", {1, 5, 6, 1},
       {".......",
        ".#####.",
        ".#ooo#.",
        ".#ooo#.",
        ".#####.",
        "......."}},
      {"reversed in both", {6, 5, 1, 1},
       {".......",
        ".#####.",
        ".#ooo#.",
        ".#ooo#.",
        ".#####.",
        "......."}},
      {"one column is all ring", {1, 1, 2, 4},
       {"...",
        ".#.",
        ".#.",
        ".#.",
        "..."}},
      {"2x2 is all ring", {1, 1, 3, 3},
       {"....",
        ".##.",
        ".##.",
        "...."}},
      {"empty in x", {1, 0, 1, 4},
       {"...",
        "...",
        "...",
        "..."}},
      {"empty in y", {0, 2, 3, 2},
       {"...",
        "...",
        "..."}},
      {"cut by the top-left corner", {-3, -2, 4, 3},
       {"ooo#...",
        "ooo#...",
        "####...",
        "......."}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    RasterCanvas canvas = Blank(ArtWidth(c.art), ArtHeight(c.art));
    canvas.Rectangle(c.box.x1, c.box.y1, c.box.x2, c.box.y2);
    EXPECT_EQ(Picture(canvas), Art(c.art));
  }
}

// --- Ellipses ---

// The pin's marks: a ring of radius 3 and pen 2 takes the centres at 2 <= d < 4 from the
// centre pixel's (dx, dy of (0, 2) and (2, 2) in, (0, 4) and (3, 3) out); a cross is both
// diagonals with both ends.
TEST(RasterCanvas, RingAndCrossOfThePin) {
  RasterCanvas canvas = Blank(11, 11);
  canvas.SetPenWidth(2);
  canvas.Ring(5, 5, 3);
  EXPECT_EQ(Picture(canvas), Art({"...........",
                                  "...........",
                                  "...#####...",
                                  "..#######..",
                                  "..##...##..",
                                  "..##...##..",
                                  "..##...##..",
                                  "..#######..",
                                  "...#####...",
                                  "...........",
                                  "..........."}));
  // A new canvas still has the default pen width, so the 2 set for the ring does not thicken the
  // diagonals. An arm of 2 from (3, 3) reaches (1, 1) and (5, 5), and both of those pixels are
  // drawn.
  RasterCanvas cross = Blank(7, 7);
  cross.Cross(3, 3, 2);
  EXPECT_EQ(Picture(cross), Art({".......",
                                 ".#...#.",
                                 "..#.#..",
                                 "...#...",
                                 "..#.#..",
                                 ".#...#.",
                                 "......."}));
}

TEST(RasterCanvas, RingsAreClippedAndNeedARadius) {
  struct Case {
    const char* name;
    int x, y, radius;
    std::vector<std::string> art;
  };
  // In the corner case the pixel (1, 0) is 2 across and 1 down from the centre, at a distance of
  // about 2.24, so it is in. (0, 0) at about 1.41 is too near and (1, 1) at about 2.83 too far. In
  // the last case the centre plus or minus the radius no longer fits an int.
  const Case cases[] = {
      {"no radius", 2, 2, 0, {".....", ".....", ".....", ".....", "....."}},
      {"centre off the corner: 1.5 <= d < 2.5", -1, -1, 2, {".#...", "#....", ".....", ".....", "....."}},
      {"centre at the end of the range", INT_MAX, INT_MIN, 3, {".....", ".....", ".....", ".....", "....."}},
  };
  for (const Case& c : cases) {
    RasterCanvas canvas = Blank(5, 5);
    canvas.Ring(c.x, c.y, c.radius);
    EXPECT_EQ(Picture(canvas), Art(c.art)) << c.name;
  }
  RasterCanvas canvas = Blank(5, 5);
  canvas.Cross(INT_MAX, INT_MIN, 4);  // the diagonals' ends held within the int range
  EXPECT_EQ(Picture(canvas), Art({".....", ".....", ".....", ".....", "....."}));
}

TEST(RasterCanvas, EllipseOfTheFocalMarker) {
  RasterCanvas canvas = Blank(60, 160);
  canvas.Ellipse(46, 146, 54, 154);
  // The window starts one pixel outside the 8x8 box, so its blank border shows that nothing was
  // drawn around the ellipse.
  EXPECT_EQ(Picture(canvas, 45, 145, 10, 10), Art({"..........",
                                                   "...####...",
                                                   "..#oooo#..",
                                                   ".#oooooo#.",
                                                   ".#oooooo#.",
                                                   ".#oooooo#.",
                                                   ".#oooooo#.",
                                                   "..#oooo#..",
                                                   "...####...",
                                                   ".........."}));
}

TEST(RasterCanvas, EllipseTakesCentresInsideAndOutlinesByFourNeighbours) {
  // A pixel belongs to the ellipse when its centre does, and it is outline when at least one of
  // its four neighbours does not belong. In the 9x4 box, row 0 holds x = 2 to 6 and row 1 all
  // nine, so (1, 1) is outline because (1, 0) is out. The neighbours are judged by the ellipse and
  // not by the bitmap: in the last case (0, 1) keeps the brush although its left neighbour lies
  // outside the bitmap.
  const BoxCase cases[] = {
      {"7-wide circle", {1, 1, 8, 8},
       {".........",
        "...###...",
        "..#ooo#..",
        ".#ooooo#.",
        ".#ooooo#.",
        ".#ooooo#.",
        "..#ooo#..",
        "...###...",
        "........."}},
      {"wide: the rows above decide the outline", {0, 0, 9, 4},
       {"..#####..",
        "##ooooo##",
        "##ooooo##",
        "..#####.."}},
      {"reversed box", {9, 4, 0, 0},
       {"..#####..",
        "##ooooo##",
        "##ooooo##",
        "..#####.."}},
      {"reversed in y only", {0, 4, 9, 0},
       {"..#####..",
        "##ooooo##",
        "##ooooo##",
        "..#####.."}},
      {"3x3: corners are in, the centre alone is filled", {1, 1, 4, 4},
       {".....",
        ".###.",
        ".#o#.",
        ".###.",
        "....."}},
      {"2x2", {1, 1, 3, 3},
       {"....",
        ".##.",
        ".##.",
        "...."}},
      {"flat 6x2 is all outline", {1, 1, 7, 3},
       {"........",
        ".######.",
        ".######.",
        "........"}},
      {"one pixel", {1, 1, 2, 2},
       {"...",
        ".#.",
        "..."}},
      {"empty in x", {2, 1, 2, 3},
       {"....",
        "....",
        "...."}},
      {"empty in y", {1, 2, 3, 2},
       {"....",
        "....",
        "...."}},
      {"cut by the left edge", {-4, 0, 5, 4},
       {"###..",
        "ooo##",
        "ooo##",
        "###.."}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    RasterCanvas canvas = Blank(ArtWidth(c.art), ArtHeight(c.art));
    canvas.Ellipse(c.box.x1, c.box.y1, c.box.x2, c.box.y2);
    EXPECT_EQ(Picture(canvas), Art(c.art));
  }
}

TEST(RasterCanvas, PenWidthDoesNotWidenBoxesOrEllipses) {
  RasterCanvas thin = Blank(12, 8);
  RasterCanvas wide = Blank(12, 8);
  wide.SetPenWidth(5);
  // The rectangle takes columns 1 to 5 and the ellipse columns 6 to 10, so neither hides part of
  // the other.
  for (RasterCanvas* canvas : {&thin, &wide}) {
    canvas->Rectangle(1, 1, 6, 6);
    canvas->Ellipse(6, 1, 11, 7);
  }
  EXPECT_EQ(Picture(wide), Picture(thin));
}

// --- Clipping ---

// Draws the same shape into a large bitmap that holds all of it and, shifted, into a small
// one, and compares the small one with the window of the large one it stands for.
class CropComparison {
 public:
  // The window covers columns 180 to 219 and rows 185 to 214 of the large bitmap, far from its
  // edges, so the large picture shows there what a shape looks like without clipping.
  static constexpr int kLarge = 400, kX = 180, kY = 185, kWidth = 40, kHeight = 30;

  // The callback gets a canvas and an offset to add to every coordinate. It must set whatever
  // state it relies on, such as the pen width and the current position, because the canvases live
  // on between calls. Returns whether the window held any drawn pixel, so the caller can count the
  // comparisons that were not just blank against blank.
  template <typename Draw>
  bool Compare(Draw draw) {
    Clear(large_);
    Clear(small_);
    draw(large_, 0, 0);
    draw(small_, -kX, -kY);
    const std::string expected = Picture(large_, kX, kY, kWidth, kHeight);
    EXPECT_EQ(Picture(small_), expected);
    return expected.find_first_not_of(".\n") != std::string::npos;
  }

 private:
  // Resets pixels only; colors, pen width and position stay as the last callback left them.
  static void Clear(RasterCanvas& canvas) {
    std::fill_n(canvas.Pixels(), std::size_t(canvas.Width()) * canvas.Height(), kBackground);
  }

  RasterCanvas large_ = Blank(kLarge, kLarge);
  RasterCanvas small_ = Blank(kWidth, kHeight);
};

TEST(RasterCanvas, ClippedLinesEqualCroppedLines) {
  std::mt19937 random(20240611);
  // The margin of 5 keeps a line of width 3 wholly inside the large bitmap. The loops in this and
  // the other random tests stop at the first failure, so the trace names one input instead of
  // thousands.
  std::uniform_int_distribution<int> anywhere(5, CropComparison::kLarge - 6);
  CropComparison comparison;
  for (const int penWidth : {1, 3}) {
    SCOPED_TRACE(testing::Message() << "pen width " << penWidth);
    int touching = 0;
    for (int i = 0; i < 1500 && !HasFailure(); ++i) {
      const int x0 = anywhere(random), y0 = anywhere(random);
      const int x1 = anywhere(random), y1 = anywhere(random);
      SCOPED_TRACE(testing::Message() << "(" << x0 << ", " << y0 << ") to (" << x1 << ", "
                                      << y1 << ")");
      touching += comparison.Compare([&](RasterCanvas& c, int dx, int dy) {
        c.SetPenWidth(penWidth);
        c.MoveTo(x0 + dx, y0 + dy);
        c.LineTo(x1 + dx, y1 + dy);
      });
    }
    EXPECT_GT(touching, 100) << "too few lines crossed the small bitmap";
  }
}

TEST(RasterCanvas, ClippedBoxesEqualCroppedBoxes) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> anywhere(0, CropComparison::kLarge - 1);
  CropComparison comparison;
  int touching = 0;
  std::uniform_int_distribution<int> thin(-2, 2);
  for (int i = 0; i < 600 && !HasFailure(); ++i) {
    // Braces evaluate their elements from left to right, so the seed fixes which draw becomes
    // which coordinate. The thin boxes below may pass the large bitmap's edge by a pixel or two,
    // which cannot reach the compared window. By the parity of i, the thin columns are rectangles
    // and the thin rows are ellipses.
    Box b{anywhere(random), anywhere(random), anywhere(random), anywhere(random)};
    if (i % 8 == 2) b.x2 = b.x1 + thin(random);  // empty, one or two columns
    if (i % 8 == 5) b.y2 = b.y1 + thin(random);
    SCOPED_TRACE(testing::Message() << "box " << b.x1 << " " << b.y1 << " " << b.x2 << " "
                                    << b.y2 << (i % 2 ? " ellipse" : " rectangle"));
    touching += comparison.Compare([&](RasterCanvas& c, int dx, int dy) {
      if (i % 2) c.Ellipse(b.x1 + dx, b.y1 + dy, b.x2 + dx, b.y2 + dy);
      else c.Rectangle(b.x1 + dx, b.y1 + dy, b.x2 + dx, b.y2 + dy);
    });
  }
  EXPECT_GT(touching, 100) << "too few boxes reached the small bitmap";
}

// Coordinates from right at the bitmap to the ends of the 32-bit range.
int RandomCoordinate(std::mt19937& random) {
  // The three ranges are about equally likely. Drawing from the full range alone would hardly ever
  // put a coordinate near a bitmap a few dozen pixels wide.
  switch (random() % 3) {
    case 0: return std::uniform_int_distribution<int>(-60, 100)(random);
    case 1: return std::uniform_int_distribution<int>(-100000, 100000)(random);
    default: return std::uniform_int_distribution<int>(INT_MIN, INT_MAX)(random);
  }
}

// Lines through a point of the bitmap (as far as the 32-bit range lets them reach) or
// between random points, compared with the formula at every column or row.
TEST(RasterCanvas, LinesAtAnyCoordinatesMatchTheFormula) {
  std::mt19937 random(99);
  std::uniform_int_distribution<int> inX(0, 36), inY(0, 22);
  int touching = 0;
  for (int i = 0; i < 4000 && !HasFailure(); ++i) {
    // Five widths against two kinds of end point: as 5 and 2 share no factor, every width meets
    // both kinds.
    const int penWidth = std::vector<int>{1, 2, 3, 7, 1000000}[i % 5];
    const int x0 = RandomCoordinate(random), y0 = RandomCoordinate(random);
    int x1 = RandomCoordinate(random), y1 = RandomCoordinate(random);
    if (i % 2) {  // reflect the start through a pixel of the bitmap
      // The chosen pixel becomes the midpoint: with x0 = -60 and pixel 10 the end is 80. The sum
      // is taken in 64 bits because reflecting INT_MIN gives more than an int holds; the result is
      // then clamped, and such a line may miss the pixel.
      x1 = int(std::clamp<std::int64_t>(2 * std::int64_t(inX(random)) - x0, INT_MIN, INT_MAX));
      y1 = int(std::clamp<std::int64_t>(2 * std::int64_t(inY(random)) - y0, INT_MIN, INT_MAX));
    }
    SCOPED_TRACE(testing::Message() << "width " << penWidth << ", (" << x0 << ", " << y0
                                    << ") to (" << x1 << ", " << y1 << ")");
    RasterCanvas canvas = Blank(37, 23);
    canvas.SetPenWidth(penWidth);
    canvas.MoveTo(x0, y0);
    canvas.LineTo(x1, y1);
    RasterCanvas expected = Blank(37, 23);
    ReferenceLine(expected, x0, y0, x1, y1, penWidth);
    const std::string picture = Picture(expected);
    EXPECT_EQ(Picture(canvas), picture);
    touching += picture.find('#') != std::string::npos;
  }
  EXPECT_GT(touching, 1000) << "too few lines crossed the bitmap";
}

TEST(RasterCanvas, EllipsesAtAnyCoordinatesMatchTheFormula) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> near(-10, 50);
  int touching = 0;
  for (int i = 0; i < 3000 && !HasFailure(); ++i) {
    // Odd rounds keep the box around the bitmap, so its outline often crosses it. Even rounds mix
    // distances, and there the width of a box can exceed the int range.
    const Box b = i % 2 ? Box{near(random), near(random), near(random), near(random)}
                        : Box{RandomCoordinate(random), RandomCoordinate(random),
                              RandomCoordinate(random), RandomCoordinate(random)};
    SCOPED_TRACE(testing::Message() << "box " << b.x1 << " " << b.y1 << " " << b.x2 << " "
                                    << b.y2);
    RasterCanvas canvas = Blank(41, 29);
    canvas.Ellipse(b.x1, b.y1, b.x2, b.y2);
    RasterCanvas expected = Blank(41, 29);
    ReferenceEllipse(expected, b);
    const std::string picture = Picture(expected);
    EXPECT_EQ(Picture(canvas), picture);
    // Only outlines count here. An ellipse that fills the whole bitmap with brush does not.
    touching += picture.find('#') != std::string::npos;
  }
  EXPECT_GT(touching, 1000) << "too few ellipses reached the bitmap";
}

// A walk over every step of these would take seconds a call; the loops finish at once
// only when the work is bounded by the bitmap.
TEST(RasterCanvas, HugeCoordinatesCostNoMoreThanTheBitmap) {
  struct Case {
    const char* name;
    int penWidth;
    int x0, y0, x1, y1;
  };
  // The major axis spans 4294967295 steps, more than an int can count. The other axis ends at
  // 2147483000, a little short of the limit, which settles which axis is major while the line
  // still runs close to the diagonal.
  const Case lines[] = {
      {"corner to corner", 1, INT_MIN, -2147483000, INT_MAX, 2147483000},
      {"corner to corner, width 3", 3, INT_MIN, -2147483000, INT_MAX, 2147483000},
      {"backwards", 1, INT_MAX, 2147483000, INT_MIN, -2147483000},
      {"steep", 1, -2147483000, INT_MIN, 2147483000, INT_MAX},
      {"steep backwards, width 3", 3, 2147483000, INT_MAX, -2147483000, INT_MIN},
  };
  for (const Case& c : lines) {
    SCOPED_TRACE(c.name);
    RasterCanvas canvas = Blank(64, 48);
    canvas.SetPenWidth(c.penWidth);
    for (int i = 0; i < 2000; ++i) {
      canvas.MoveTo(c.x0, c.y0);
      canvas.LineTo(c.x1, c.y1);
    }
    RasterCanvas expected = Blank(64, 48);
    ReferenceLine(expected, c.x0, c.y0, c.x1, c.y1, c.penWidth);
    const std::string picture = Picture(expected);
    EXPECT_EQ(Picture(canvas), picture);
    // Near the origin the line moves about one row per column, so it can mark about one pixel in
    // each of the 48 rows. 47 leaves room for one lost to rounding at a corner.
    EXPECT_GE(std::count(picture.begin(), picture.end(), '#'), 47) << "misses the bitmap";
  }

  // The first ellipse covers the bitmap with brush alone, the second has its leftmost point on
  // column 0, and the third leaves the bitmap in the empty corner of its box.
  const Box boxes[] = {
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {0, INT_MIN, INT_MAX, INT_MAX},
      {INT_MIN, 10, 30, INT_MAX},
  };
  for (const Box& b : boxes) {
    SCOPED_TRACE(testing::Message() << "box " << b.x1 << " " << b.y1 << " " << b.x2 << " "
                                    << b.y2);
    RasterCanvas canvas = Blank(64, 48);
    for (int i = 0; i < 2000; ++i) canvas.Ellipse(b.x1, b.y1, b.x2, b.y2);
    RasterCanvas expected = Blank(64, 48);
    ReferenceEllipse(expected, b);
    EXPECT_EQ(Picture(canvas), Picture(expected));
  }

  RasterCanvas canvas = Blank(4, 3);
  // Only the top side falls on the bitmap. The left and right sides are at the ends of the int
  // range, so row 2 is interior across its whole width.
  canvas.Rectangle(INT_MIN, 1, INT_MAX, INT_MAX);
  EXPECT_EQ(Picture(canvas), Art({"....",
                                  "####",
                                  "oooo"}));
}

}  // namespace
}  // namespace quorvex

namespace quorvex {
namespace {

// A mask of three pixels in a row, coverage 255, 128 and 0, whose left pixel sits one
// to the left of the anchor and one row above the baseline, whatever the text.
void ThreeCoverages(std::string_view, int, TextMask& mask) {
  // Every field is set, as the mask belongs to the caller. The coverage needs width times height
  // entries. With an anchor at (x, y) the three pixels land at (x - 1, y - 1), (x, y - 1) and (x +
  // 1, y - 1).
  mask.left = -1;
  mask.top = -1;
  mask.width = 3;
  mask.height = 1;
  mask.coverage = {255, 128, 0};
}

TEST(RasterCanvas, TextBlendsThePenOverThePixelsByTheMasksCoverage) {
  RasterCanvas canvas;
  canvas.SetSize(4, 3);
  std::fill_n(canvas.Pixels(), 12, 0xFF000000u);  // black
  canvas.SetGlyphs(ThreeCoverages);
  canvas.SetPenColor(0x00C8FF);  // red 255, green 200, blue 0
  canvas.Text(2, 2, 13, "ab");
  // Row 1, from x = 1: the pen whole, then each channel (c * 128 + 0 * 127 + 127) div 255,
  // then the black untouched. Red: (255 * 128 + 127) / 255 = 128; green: (200 * 128 + 127)
  // / 255 = 100.
  EXPECT_EQ(canvas.Pixel(1, 1), 0xFFFFC800u);
  EXPECT_EQ(canvas.Pixel(2, 1), 0xFF806400u);
  EXPECT_EQ(canvas.Pixel(3, 1), 0xFF000000u);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(canvas.Pixel(x, 0), 0xFF000000u);
    EXPECT_EQ(canvas.Pixel(x, 2), 0xFF000000u);
  }
  EXPECT_EQ(canvas.Pixel(0, 1), 0xFF000000u);
}

TEST(RasterCanvas, TextIsClippedToTheBitmapAtAnyAnchor) {
  struct Case {
    int x, y;
    std::vector<std::pair<int, int>> covered;  // the pixels the pen reaches whole
  };
  // The expected full pixel is (x - 1, y - 1), so anchor (4, 3) reaches (3, 2), the last pixel of
  // the bitmap. At INT_MIN, adding the mask's offset of -1 would leave the int range, so clipping
  // cannot rely on plain int sums.
  const Case cases[] = {
      {0, 1, {}},                    // the whole pixel lands at x = -1
      {1, 1, {{0, 0}}},
      {4, 3, {{3, 2}}},              // the half-covered pixel falls off the right edge
      {INT_MAX, 1, {}},
      {INT_MIN, INT_MIN, {}},
      {2, INT_MIN, {}},
  };
  for (const Case& c : cases) {
    RasterCanvas canvas;
    canvas.SetSize(4, 3);
    std::fill_n(canvas.Pixels(), 12, 0xFF000000u);
    canvas.SetGlyphs(ThreeCoverages);
    canvas.SetPenColor(clWhite);
    canvas.Text(c.x, c.y, 13, "a");
    int changed = 0;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) changed += canvas.Pixel(x, y) != 0xFF000000u;
    }
    // The zero-coverage pixel leaves the black as it was and never counts as changed. The
    // half-covered one does count, and it can be inside when the full one is not: anchor (0, 1)
    // changes exactly one pixel, (0, 0).
    int half = 0;
    if (c.x >= 0 && c.x <= 3 && c.y >= 1 && c.y <= 3) half = 1;  // the 128 pixel at (x, y - 1)
    EXPECT_EQ(changed, int(c.covered.size()) + half) << c.x << "," << c.y;
    for (const auto& [x, y] : c.covered) EXPECT_EQ(canvas.Pixel(x, y), 0xFFFFFFFFu) << c.x << "," << c.y;
  }
}

TEST(RasterCanvas, TextWithoutGlyphsFailsLoudly) {
  RasterCanvas canvas;
  canvas.SetSize(4, 3);
  EXPECT_FALSE(canvas.HasGlyphs());
  // The anchor lies inside the bitmap, so the exception comes from the missing glyph source and
  // not from the position.
  EXPECT_THROW(canvas.Text(1, 1, 13, "x"), std::logic_error);
}

}  // namespace
}  // namespace quorvex

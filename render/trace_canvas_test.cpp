/*
 * Pins the exact text of a trace. The canvas cases draw into a string stream and compare all of
 * it, so an extra, missing or reordered line fails as surely as a wrong number. Pen, brush and
 * position persist between calls, and several cases set them once and read them back from later
 * lines. The captions are checked the same way, on a scene of default sliders.
 */
#include "render/trace_canvas.h"

#include <gtest/gtest.h>

#include <sstream>

#include "render/scene.h"

namespace quorvex {
namespace {

TEST(HexColor, WritesRedGreenBlueFromTheLowByteUp) {
  EXPECT_EQ(HexColor(clBlack), "#000000");
  EXPECT_EQ(HexColor(clWhite), "#FFFFFF");
  EXPECT_EQ(HexColor(clLime), "#00FF00");
  EXPECT_EQ(HexColor(clRed), "#FF0000");
  EXPECT_EQ(HexColor(clAqua), "#00FFFF");
  // Three different bytes, so any swap of channels shows: the low byte 0x12 is red and comes
  // first.
  EXPECT_EQ(HexColor(0x563412), "#123456");
}

TEST(TraceCanvas, OneLinePerPrimitiveWithThePenAndBrushInForce) {
  std::ostringstream out;
  TraceCanvas canvas(out);
  // Leaves no line of its own; the size comes out in the clear line.
  canvas.SetSize(40, 30);
  canvas.SetPenColor(clBlack);
  canvas.SetBrushColor(clBlack);
  canvas.Rectangle(0, 0, 40, 30);
  canvas.SetPenColor(clRed);
  canvas.SetPenWidth(3);
  canvas.MoveTo(1, 2);
  canvas.LineTo(-3, 4);
  // Has no MoveTo before it, so it must start at -3 4, the end of the line above.
  canvas.LineTo(5, 6);
  canvas.SetPenColor(clBlack);
  canvas.SetBrushColor(clAqua);
  canvas.Ellipse(-1, 2, 7, 10);
  EXPECT_EQ(out.str(),
            "clear 40 30\n"
            "line 1 2 -3 4 3 #FF0000\n"
            "line -3 4 5 6 3 #FF0000\n"
            "ellipse -1 2 7 10 #00FFFF\n");
}

TEST(TraceCanvas, TextIsALineWithItsAnchorSizePenAndTheTextAsItIs) {
  std::ostringstream out;
  TraceCanvas canvas(out);
  canvas.SetPenColor(0x767676);
  canvas.SetBrushColor(clRed);  // text takes the pen
  canvas.Text(-5, 2147483647, 26, "z\u2212");
  canvas.SetPenColor(clWhite);
  canvas.Text(12, 30, 13, "x+");
  EXPECT_EQ(out.str(), "text -5 2147483647 26 #767676 z\u2212\ntext 12 30 13 #FFFFFF x+\n");
}

TEST(TraceCanvas, TheGridOfRaysHasLinesOfItsOwn) {
  std::ostringstream out;
  TraceCanvas canvas(out);
  canvas.SetPenColor(0x00C8FF);
  canvas.SetPenWidth(2);
  // Differs from the pen, to show that the edge takes the pen and the point the brush.
  canvas.SetBrushColor(0x005AA0);
  canvas.GridEdge(-1, 2, 30, 40);
  canvas.LineTo(5, 6);  // from the edge's end
  canvas.GridPoint(3, 4, 6, 7);
  EXPECT_EQ(out.str(),
            "grid-edge -1 2 30 40 2 #FFC800\n"
            "line 30 40 5 6 2 #FFC800\n"
            "grid-point 3 4 6 7 #A05A00\n");
}

TEST(TraceCanvas, ThePinsMarksAreLinesOfTheirOwn) {
  std::ostringstream out;
  TraceCanvas canvas(out);
  canvas.SetPenColor(0xFF00FF);
  canvas.SetPenWidth(4);
  canvas.Ring(10, -20, 10);
  canvas.SetPenColor(0x0099FF);
  // Only the color changed since the ring, so the width is still 4.
  canvas.Cross(3, 4, 8);
  EXPECT_EQ(out.str(), "ring 10 -20 10 4 #FF00FF\ncross 3 4 8 4 #FF9900\n");
}

TEST(WriteCaptionTrace, NamesEachLabelInCaptionOrder) {
  std::ostringstream out;
  WriteCaptionTrace(out, MakeCaptions(MakeScene({})));
  EXPECT_EQ(out.str(),
            "caption LblFz Foc. Z (0 deg):\n"
            "caption LblFy Foc. Y (0 deg):\n"
            "caption LblFx Foc. X (0 deg):\n"
            "caption LblFdst Foc. dist. (200):\n"
            "caption LblGres Grid res. (5x5):\n"
            "caption LblGsize Grid size (200):\n"
            "caption LblGdst Grid dist. (200):\n"
            "caption LblCax Cam. X (0):\n"
            "caption LblCay Cam. Y (0):\n"
            "caption LblCaz Cam. Z (0):\n");
}

}  // namespace
}  // namespace quorvex

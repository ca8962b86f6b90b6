// SvgCanvas: the element of each call, and a whole frame element for element against its
// trace.
#include "render/svg_canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "render/frame.h"
#include "render/trace_canvas.h"

namespace quorvex {
namespace {

// Splits at each newline. The one that ends the text adds no empty entry, so a closed document of
// n elements gives n + 3 lines: the XML declaration, the root's start tag, the elements and the
// closing tag.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The declaration SetSize writes first, without its newline, since Lines drops it.
const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

TEST(SvgCanvas, WritesOneElementPerCallFromPixelCoordinates) {
  SvgCanvas svg;
  svg.SetSize(40, 30);
  svg.SetPenColor(clBlack);
  svg.SetBrushColor(clBlack);
  // Pen and brush are equal here, so the box is plain fill: no stroke and no half-pixel inset.
  svg.Rectangle(0, 0, 40, 30);
  svg.SetPenColor(clLime);
  svg.SetPenWidth(1);
  svg.MoveTo(3, 4);
  svg.LineTo(-7, 25);
  svg.SetPenColor(clRed);
  svg.SetPenWidth(3);
  // It starts where the last LineTo ended, so both ends are -7, 25: in halves -13 and 51, written
  // -6.5 and 25.5.
  svg.LineTo(-7, 25);  // no length: nothing shows with butt ends
  svg.SetPenColor(clAqua);
  svg.SetPenWidth(1);
  svg.SetBrushColor(clAqua);
  svg.Ellipse(16, 11, 24, 19);
  // The centre is the sum of the corners in halves, 9 + 2 = 11 or 5.5, and the radius their
  // distance in halves, |2 - 9| = 7 or 3.5, so the order of the corners does not matter.
  svg.Ellipse(9, 5, 2, 0);  // corners the other way round
  const std::vector<std::string> expected = {
      kHead,
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"40\" height=\"30\" "
      "viewBox=\"0 0 40 30\">",
      "<rect x=\"0\" y=\"0\" width=\"40\" height=\"30\" fill=\"#000000\"/>",
      "<line x1=\"3.5\" y1=\"4.5\" x2=\"-6.5\" y2=\"25.5\" stroke=\"#00FF00\" stroke-width=\"1\" "
      "stroke-linecap=\"butt\"/>",
      "<line x1=\"-6.5\" y1=\"25.5\" x2=\"-6.5\" y2=\"25.5\" stroke=\"#FF0000\" stroke-width=\"3\" "
      "stroke-linecap=\"butt\"/>",
      "<ellipse cx=\"20\" cy=\"15\" rx=\"4\" ry=\"4\" fill=\"#00FFFF\" stroke=\"#00FFFF\" "
      "stroke-width=\"1\"/>",
      "<ellipse cx=\"5.5\" cy=\"2.5\" rx=\"3.5\" ry=\"2.5\" fill=\"#00FFFF\" stroke=\"#00FFFF\" "
      "stroke-width=\"1\"/>",
      "</svg>",
  };
  EXPECT_EQ(Lines(svg.Document()), expected);
}

TEST(SvgCanvas, TextIsAMiddleAnchoredTextElementInThePenWithItsCharactersEscaped) {
  SvgCanvas svg;
  svg.SetSize(10, 10);
  svg.SetPenColor(0x202020);
  svg.SetBrushColor(clRed);  // text takes the pen, not the brush
  svg.Text(-3, 17, 26, "y\u2212");
  // INT_MIN is spelt as a subtraction because 2147483648 does not fit an int literal. Text doubles
  // y into halves, which needs 64 bits here.
  svg.Text(4, -2147483647 - 1, 13, "a<b>&c");
  const std::vector<std::string> lines = Lines(svg.Document());
  // A fatal check, since the lines below index into the vector.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2],
            "<text x=\"-3\" y=\"17\" font-family=\"DejaVu Sans\" font-size=\"26\" "
            "text-anchor=\"middle\" fill=\"#202020\">y\u2212</text>");
  EXPECT_EQ(lines[3],
            "<text x=\"4\" y=\"-2147483648\" font-family=\"DejaVu Sans\" font-size=\"13\" "
            "text-anchor=\"middle\" fill=\"#202020\">a&lt;b&gt;&amp;c</text>");
}

TEST(SvgCanvas, ThePinsMarksAreACircleAndAPathThroughPixelCentres) {
  SvgCanvas svg;
  svg.SetSize(10, 10);
  svg.SetPenColor(0xFF00FF);
  svg.SetPenWidth(2);
  svg.Ring(4, 5, 5);
  svg.Ring(4, 5, 0);  // no radius, no circle
  svg.SetPenColor(0x0099FF);
  // The centre is 2 * 2147483647 + 1 = 4294967295 halves and the arm 8 halves, so x runs from
  // 2147483643.5 to 2147483651.5, past the int range. In y the centre is -5 halves, so the ends
  // are -13 and 3: -6.5 and 1.5.
  svg.Cross(2147483647, -3, 4);
  const std::vector<std::string> lines = Lines(svg.Document());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], "<circle cx=\"4.5\" cy=\"5.5\" r=\"5\" fill=\"none\" stroke=\"#FF00FF\" stroke-width=\"2\"/>");
  EXPECT_EQ(lines[3],
            "<path d=\"M2147483643.5 -6.5L2147483651.5 1.5M2147483643.5 1.5L2147483651.5 -6.5\" fill=\"none\" "
            "stroke=\"#FF9900\" stroke-width=\"2\" stroke-linecap=\"square\"/>");
}

TEST(SvgCanvas, TheGridOfRaysIsALineAndARectOfItsOwnClass) {
  SvgCanvas svg;
  svg.SetSize(10, 10);
  svg.SetPenColor(0x00C8FF);
  svg.SetBrushColor(0x00C8FF);
  svg.SetPenWidth(2);
  // The class is inserted straight after the element's name, so it comes before x1 in the expected
  // line.
  svg.GridEdge(1, 2, 7, 8);
  svg.GridPoint(3, 4, 6, 7);
  // Rectangle appends nothing here, and GridPoint must then skip its insert, whose position would
  // lie past the end of the text.
  svg.GridPoint(3, 4, 3, 7);  // an empty box, no element
  const std::vector<std::string> lines = Lines(svg.Document());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2],
            "<line class=\"grid-edge\" x1=\"1.5\" y1=\"2.5\" x2=\"7.5\" y2=\"8.5\" stroke=\"#FFC800\" "
            "stroke-width=\"2\" stroke-linecap=\"butt\"/>");
  EXPECT_EQ(lines[3], "<rect class=\"grid-point\" x=\"3\" y=\"4\" width=\"3\" height=\"3\" fill=\"#FFC800\"/>");
}

TEST(SvgCanvas, KeepsEveryThirtyTwoBitCoordinateExact) {
  SvgCanvas svg;
  svg.SetSize(1, 1);
  // No color or width is set in this test, so the expected lines also hold the defaults: black
  // pen, white brush, width 1.
  svg.MoveTo(INT_MIN, INT_MAX);
  svg.LineTo(INT_MAX, INT_MIN);
  // The centre is INT_MIN + INT_MAX = -1 half. AppendHalves writes the sign by itself, because -1
  // / 2 is 0 and would lose it: -0.5. The radius is 4294967295 halves, 2147483647.5.
  svg.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  const std::vector<std::string> lines = Lines(svg.Document());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2],
            "<line x1=\"-2147483647.5\" y1=\"2147483647.5\" x2=\"2147483647.5\" "
            "y2=\"-2147483647.5\" stroke=\"#000000\" stroke-width=\"1\" stroke-linecap=\"butt\"/>");
  EXPECT_EQ(lines[3],
            "<ellipse cx=\"-0.5\" cy=\"-0.5\" rx=\"2147483647.5\" ry=\"2147483647.5\" "
            "fill=\"#FFFFFF\" stroke=\"#000000\" stroke-width=\"1\"/>");
}

TEST(SvgCanvas, EmptyBoxesDrawNothingAndARingTakesThePen) {
  SvgCanvas svg;
  // A document of size zero still takes elements; nothing is clipped to the canvas.
  svg.SetSize(0, 0);
  svg.SetPenColor(clRed);
  svg.SetBrushColor(clLime);
  svg.Rectangle(5, 5, 5, 9);
  svg.Ellipse(5, 5, 9, 5);
  // The inset is one half on each side: x = 2 * 2 + 1 = 5 halves or 2.5, width = 2 * 4 - 2 = 6
  // halves or 3. The one-unit stroke then reaches out to the box's own edges.
  svg.Rectangle(2, 3, 6, 8);  // 4 x 5 pixels: red ring around green
  // Less than two pixels across leaves no inside, so the whole box is filled with the pen and has
  // no stroke.
  svg.Rectangle(2, 3, 3, 8);  // one pixel wide: all ring
  const std::vector<std::string> expected = {
      kHead,
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"0\" height=\"0\" "
      "viewBox=\"0 0 0 0\">",
      "<rect x=\"2.5\" y=\"3.5\" width=\"3\" height=\"4\" fill=\"#00FF00\" stroke=\"#FF0000\" "
      "stroke-width=\"1\"/>",
      "<rect x=\"2\" y=\"3\" width=\"1\" height=\"5\" fill=\"#FF0000\"/>",
      "</svg>",
  };
  EXPECT_EQ(Lines(svg.Document()), expected);
}

TEST(SvgCanvas, SetSizeStartsANewDocument) {
  SvgCanvas svg;
  svg.SetSize(10, 10);
  svg.MoveTo(0, 0);
  svg.LineTo(5, 5);
  // Closes the first document. SetSize must then drop its line and its closing tag, which leaves
  // the three lines of an empty document.
  svg.Document();
  svg.SetSize(20, 10);
  const std::vector<std::string> lines = Lines(svg.Document());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find("viewBox=\"0 0 20 10\""), std::string::npos);
}

// --- A frame against its trace ---

// One element of a line of the document: its name and attributes, parsed strictly: a
// line that is not exactly one empty element fails the test.
struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
};

// Walks the attributes with at on the space before each one and stops at the final "/>". The
// checks are not fatal, so a malformed line is reported and whatever was parsed before the fault
// is still returned.
Element ParseElement(const std::string& line) {
  Element e;
  EXPECT_TRUE(line.size() > 3 && line.front() == '<' && line.ends_with("/>")) << line;
  std::size_t at = line.find(' ');
  e.name = line.substr(1, at - 1);
  while (at < line.size() - 2) {
    EXPECT_EQ(line[at], ' ') << line;
    const std::size_t eq = line.find("=\"", at);
    const std::size_t close = line.find('"', eq + 2);
    if (eq == std::string::npos || close == std::string::npos) {
      ADD_FAILURE() << line;
      // Without both positions there is no next attribute to step to, so the walk ends here.
      break;
    }
    const std::string key = line.substr(at + 1, eq - at - 1);
    // emplace keeps the first value and returns false for a repeated key, which would make the XML
    // ill-formed.
    EXPECT_TRUE(e.attributes.emplace(key, line.substr(eq + 2, close - eq - 2)).second)
        << "attribute " << key << " twice in " << line;
    at = close + 1;
  }
  return e;
}

// The trace line a document element stands for, in the trace's own words.
std::string AsTraceLine(const Element& e, const std::string& canvasSize) {
  // at() throws on a missing attribute, so an element that lacks one fails the test instead of
  // matching by chance.
  const auto& a = e.attributes;
  const auto pixel = [&](const char* key) {  // a pixel centre back to its pixel
    const std::string& v = a.at(key);
    EXPECT_TRUE(v.ends_with(".5")) << key << "=" << v;
    // Cutting off ".5" rounds towards zero, so a negative centre needs one less: "3.5" gives 3,
    // "-6.5" gives -6 - 1 = -7. The sign is read from the text because "-0" parses to 0, and
    // "-0.5" is pixel -1.
    return std::to_string(std::stoll(v.substr(0, v.size() - 2)) - (v[0] == '-' ? 1 : 0));
  };
  if (e.name == "rect") {
    // The trace line holds only the size, so the position and the color of the clear are checked
    // here.
    EXPECT_EQ(a.at("x"), "0");
    EXPECT_EQ(a.at("y"), "0");
    EXPECT_EQ(a.at("fill"), "#000000");
    return "clear " + a.at("width") + " " + a.at("height");
  }
  if (e.name == "line") {
    EXPECT_EQ(a.at("stroke-linecap"), "butt");
    return "line " + pixel("x1") + " " + pixel("y1") + " " + pixel("x2") + " " + pixel("y2") +
           " " + a.at("stroke-width") + " " + a.at("stroke");
  }
  if (e.name == "ellipse") {
    // The trace names the brush alone; a pen of another color would otherwise go unnoticed.
    EXPECT_EQ(a.at("fill"), a.at("stroke"));
    const auto twice = [&](const char* key) {
      const std::string& v = a.at(key);
      // stoll stops at the point, so the half is added back away from zero: "5.5" gives 11, "-0.5"
      // gives -1.
      return v.ends_with(".5") ? 2 * std::stoll(v) + (v[0] == '-' ? -1 : 1) : 2 * std::stoll(v);
    };
    const long long cx2 = twice("cx"), cy2 = twice("cy"), rx2 = twice("rx"), ry2 = twice("ry");
    // Centre minus radius is twice the left edge, so the division is exact: cx 20 and rx 4 give
    // (40 - 8) / 2 = 16 and (40 + 8) / 2 = 24. The box comes back with its smaller corner first,
    // whatever order it was drawn in.
    return "ellipse " + std::to_string((cx2 - rx2) / 2) + " " + std::to_string((cy2 - ry2) / 2) +
           " " + std::to_string((cx2 + rx2) / 2) + " " + std::to_string((cy2 + ry2) / 2) + " " +
           a.at("fill");
  }
  // Texts, circles and paths have no translation here, so a frame compared this way must not
  // contain them.
  ADD_FAILURE() << "unexpected element " << e.name << " in a " << canvasSize << " frame";
  return "";
}

void ExpectSvgMatchesTrace(const SliderPositions& s, CheckBoxes boxes, int W, int H) {
  SCOPED_TRACE(testing::Message() << W << "x" << H);
  const Scene scene = MakeScene(s);
  std::ostringstream trace;
  TraceCanvas traceCanvas(trace);
  DrawFrame(traceCanvas, W, H, scene, boxes);
  SvgCanvas svg;
  DrawFrame(svg, W, H, scene, boxes);

  const std::vector<std::string> traceLines = Lines(trace.str());
  const std::vector<std::string> svgLines = Lines(svg.Document());
  // The trace has no counterpart to the declaration and the two root tags. Its clear line pairs
  // with the <rect>. The check is fatal because the loop below indexes both vectors.
  ASSERT_EQ(svgLines.size(), traceLines.size() + 3);
  EXPECT_EQ(svgLines.front(), kHead);
  // The root's start tag ends in ">" alone, so it is given the "/>" ParseElement insists on.
  const Element root = ParseElement(svgLines[1].substr(0, svgLines[1].size() - 1) + "/>");
  EXPECT_EQ(root.name, "svg");
  EXPECT_EQ(root.attributes.at("width"), std::to_string(W));
  EXPECT_EQ(root.attributes.at("height"), std::to_string(H));
  EXPECT_EQ(svgLines.back(), "</svg>");
  for (std::size_t k = 0; k < traceLines.size(); ++k) {
    EXPECT_EQ(AsTraceLine(ParseElement(svgLines[k + 2]), traceLines[0]), traceLines[k]);
  }
}

TEST(SvgCanvas, FramesListTheTracesPrimitivesOneForOne) {
  SliderPositions bench;
  bench.gridRes = 64;
  bench.camXDegrees = 20;
  bench.camZDegrees = 30;
  SliderPositions off;  // lines leaving the picture, coordinates below zero
  off.focalZDegrees = 150;
  off.focalDist = 1000;
  off.gridSize = 1000;
  off.camXDegrees = -60;
  ExpectSvgMatchesTrace({}, {}, 400, 300);
  ExpectSvgMatchesTrace(bench, {}, 640, 480);
  // Each of the two check box values is set once without the other.
  ExpectSvgMatchesTrace(off, {true, false}, 333, 211);
  ExpectSvgMatchesTrace(off, {false, true}, 1, 1);
}

}  // namespace
}  // namespace quorvex

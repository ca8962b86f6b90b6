#include "render/frame.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "render/trace_canvas.h"

namespace quorvex {
namespace {

using Lines = std::vector<std::string>;

Lines TraceFrame(const SliderPositions& s, CheckBoxes boxes = {}, int W = 400, int H = 300) {
  std::ostringstream out;
  TraceCanvas canvas(out);
  DrawFrame(canvas, W, H, MakeScene(s), boxes);
  Lines lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

int CountEnding(const Lines& lines, const std::string& tail) {
  int n = 0;
  for (const std::string& l : lines) n += EndsWith(l, tail);
  return n;
}

const std::string kRay = " 1 #00FF00";
const std::string kChord = " 3 #FF0000";
const std::string kMarker = "#00FFFF";

// Per ray, in order: "r" for the green ray, "c" for the chord, "m" for the marker.
std::string RayPattern(const Lines& lines) {
  std::string p;
  for (std::size_t k = 13; k < lines.size(); ++k) {
    if (EndsWith(lines[k], kRay)) p += 'r';
    else if (EndsWith(lines[k], kChord)) p += 'c';
    else if (EndsWith(lines[k], kMarker)) p += "m ";
    else p += '?';
  }
  return p;
}

TEST(DrawFrame, StartValuesGiveTheCubeThenTwentyFiveRaysChordsAndMarkers) {
  const Lines lines = TraceFrame({});
  const Lines head = {
      "clear 400 300",
      "line 136 86 263 86 1 #FFFFFF",    "line 263 86 263 213 1 #FFFFFF",
      "line 263 213 136 213 1 #FFFFFF",  "line 136 213 136 86 1 #FFFFFF",
      "line 107 57 292 57 1 #FFFFFF",    "line 292 57 292 242 1 #FFFFFF",
      "line 292 242 107 242 1 #FFFFFF",  "line 107 242 107 57 1 #FFFFFF",
      "line 263 213 292 242 1 #FFFFFF",  "line 136 213 107 242 1 #FFFFFF",
      "line 263 86 292 57 1 #FFFFFF",    "line 136 86 107 57 1 #FFFFFF",
      // Ray (0, 0): from the focal point (-200, 0, 0) to the grid point (200, -80, -80);
      // its line enters at (-100, -20, -20) and leaves at (100, -60, -60).
      "line 50 150 376 79 1 #00FF00",    "line 122 134 284 99 3 #FF0000",
      "ellipse 46 146 54 154 #00FFFF",
  };
  ASSERT_GE(lines.size(), head.size());
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + head.size()), head);
  EXPECT_EQ(lines.size(), 1u + 12 + 3 * 25);
  std::string all;
  for (int k = 0; k < 25; ++k) all += "rcm ";
  EXPECT_EQ(RayPattern(lines), all);
  EXPECT_EQ(CountEnding(lines, "ellipse 46 146 54 154 #00FFFF"),
            CountEnding(lines, kMarker));
}

// The grid's plane through the cube's centre: the chords run on beyond the grid points,
// and the four corner rays, which leave the cube exactly through one of its edges, get
// their chords too.
TEST(DrawFrame, GridThroughTheCentreGivesEveryRayItsChord) {
  SliderPositions s;
  s.gridDist = 0;
  const std::string pattern = RayPattern(TraceFrame(s));
  std::string expected;
  for (int k = 0; k < 25; ++k) expected += "rcm ";
  EXPECT_EQ(pattern, expected);
}

TEST(DrawFrame, CheckBoxesSwitchRaysAndChords) {
  struct Row {
    CheckBoxes boxes;
    const char* perRay;
  };
  const Row rows[] = {
      {{true, true}, "rcm "},
      {{false, true}, "cm "},
      {{true, false}, "rm "},
      {{false, false}, "m "},
  };
  for (const Row& r : rows) {
    std::string expected;
    for (int k = 0; k < 25; ++k) expected += r.perRay;
    EXPECT_EQ(RayPattern(TraceFrame({}, r.boxes)), expected) << r.perRay;
  }
}

TEST(DrawFrame, GridResolutionBoundsTheLoops) {
  SliderPositions s;
  s.gridRes = 1;
  EXPECT_EQ(RayPattern(TraceFrame(s)), "rcm ");

  s.gridRes = 64;
  s.camXDegrees = 20;
  s.camZDegrees = 30;
  const Lines lines = TraceFrame(s);
  EXPECT_EQ(CountEnding(lines, kRay), 4096);
  EXPECT_EQ(CountEnding(lines, kMarker), 4096);
  const int chords = CountEnding(lines, kChord);
  EXPECT_GT(chords, 0);
  EXPECT_LE(chords, 4096);
}

TEST(DrawFrame, PrimitivesAtTheEyeAreSkippedAndTheRestDrawn) {
  // A 1600-pixel square puts the eye on the face y = -100: the eight edges that touch
  // it are skipped, the four of the face y = +100 and every ray are drawn.
  const Lines lines = TraceFrame({}, {}, 1600, 1600);
  EXPECT_EQ(lines[0], "clear 1600 1600");
  EXPECT_EQ(CountEnding(lines, " 1 #FFFFFF"), 4);
  EXPECT_EQ(CountEnding(lines, kRay), 25);
  EXPECT_EQ(CountEnding(lines, kMarker), 25);
}

TEST(DrawFrame, ZeroSizedImageStillIssuesEveryPrimitive) {
  const Lines lines = TraceFrame({}, {}, 0, 0);
  EXPECT_EQ(lines[0], "clear 0 0");
  EXPECT_EQ(lines[1], "line 0 0 0 0 1 #FFFFFF");
  EXPECT_EQ(lines.size(), 1u + 12 + 3 * 25);
  EXPECT_EQ(CountEnding(lines, "ellipse -4 -4 4 4 #00FFFF"), 25);
}

}  // namespace
}  // namespace quorvex

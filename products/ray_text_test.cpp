// Tests of a ray's text: the three cases of the method (two hits, one, none), each from
// the record the ray pass leaves.
#include "products/ray_text.h"

#include <vector>

#include <gtest/gtest.h>

#include "render/canvas_fan_out.h"
#include "render/frame.h"

namespace quorvex {
namespace {

// Ray (row, column) of the frame of these positions, as the pass records it.
RayRecord Recorded(const SliderPositions& s, int row, int column) {
  const Scene scene = MakeScene(s);
  CanvasFanOut nowhere;
  std::vector<RayRecord> record;
  DrawFrame(nowhere, 400, 300, scene, {}, &record);
  return record.at(std::size_t(row * scene.params.GridRes + column));
}

TEST(RayText, TwoHitsAndTheChord) {
  EXPECT_EQ(RayText(Recorded({}, 2, 3)),
            "Ray row 2, column 3\n"
            "Focal point (-200, 0, 0)\n"
            "Grid point (200, 40, 0)\n"
            "Hit 1 on x- at (-100, 10, 0)\n"
            "Hit 2 on x+ at (100, 30, 0)\n"
            "Chord 200.99751");
}

TEST(RayText, OneHitSaysWhy) {
  // With the grid through the cube's centre, the corner rays leave through an edge; the
  // method's own rounding shows in the last digit.
  SliderPositions s;
  s.TBmd = 0;
  EXPECT_EQ(RayText(Recorded(s, 0, 0)),
            "Ray row 0, column 0\n"
            "Focal point (-200, 0, 0)\n"
            "Grid point (0, -80, -80)\n"
            "Hit 1 on x- at (-100, -40, -40.000004)\n"
            "The method accepted only this point: its half-open rule counts the planes x, y, "
            "z = +100 as outside, so a line that leaves through an edge or a corner, or lies "
            "in such a plane, meets the cube once.");
}

TEST(RayText, AMissIsSaid) {
  // A focal point far away and a wide grid through the centre: the corner ray passes by.
  SliderPositions s;
  s.TBfd = 1000;
  s.TBmd = 0;
  s.TBmsz = 1000;
  s.TBmn = 2;
  EXPECT_EQ(RayText(Recorded(s, 0, 0)),
            "Ray row 0, column 0\n"
            "Focal point (-1000, 0, 0)\n"
            "Grid point (0, -250, -250)\n"
            "Misses the cube");
}

}  // namespace
}  // namespace quorvex

// The slab method on lines worked out by hand (a chord, lines parallel to a pair of
// planes inside, on and outside their slab, edges, a corner, a touch and a miss), and on
// every ray of three frames against the exact line integral and the --hits chord.
#include "products/slab_method.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <optional>
#include <vector>

#include "products/frame_products.h"
#include "products/line_integrals.h"
#include "render/ray_record.h"
#include "render/scene.h"

namespace quorvex {
namespace {

// Holds the slab trace and its text against lines worked out by hand, then against two other
// computations of the chord on whole frames. Each SlabCase gives two points, the expected verdict,
// ends, axes and chord, and phrases that the text must contain. The table drives one test; others
// pin a complete text, the order of words for a line moving down an axis, and the two early
// endings. The last test draws three grids, takes their ray records and compares every ray's chord
// with its line integral and its hits.
struct SlabCase {
  const char* name;
  Vec3 F, G;
  LineInCube line;
  // Ends over the moving axes only. They are given for misses too, where tExit may be the smaller:
  // y from 150 to 190 leaves its slab at (100 - 150) / 40 = -1.25, before x enters at 0.25.
  double tEnter, tExit;
  // Sets of axes as bits: 1 is x, 2 is y, 4 is z, so 3 stands for an edge shared by x and y, and 7
  // for a corner.
  unsigned enterAxes, exitAxes;
  // 0 wherever the line does not run through the cube, a touch and a line in a +100 plane
  // included.
  double chord;
  std::vector<const char*> says;  // sentences the text must hold
};

// t = (v - F) / (G - F) on each axis the line moves along; the chord (tExit - tEnter)
// |G - F|, with |G - F| = sqrt(400² + 40²) = 401.995..., 400 or 400 sqrt 2 or 400 sqrt 3.
const SlabCase kSlabCases[] = {
    {"a chord through the x faces, z parallel inside",
     {-200, 0, 0},
     {200, 40, 0},
     LineInCube::RunsThrough,
     0.25,
     0.75,
     1,
     1,
     200.9975124224178,
     {"\nz: no t, the line runs parallel to the planes z = -100 and z = 100, at z 0, inside\n",
      "the line runs through the cube between them."}},
    {"parallel to y inside and to z on the -100 plane, which the half-open rule counts inside",
     {-200, 50, -100},
     {200, 50, -100},
     LineInCube::RunsThrough,
     0.25,
     0.75,
     1,
     1,
     200,
     {"\ny: no t, the line runs parallel to the planes y = -100 and y = 100, at y 50, inside\n",
      "\nz is -100, which the half-open rule -100 <= z < 100 counts inside: the z slab holds the "
      "whole "
      "line, in the plane of the face z-."}},
    {"parallel to z on the +100 plane, which the half-open rule counts outside",
     {-200, 0, 100},
     {200, 0, 100},
     LineInCube::InPlusPlane,
     0.25,
     0.75,
     1,
     1,
     0,
     {"at z 100, outside\n", "\nNo chord\n",
      "\nz is 100, which the half-open rule -100 <= z < 100 counts outside: the z slab holds no "
      "point of "
      "the line, although it runs in the plane of the face z+.",
      "The face-by-face method finds no hit either."}},
    {"parallel to y outside its slab",
     {-200, 150, 0},
     {200, 150, 0},
     LineInCube::Misses,
     0.25,
     0.75,
     1,
     1,
     0,
     {"\nThe y slab holds no point of the line: y 150 lies outside -100 <= y < 100.",
      "\nSo the line misses the cube, whatever t."}},
    {"in through the edge x- y-, out through the edge x+ y+",
     {-200, -200, 0},
     {200, 200, 0},
     LineInCube::RunsThrough,
     0.25,
     0.75,
     3,
     3,
     282.842712474619,
     {"Largest entry t 0.25 (x and y), smallest exit t 0.75 (x and y)",
      "\nThe line enters through the edge where x- and y- meet: x and y share the largest entry",
      "\nThe line leaves through the edge where x+ and y+ meet: x and y share the smallest exit",
      "here the exact check mends its hits (the method's steps tell how)."}},
    {"through two corners",
     {-200, -200, -200},
     {200, 200, 200},
     LineInCube::RunsThrough,
     0.25,
     0.75,
     7,
     7,
     346.41016151377545,
     {"\nThe line enters through the corner where x-, y- and z- meet: x, y and z share the largest "
      "entry",
      "\nThe line leaves through the corner where x+, y+ and z+ meet"}},
    {"touching the edge x- y+, which is outside the half-open cube",
     {-200, 0, 0},
     {200, 400, 0},
     LineInCube::Touches,
     0.25,
     0.25,
     1,
     2,
     0,
     {"\nThe line touches the cube at the edge where x- and y+ meet: x and y share that t.",
      "The face-by-face method finds 1 hit and no chord either."}},
    {"missing: the y slab ends before the x slab begins",
     {-200, 150, 0},
     {200, 190, 0},
     LineInCube::Misses,
     0.25,
     -1.25,
     1,
     2,
     0,
     {"\nThe largest entry is above the smallest exit: no t lies in every slab, and the line "
      "misses the cube."}},
};

TEST(TraceSlabs, LinesWorkedOutByHand) {
  for (const SlabCase& c : kSlabCases) {
    SCOPED_TRACE(c.name);
    const SlabTrace s = TraceSlabs(c.F, c.G);
    EXPECT_EQ(s.line, c.line);
    // Exact equality is fair: the ends in the table, such as 0.25, 0.75 and -1.25, are exact in
    // binary, and so are the differences they are divided from.
    EXPECT_EQ(s.ends.tEnter, c.tEnter);
    EXPECT_EQ(s.ends.tExit, c.tExit);
    EXPECT_EQ(s.ends.enterAxes, c.enterAxes);
    EXPECT_EQ(s.ends.exitAxes, c.exitAxes);
    // Also exact: where there is a chord, tExit - tEnter is 0.5, and halving the square root adds
    // no rounding of its own.
    EXPECT_EQ(s.chord, c.chord);
    // Goes through the wrapper, which traces the points again, so the text is tested together with
    // its own trace.
    const std::string text = ExplainSlabsOf(c.F, c.G);
    for (const char* says : c.says)
      EXPECT_NE(text.find(says), std::string::npos) << says << "\nin\n" << text;
    // Every text ends in why the program draws the other method.
    EXPECT_NE(
        text.find(
            "\nThe program uses the face-by-face method because it is the one the picture draws"),
        std::string::npos);
  }
}

// Pins every line and its order, which the phrase searches above cannot do. A change of wording in
// ExplainSlabs must be made here as well.
TEST(ExplainSlabs, TheWholeTextOfAChord) {
  EXPECT_EQ(
      ExplainSlabsOf({-200, 0, 0}, {200, 40, 0}),
      "The slab method, axis by axis\n"
      "t along the ray, as for the method's hits: the point F + t (G - F); on each axis t = (v - "
      "F) / (G - F)\n"
      "x: x = -100 at t 0.25, the entry; x = 100 at t 0.75, the exit\n"
      "y: y = -100 at t -2.5, the entry; y = 100 at t 2.5, the exit\n"
      "z: no t, the line runs parallel to the planes z = -100 and z = 100, at z 0, inside\n"
      "Largest entry t 0.25 (x), smallest exit t 0.75 (x)\n"
      "Chord (0.75 - 0.25) |G - F| = 200.9975124224178\n"
      "The largest entry is below the smallest exit: the line runs through the cube between them.\n"
      "The face-by-face method's chord, from its two hits in float, is 200.99751: the same "
      "stretch, "
      "within the float rounding of its slopes.\n"
      "The program uses the face-by-face method because it is the one the picture draws: each "
      "chord "
      "runs between two of its hits, each on the face it names, and the pin's rings and crosses "
      "mark "
      "the candidates it tried. The slabs find the same stretch from t alone, and a point only at "
      "its "
      "two ends.");
  // A line moving down an axis enters through its +100 plane.
  const std::string down = ExplainSlabsOf({200, 0, 0}, {-200, 40, 0});
  // Here d is -400 on x, so x = -100 is reached at (-100 - 200) / -400 = 0.75 and x = 100 at 0.25.
  // The text still names the -100 plane first; only the words entry and exit trade places.
  EXPECT_NE(down.find("\nx: x = -100 at t 0.75, the exit; x = 100 at t 0.25, the entry\n"),
            std::string::npos)
      << down;
}

// Comparing the whole text shows that both cases stop after one sentence, with no slab lines, no
// ends and no closing remark on the program's choice of method.
TEST(ExplainSlabs, NoDirectionAndNoNumber) {
  EXPECT_EQ(ExplainSlabsOf({1, 2, 3}, {1, 2, 3}),
            "The slab method, axis by axis\nThe focal and grid points coincide: the ray has no "
            "direction, "
            "and no slab gives a t.");
  EXPECT_EQ(ExplainSlabsOf({NAN, 0, 0}, {200, 0, 0}),
            "The slab method, axis by axis\nA coordinate of the focal or grid point is not a "
            "finite number: "
            "the line crosses no plane and meets nothing.");
}

// Every ray of three frames: the middle one has rays through the edges x = y = -100 and
// x = y = +100 (--focal-z 45), the last grazes faces and corners through the centre.
TEST(TraceSlabs, AgreesWithTheLineIntegralsAndTheHitsOfWholeFrames) {
  // The grids hold 16 * 16, 9 * 9 and 21 * 21 rays, 778 in all; settings not named here keep their
  // defaults.
  std::vector<SliderPositions> frames(3);
  frames[0].gridRes = 16, frames[0].focalZDegrees = 30, frames[0].focalYDegrees = 20,
  frames[0].gridSize = 300;
  frames[1].gridRes = 9, frames[1].focalZDegrees = 45, frames[1].gridSize = 500,
  frames[1].gridDist = 0;
  frames[2].gridRes = 21, frames[2].focalYDegrees = 45, frames[2].focalXDegrees = 45,
  frames[2].gridSize = 400, frames[2].gridDist = 0;
  int chords = 0, edges = 0;
  for (const SliderPositions& frame : frames) {
    std::vector<RayRecord> rays;
    ProductTargets to;
    to.rays = &rays;
    // Only the ray records are used, so a picture of one pixel is enough.
    DrawProducts(MakeScene(frame), {true, true}, 1, 1, to);
    const std::vector<float> exact = LineIntegrals(rays, 1);
    // Stops the test on a difference in size, since the loop indexes both arrays with the same k.
    ASSERT_EQ(exact.size(), rays.size());
    for (std::size_t k = 0; k < rays.size(); ++k) {
      const RayRecord& ray = rays[k];
      SCOPED_TRACE(testing::Message() << "ray " << ray.row << "," << ray.column);
      const SlabTrace s = TraceSlabs(ray.focal, ray.grid);
      // The tolerance is relative, so it shrinks to 0 where the integral is 0: a ray that misses
      // must have a chord of exactly 0, the value TraceSlabs leaves in place.
      EXPECT_LE(std::abs(s.chord - exact[k]), 1e-6 * exact[k]) << s.chord << " vs " << exact[k];
      const std::optional<float> hits = ChordLength(ray.hits);
      // Two hits on one point may give a length of 0, which does not count as a chord; only a
      // positive length must go with RunsThrough.
      EXPECT_EQ(hits.has_value() && *hits > 0, s.line == LineInCube::RunsThrough);
      if (s.line != LineInCube::RunsThrough) continue;
      ++chords;
      // Adds 1 for a ray with an edge or corner at either end, however many axes share it.
      edges += std::popcount(s.ends.enterAxes) > 1 || std::popcount(s.ends.exitAxes) > 1;
      // The hits are floats, so the margin is wider than for the integral. A chord of 200 may
      // differ by 0.002 + 0.0001; the fixed part matters for short chords, whose hits round no
      // finer than those of long ones.
      EXPECT_LE(std::abs(s.chord - *hits), 1e-5 * s.chord + 1e-4) << s.chord << " vs " << *hits;
    }
  }
  // The frames hold what they were chosen for.
  EXPECT_GT(chords, 100);
  // Without this, a change to the frames could remove every edge case and the comparisons above
  // would still pass.
  EXPECT_GT(edges, 0);
}

}  // namespace
}  // namespace quorvex

// ExplainMethod on lines worked out by hand and on lines through edges and corners, and
// TraceMethod against the ray record of whole frames: the explanation's hits are the
// record's, bit for bit, face for face.
#include "products/ray_explanation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "products/frame_products.h"
#include "render/scene.h"

namespace quorvex {
namespace {

// Checks the written explanation of a line's hits against expected texts, and the trace behind it
// against the rays that drawn frames record. Two tables with the same row type drive the text
// tests: the first is compared whole, the second only from the stop line on, so its rows say
// nothing about slopes or face lines. Both run TraceMethod first and hand its trace to
// ExplainMethod. The last test leaves the text aside: it draws frames to fill a ray record, then
// traces each recorded ray again from its own two points and compares hits and faces.
struct HandCase {
  // Goes to SCOPED_TRACE, so that a failure inside a loop over the rows says which line it was.
  const char* name;
  // The two points fix an infinite line, and its hits need not lie between them: F = (300, 0, 0)
  // and G = (400, 0, 0) meet x = -100 at t = (-100 - 300) / 100 = -4 and x = 100 at t = (100 -
  // 300) / 100 = -2.
  Vec3 F, G;
  // The expected text, with no "\n" after its last line. In kHandCases it is the whole
  // explanation; in kEdgeCases it must begin with "The method stops", because the test cuts off
  // what comes before.
  const char* text;
};

// Each text follows from the method's definition (box_intersection.h): the slopes are
// exact here (0.1 is the float 0.1f, which times 100 or 300 rounds back to 10 and 30).
const HandCase kHandCases[] = {
    {"two hits on the x faces; the y faces not tried, the z faces skipped",
     {-200, 0, 0},
     {200, 40, 0},
     "How the method found the hits\n"
     "Slopes: y/x 0.1, z/x 0, z/xy 0, y/xz 0.1\n"
     "x- (x = -100): y 10, z 0: on the face, hit 1\n"
     "x+ (x = 100): y 30, z 0: on the face, hit 2\n"
     "y- (y = -100): not tried, the method has its two hits\n"
     "y+ (y = 100): not tried, the method has its two hits\n"
     "z- (z = -100): skipped, its guard slope z/x is 0\n"
     "z+ (z = 100): skipped, its guard slope z/x is 0\n"
     "The method stops with 2 hits: the chord runs from hit 1 to hit 2.\n"
     "Along the ray, t = (h - F)·(G - F) / |G - F|² in double:\n"
     "hit 1 at t 0.25, the entry\n"
     "hit 2 at t 0.75, the exit"},
    // z/x is 0 / -400, which is -0: the slope is the method's own value.
    {"hits in face order against the ray: the exit found first",
     {200, 0, 0},
     {-200, 40, 0},
     "How the method found the hits\n"
     "Slopes: y/x -0.1, z/x -0, z/xy 0, y/xz 0.1\n"
     "x- (x = -100): y 30, z 0: on the face, hit 1\n"
     "x+ (x = 100): y 10, z 0: on the face, hit 2\n"
     "y- (y = -100): not tried, the method has its two hits\n"
     "y+ (y = 100): not tried, the method has its two hits\n"
     "z- (z = -100): skipped, its guard slope z/x is 0\n"
     "z+ (z = 100): skipped, its guard slope z/x is 0\n"
     "The method stops with 2 hits: the chord runs from hit 1 to hit 2.\n"
     "Along the ray, t = (h - F)·(G - F) / |G - F|² in double:\n"
     "hit 2 at t 0.25, the entry\n"
     "hit 1 at t 0.75, the exit"},
    {"rejected on the first free coordinate, then touching the edge x = -100, y = +100: one hit",
     {-200, 0, 0},
     {200, 400, 0},
     "How the method found the hits\n"
     "Slopes: y/x 1, z/x 0, z/xy 0, y/xz 1\n"
     "x- (x = -100): y 100: off the face, y 100 is not below 100; no z, the candidate is "
     "rejected on y\n"
     "x+ (x = 100): y 300: off the face, y 300 is not below 100; no z, the candidate is "
     "rejected on y\n"
     "y- (y = -100): x -300: off the face, x -300 is below -100; no z, the candidate is "
     "rejected on x\n"
     "y+ (y = 100): x -100, z 0: on the face, hit 1\n"
     "z- (z = -100): skipped, its guard slope z/x is 0\n"
     "z+ (z = 100): skipped, its guard slope z/x is 0\n"
     "The method stops with 1 hit, so there is no chord: the line touches the cube at one "
     "point.\n"
     "Along the ray, t = (h - F)·(G - F) / |G - F|² in double:\n"
     "hit 1 at t 0.25, the only hit"},
    {"a miss, rejected on the third coordinate",
     {-200, 0, 150},
     {200, 0, 150},
     "How the method found the hits\n"
     "Slopes: y/x 0, z/x 0, z/xy 0, y/xz 0\n"
     "x- (x = -100): y 0, z 150: off the face, z 150 is not below 100\n"
     "x+ (x = 100): y 0, z 150: off the face, z 150 is not below 100\n"
     "y- (y = -100): skipped, its guard slope y/x is 0\n"
     "y+ (y = 100): skipped, its guard slope y/x is 0\n"
     "z- (z = -100): skipped, its guard slope z/x is 0\n"
     "z+ (z = 100): skipped, its guard slope z/x is 0\n"
     "The method stops with no hit: the line misses the cube."},
};

// The third row shows the half-open rule at work. Its slope y/x is 1, so x- gets y = 0 + 1 * 100 =
// 100, which is not below 100 and is rejected, while y+ gets x = -200 + 100 / 1 = -100, which is
// allowed and becomes the only hit. The same point of the cube is thus refused by one face and
// accepted by another.
TEST(ExplainMethod, LinesWorkedOutByHand) {
  for (const HandCase& c : kHandCases) {
    SCOPED_TRACE(c.name);
    // The comparison covers the whole string, so a change to the wording, the line order or the
    // way a number is written fails here and needs the rows changed with it. The left side is a
    // std::string, so the characters are compared and not the pointers.
    EXPECT_EQ(ExplainMethod(TraceMethod(c.F, c.G)), c.text);
  }
}

// From the stop line on: the three kinds of lines through the cube whose hits the method
// gets wrong, the examples the method's own description gives for them, and the lines
// whose results stay the method's.
const HandCase kEdgeCases[] = {
    {"one hit: out through the edge x = y = +100",
     {-300, -100, 0},
     {100, 100, 0},
     "The method stops with 1 hit, but the line runs through the cube:\n"
     "The line leaves through the edge where x+ and y+ meet, which the half-open rule counts as outside for each face taken alone, so that point is hit 2.\n"
     "The chord runs from hit 1 to hit 2, the line's two ends in the cube.\n"
     "Along the ray, t = (h - F)·(G - F) / |G - F|² in double:\n"
     "hit 1 at t 0.5, the entry\n"
     "hit 2 at t 1, the exit"},
    {"two hits at one point: in through the edge x = y = -100",
     {-200, -200, 0},
     {0, 0, 0},
     "The method stops with 2 hits, but they are not the two ends of the line's stretch in the cube:\n"
     "Hit 2 is the same point as hit 1 because the line enters through the edge where x- and y- meet, so it is not a second hit.\n"
     "The line leaves through the edge where x+ and y+ meet: x+ rejects it by the half-open rule, and y+ is not tried once the method has two hits, so that point is hit 2.\n"
     "The chord runs from hit 1 to hit 2, the line's two ends in the cube.\n"
     "Along the ray, t = (h - F)·(G - F) / |G - F|² in double:\n"
     "hit 1 at t 0.5, the entry\n"
     "hit 2 at t 1.5, the exit"},
    {"two hits at one point: the space diagonal",
     {-200, -200, -200},
     {200, 200, 200},
     "The method stops with 2 hits, but they are not the two ends of the line's stretch in the cube:\n"
     "Hit 2 is the same point as hit 1 because the line enters through the corner where x-, y- and z- meet, so it is not a second hit.\n"
     "The line leaves through the corner where x+, y+ and z+ meet: x+ rejects it by the half-open rule, and y+ and z+ are not tried once the method has two hits, so that point is hit 2.\n"
     "The chord runs from hit 1 to hit 2, the line's two ends in the cube.\n"
     "Along the ray, t = (h - F)·(G - F) / |G - F|² in double:\n"
     "hit 1 at t 0.25, the entry\n"
     "hit 2 at t 0.7499999936421712, the exit"},
    {"two hits a rounding apart",
     {-141.421356f, -400, -400},
     {-50, -100, -100},
     "The method stops with 2 hits, but they are not the two ends of the line's stretch in the cube:\n"
     "Hit 2 is hit 1's point, a rounding apart, because the line enters through the edge where y- and z- meet, so it is not a second hit.\n"
     "The line leaves through the edge where y+ and z+ meet: y+ rejects it by a rounding, and z+ is not tried once the method has two hits, so that point is hit 2.\n"
     "The chord runs from hit 1 to hit 2, the line's two ends in the cube.\n"
     "Along the ray, t = (h - F)·(G - F) / |G - F|² in double:\n"
     "hit 1 at t 1.000000012151435, the entry\n"
     "hit 2 at t 1.6666666675924173, the exit"},
    {"no hit",
     {8.742278e-06f, 141.42136f, 141.42136f},
     {79.99999f, -141.42136f, -141.42136f},
     "The method stops with no hit, but the line runs through the cube:\n"
     "The line enters through the edge where y+ and z+ meet, which the half-open rule counts as outside for each face taken alone, so that point is hit 2.\n"
     "The line leaves through the edge where y- and z- meet, but its candidates round just outside their faces, so that point is hit 1.\n"
     "The chord runs from hit 1 to hit 2, the line's two ends in the cube.\n"
     "Along the ray, t = (h - F)·(G - F) / |G - F|² in double:\n"
     "hit 2 at t 0.14644660948247515, the entry\n"
     "hit 1 at t 0.8535533895239878, the exit"},
    {"a later face not tried",
     {-200, -200, -350},
     {0, 0, 250},
     "The method stops with 2 hits, but they are not the two ends of the line's stretch in the cube:\n"
     "Hit 2 is the same point as hit 1 because the line enters through the edge where x- and y- meet, so it is not a second hit.\n"
     "The line leaves through z+, where the method tried no face once it had two hits, so that point is hit 2.\n"
     "The chord runs from hit 1 to hit 2, the line's two ends in the cube.\n"
     "Along the ray, t = (h - F)·(G - F) / |G - F|² in double:\n"
     "hit 1 at t 0.4999999791925604, the entry\n"
     "hit 2 at t 0.7500000052018599, the exit"},
    {"in the face x = -100 with F on it, along y",
     {-100, 0, 0},
     {-100, 300, 0},
     "The method stops with 2 hits, but they are not the two ends of the line's stretch in the cube:\n"
     "Hit 1 on x- is no crossing: the line lies in the plane x = -100, so it is not a hit.\n"
     "The line leaves through y+, where the method tried no face once it had two hits, so that point is hit 2.\n"
     "The chord runs from hit 1 to hit 2, the line's two ends in the cube.\n"
     "Along the ray, t = (h - F)·(G - F) / |G - F|² in double:\n"
     "hit 1 at t -0.3333333333333333, the entry\n"
     "hit 2 at t 0.3333333333333333, the exit"},
    {"in the face x = -100 with F on it, along z",
     {-100, 50, 20},
     {-100, 50, 300},
     "The method stops with 2 hits, but they are not the two ends of the line's stretch in the cube:\n"
     "Hit 1 on x- is no crossing: the line lies in the plane x = -100, so it is not a hit.\n"
     "The line leaves through z+, where the method tried no face once it had two hits, so that point is hit 2.\n"
     "The chord runs from hit 1 to hit 2, the line's two ends in the cube.\n"
     "Along the ray, t = (h - F)·(G - F) / |G - F|² in double:\n"
     "hit 1 at t -0.42857142857142855, the entry\n"
     "hit 2 at t 0.2857142857142857, the exit"},
    {"the grid through the centre: a corner ray",
     {-200, 0, 0},
     {0, -80, -80},
     "The method stops with 1 hit, but the line runs through the cube:\n"
     "The line leaves through the edge where y- and z- meet, but its candidates round just outside their faces, so that point is hit 2.\n"
     "The chord runs from hit 1 to hit 2, the line's two ends in the cube.\n"
     "Along the ray, t = (h - F)·(G - F) / |G - F|² in double:\n"
     "hit 1 at t 0.5000000057798444, the entry\n"
     "hit 2 at t 1.2499999855503892, the exit"},
    {"kept: a miss",
     {-200, 0, 0},
     {0, 300, 0},
     "The method stops with no hit: the line misses the cube."},
    {"kept: touching at a +100 edge",
     {-300, 0, 0},
     {100, 0, 200},
     "The method stops with 1 hit, so there is no chord: the line touches the cube at one point.\n"
     "Along the ray, t = (h - F)·(G - F) / |G - F|² in double:\n"
     "hit 1 at t 0.5, the only hit"},
    {"kept: touching the edge x = y = -100 from outside",
     {-200, 0, 0},
     {0, -200, 0},
     "The method stops with 2 hits: the chord runs from hit 1 to hit 2.\n"
     "Along the ray, t = (h - F)·(G - F) / |G - F|² in double:\n"
     "hit 1 at t 0.5, the same point as hit 2\n"
     "hit 2 at t 0.5, the same point as hit 1"},
    {"kept: in the plane x = +100 with F on it",
     {100, 0, 0},
     {100, 300, 0},
     "The method stops with 1 hit, so there is no chord: the line lies in the plane x = +100, which the half-open rule counts as outside.\n"
     "Along the ray, t = (h - F)·(G - F) / |G - F|² in double:\n"
     "hit 1 at t 0, the only hit"},
    {"kept: in the plane y = +100",
     {-200, 100, 0},
     {200, 100, 0},
     "The method stops with no hit: the line lies in the plane y = +100, which the half-open rule counts as outside."},
    {"kept: in the plane y = -100, the half-open rule",
     {-200, -100, 0},
     {200, -100, 0},
     "The method stops with 2 hits: the chord runs from hit 1 to hit 2.\n"
     "Along the ray, t = (h - F)·(G - F) / |G - F|² in double:\n"
     "hit 1 at t 0.25, the entry\n"
     "hit 2 at t 0.75, the exit"},
    {"kept: the infinite line, both points beyond x = +100",
     {300, 0, 0},
     {400, 0, 0},
     "The method stops with 2 hits: the chord runs from hit 1 to hit 2.\n"
     "Along the ray, t = (h - F)·(G - F) / |G - F|² in double:\n"
     "hit 1 at t -4, the entry\n"
     "hit 2 at t -2, the exit"},
    {"kept: hits in face order against the ray",
     {200, 0, 0},
     {-200, 0, 0},
     "The method stops with 2 hits: the chord runs from hit 1 to hit 2.\n"
     "Along the ray, t = (h - F)·(G - F) / |G - F|² in double:\n"
     "hit 2 at t 0.25, the entry\n"
     "hit 1 at t 0.75, the exit"},

};

// The values of t are worked out from the hits as rounded to float, so they show the rounding of
// the points too. The space diagonal leaves at (100, 100, 100), exactly t = 300 / 400 = 0.75, yet
// its row expects 0.7499999936421712. A change in the formula that gives a mended hit can
// therefore fail these rows while every sentence stays right.
TEST(ExplainMethod, SaysWhereTheMendAppliesAndWhy) {
  for (const HandCase& c : kEdgeCases) {
    SCOPED_TRACE(c.name);
    // Kept in a variable because the text and the check below must come from the same run.
    const MethodTrace trace = TraceMethod(c.F, c.G);
    const std::string text = ExplainMethod(trace);
    // The search includes the "\n" so that it matches only at the start of a line, and the + 1
    // drops it again. If the stop line is absent, find gives npos, npos + 1 wraps to 0, and the
    // whole text is compared and printed in the failure.
    EXPECT_EQ(text.substr(text.find("\nThe method stops") + 1), c.text);
    // Mended exactly where the text says so, and then with both ends.
    const bool mended = std::string(c.text).find(", but ") < std::string(c.text).find('\n');
    // The expected text itself tells which rows are mended: ", but " must come before the first
    // line break. A ", but " in a later sentence, as in "but its candidates round just outside
    // their faces", does not count. A text of one line, such as that of a miss, has neither, and
    // npos < npos is false, so the row counts as kept. Rewording the stop line can break this test
    // of the flag.
    EXPECT_EQ(trace.check.mended, mended);
    // Only a mended row has a fixed count. Kept rows end with no hit, one or two, and the method's
    // own count before a mend can also be any of these, as the rows "no hit", "one hit" and "the
    // space diagonal" show.
    if (mended) { EXPECT_EQ(trace.check.hits.hits.count, 2); }
  }
}

// Two inputs for which t cannot be worked out: with F == G the divisor |G - F|² is 0, and with a
// NaN coordinate there is no line at all. The test looks for short pieces of the text, so the
// sentences around them are free to change.
TEST(ExplainMethod, NoDirectionAndNoNumber) {
  // F == G behaves as the line through F along x: hits, but no order along the ray.
  const std::string same = ExplainMethod(TraceMethod({0, 0, 0}, {0, 0, 0}));
  // The "\n" ties the match to the end of a line, where a face line names its hit. The stop line's
  // "from hit 1 to hit 2" would not match, so this shows that a face was really accepted.
  EXPECT_NE(same.find("hit 1\n"), std::string::npos) << same;
  EXPECT_NE(same.find("no direction"), std::string::npos) << same;
  // The heading of the list of t values must be gone as well, since a list under it would give an
  // order that a line without direction does not have.
  EXPECT_EQ(same.find("Along the ray"), std::string::npos) << same;
  // One NaN among the six coordinates is enough to make the whole line unusable.
  const std::string nan = ExplainMethod(TraceMethod({NAN, 0, 0}, {1, 0, 0}));
  EXPECT_NE(nan.find("not a finite number"), std::string::npos) << nan;
}

// Stricter than comparing with ==, which takes 0 and -0 as equal, and not confused by a NaN, which
// == finds unequal to itself. It reads all the bytes of Vec3, so it relies on that type having no
// padding, whose bytes could differ between equal points.
bool SameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every ray of frames chosen for their ties and misses: a grid through the cube's centre,
// a focal point inside, a far swung one, edges met head on.
TEST(TraceMethod, AgreesWithTheRayRecordOfWholeFrames) {
  std::vector<SliderPositions> frames(5);
  // Sliders not named here keep their default values. An odd resolution, such as 9 or 7, has a
  // middle row and column; an even one, such as 16, has none, so both kinds are covered.
  frames[0].gridRes = 9;
  frames[1].gridRes = 16, frames[1].focalZDegrees = 30, frames[1].focalYDegrees = 20, frames[1].gridSize = 100;
  // This frame brings in the misses. Its outermost grid points lie about 229 from the centre in y
  // and z, so their rays from (-200, 0, 0) are already about 115 out when they reach x = -100, and
  // move further away from there.
  frames[2].gridRes = 12, frames[2].gridSize = 500, frames[2].gridDist = 0;
  frames[3].gridRes = 7, frames[3].focalZDegrees = -180, frames[3].focalXDegrees = 45, frames[3].gridDist = 0;
  // With the focal point 50 from the centre, within the half width of 100, the cube is met on both
  // sides of it, so one of the two hits lies behind the focal point.
  frames[4].gridRes = 20, frames[4].gridSize = 0, frames[4].gridDist = 0, frames[4].focalDist = 50;
  std::vector<RayRecord> rays;
  for (const SliderPositions& frame : frames) {
    ProductTargets to;
    // The draw writes through this pointer, so the vector has to outlive the call.
    to.rays = &rays;
    DrawProducts(MakeScene(frame), {true, true}, 1, 1, to);
    // Without this, a frame that recorded nothing would pass, because the loop below would run no
    // checks.
    ASSERT_FALSE(rays.empty());
    for (const RayRecord& ray : rays) {
      SCOPED_TRACE(testing::Message() << "ray " << ray.row << "," << ray.column);
      // The record holds the two points of its ray, so the trace starts from exactly the floats
      // that were drawn and needs nothing from the scene.
      const MethodTrace trace = TraceMethod(ray.focal, ray.grid);
      // The checked result is the record's; the steps are the method's own.
      const BoxHitsOnFaces& checked = trace.check.hits;
      // This has to stop the test and not just report: the loop below reads both lists up to the
      // record's count, and with unequal counts it would compare entries that are no hits.
      ASSERT_EQ(checked.hits.count, ray.hits.count);
      for (int k = 0; k < ray.hits.count; ++k) {
        // No tolerance is allowed: the explanation has to speak of the very point in the record,
        // and a last digit rounded differently would already show in the text.
        EXPECT_TRUE(SameBits(checked.hits.hits[k], ray.hits.hits[k]));
        // Compared at the same index, so the order of the hits has to agree too, not only the set
        // of faces.
        EXPECT_EQ(checked.faces.face[k], ray.faces.face[k]);
      }
      int accepted = 0;
      for (const MethodStep& step : trace.steps) {
        // Only an accepted step has a hit number, and the checks below use it as an index.
        if (step.kind != MethodStep::Kind::Accepted) continue;
        ++accepted;
        // Compared with trace.result and not with the checked hits, because a mend can replace or
        // add points that no step produced. The line in the row "no hit" has no accepted step but
        // ends with two checked hits.
        EXPECT_TRUE(SameBits(step.point, trace.result.hits.hits[step.hit]));
        EXPECT_EQ(step.face, trace.result.faces.face[step.hit]);
      }
      // The loop goes from steps to hits and cannot notice a hit that no step accounts for; the
      // count does.
      EXPECT_EQ(accepted, trace.result.hits.count);
      // Without a mend the method's count must be the final one. With a mend nothing can be said:
      // the count may rise from 0 or 1 to 2, or stay at 2 while a point changes.
      if (!trace.check.mended) { EXPECT_EQ(trace.result.hits.count, ray.hits.count); }
    }
  }
}

}  // namespace
}  // namespace quorvex

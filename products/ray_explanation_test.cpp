// ExplainMethod on lines worked out by hand, and TraceMethod against the ray record of
// whole frames: the explanation's hits are the record's, bit for bit, face for face.
#include "products/ray_explanation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "products/frame_products.h"
#include "render/scene.h"

namespace quorvex {
namespace {

struct HandCase {
  const char* name;
  Vec3 F, G;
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
    {"rejected on the first free coordinate, then through the +100 edge: one hit",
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
     "The method stops with 1 hit, so there is no chord: its half-open rule counts the planes "
     "x, y, z = +100 as outside, so a line that leaves through an edge or a corner, or lies in "
     "such a plane, is accepted once.\n"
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

TEST(ExplainMethod, LinesWorkedOutByHand) {
  for (const HandCase& c : kHandCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExplainMethod(TraceMethod(c.F, c.G)), c.text);
  }
}

TEST(ExplainMethod, NoDirectionAndNoNumber) {
  // F == G behaves as the line through F along x: hits, but no order along the ray.
  const std::string same = ExplainMethod(TraceMethod({0, 0, 0}, {0, 0, 0}));
  EXPECT_NE(same.find("hit 1\n"), std::string::npos) << same;
  EXPECT_NE(same.find("no direction"), std::string::npos) << same;
  EXPECT_EQ(same.find("Along the ray"), std::string::npos) << same;
  const std::string nan = ExplainMethod(TraceMethod({NAN, 0, 0}, {1, 0, 0}));
  EXPECT_NE(nan.find("not a finite number"), std::string::npos) << nan;
}

bool SameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every ray of frames chosen for their ties and misses: a grid through the cube's centre,
// a focal point inside, a far swung one, edges met head on.
TEST(TraceMethod, AgreesWithTheRayRecordOfWholeFrames) {
  std::vector<SliderPositions> frames(5);
  frames[0].TBmn = 9;
  frames[1].TBmn = 16, frames[1].TBfaz = 30, frames[1].TBfay = 20, frames[1].TBmsz = 100;
  frames[2].TBmn = 12, frames[2].TBmsz = 500, frames[2].TBmd = 0;
  frames[3].TBmn = 7, frames[3].TBfaz = -180, frames[3].TBfax = 45, frames[3].TBmd = 0;
  frames[4].TBmn = 20, frames[4].TBmsz = 0, frames[4].TBmd = 0, frames[4].TBfd = 50;
  std::vector<RayRecord> rays;
  for (const SliderPositions& frame : frames) {
    ProductTargets to;
    to.rays = &rays;
    DrawProducts(MakeScene(frame), {true, true}, 1, 1, to);
    ASSERT_FALSE(rays.empty());
    for (const RayRecord& ray : rays) {
      SCOPED_TRACE(testing::Message() << "ray " << ray.row << "," << ray.column);
      const MethodTrace trace = TraceMethod(ray.focal, ray.grid);
      ASSERT_EQ(trace.result.hits.count, ray.hits.count);
      int accepted = 0;
      for (const MethodStep& step : trace.steps) {
        if (step.kind != MethodStep::Kind::Accepted) continue;
        ++accepted;
        EXPECT_TRUE(SameBits(step.point, ray.hits.hits[step.hit]));
        EXPECT_EQ(step.face, ray.faces.face[step.hit]);
      }
      EXPECT_EQ(accepted, ray.hits.count);
    }
  }
}

}  // namespace
}  // namespace quorvex

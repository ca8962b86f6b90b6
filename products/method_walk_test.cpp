// The method walked step by step on hand-worked rays: each step is the line of the text
// it stands for, and the picture marks the face and the point that line names.
#include "products/method_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "products/picture_hints.h"
#include "render/recording_canvas_test.h"

namespace quorvex {
namespace {

const char* kFaceNames[] = {"x- (x = -100)", "x+ (x = 100)",  "y- (y = -100)",
                            "y+ (y = 100)",  "z- (z = -100)", "z+ (z = 100)"};

struct Ray {
  const char* name;
  Vec3 F, G;
  const char* kinds;  // per face: a(ccepted), r(ejected), s(kipped)
  const char* stop;   // how the result's first line starts
};

// Worked by hand from F + t (G - F):
// - a chord: y = 10 + (x + 100) / 10, z = y / 2 enters x- at (-100, 10, 5) and leaves x+ at
//   (100, 30, 15); the y and z faces are not tried once the method has its two hits;
// - one hit: the line runs through the corner (-100, 100, -100) and nowhere else of the
//   cube; x- turns it away (y 100 is not below 100), x+ has y 300, y- x -300, y+ accepts
//   the corner (x and z at -100 are in range), z- turns it away on y again, z+ has x -300;
// - a miss: y = 1.5 (x + 200) is 150 on x- and above on the rest.
const Ray kRays[] = {
    {"a chord",
     {-200, 0, 0},
     {0, 20, 10},
     "aass"
     "ss",
     "The method stops with 2 hits"},
    {"one hit at a corner", {-200, 0, 0}, {0, 200, -200}, "rrrarr", "The method stops with 1 hit"},
    {"a miss", {-200, 0, 0}, {0, 300, 0}, "rrrrss", "The method stops with no hit"},
};

MethodStep::Kind KindOf(char c) {
  return c == 'a'   ? MethodStep::Kind::Accepted
         : c == 'r' ? MethodStep::Kind::Rejected
                    : MethodStep::Kind::Skipped;
}

Camera TestCamera(int K) { return MakeCamera(0.3f, 0.2f, 0.5f, 200, 150, K); }

TEST(WalkMethod, EachFaceIsAStepWithItsLineThenTheResult) {
  for (const Ray& ray : kRays) {
    SCOPED_TRACE(ray.name);
    const MethodTrace trace = TraceMethod(ray.F, ray.G);
    const std::vector<WalkStep> steps = WalkMethod(trace);
    ASSERT_EQ(steps.size(), 7u);
    for (int k = 0; k < 6; ++k) {
      SCOPED_TRACE(kFaceNames[k]);
      ASSERT_TRUE(steps[k].step.has_value());
      EXPECT_EQ(static_cast<int>(steps[k].step->face), k);
      ASSERT_EQ(steps[k].lines.size(), 1u);
      const std::string& line = steps[k].lines[0];
      EXPECT_EQ(line.rfind(kFaceNames[k], 0), 0u) << line;
      EXPECT_EQ(steps[k].step->kind, KindOf(ray.kinds[k])) << line;
      // The text says what the step's kind is.
      const char* says = ray.kinds[k] == 'a'   ? "on the face, hit"
                         : ray.kinds[k] == 'r' ? "off the face"
                                               : "";
      if (*says) {
        EXPECT_NE(line.find(says), std::string::npos) << line;
      }
      if (ray.kinds[k] == 's') {
        EXPECT_TRUE(line.find("skipped") != std::string::npos ||
                    line.find("not tried") != std::string::npos)
            << line;
      }
    }
    ASSERT_FALSE(steps[6].step.has_value());
    ASSERT_FALSE(steps[6].lines.empty());
    EXPECT_EQ(steps[6].lines[0].rfind(ray.stop, 0), 0u) << steps[6].lines[0];
  }
  // The chord's two candidates, as its text gives them.
  const std::vector<WalkStep> chord = WalkMethod(TraceMethod(kRays[0].F, kRays[0].G));
  EXPECT_EQ(chord[0].lines[0], "x- (x = -100): y 10, z 5: on the face, hit 1");
  EXPECT_EQ(chord[1].lines[0], "x+ (x = 100): y 30, z 15: on the face, hit 2");
  EXPECT_EQ(chord[0].step->point.y, 10.0f);
  EXPECT_EQ(chord[1].step->point.z, 15.0f);
}

// Each step's lines stand where firstLine says in ExplainMethod's text, one after the
// other, and the result's run to its end: a panel can mark a step by these lines.
TEST(WalkMethod, FirstLineIsWhereTheStepsLinesStandInTheText) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<MethodTrace> traces;
  for (const Ray& ray : kRays) traces.push_back(TraceMethod(ray.F, ray.G));
  traces.push_back(TraceMethod({-200, 0, 0}, {inf, 0, 0}));
  for (const MethodTrace& trace : traces) {
    std::vector<std::string> text;
    const std::string all = ExplainMethod(trace);
    for (std::size_t at = 0; at < all.size();) {
      const std::size_t end = std::min(all.find('\n', at), all.size());
      text.push_back(all.substr(at, end - at));
      at = end + 1;
    }
    const std::vector<WalkStep> steps = WalkMethod(trace);
    std::size_t expected = trace.finite ? 2 : 1;  // past the header and the slopes
    for (const WalkStep& step : steps) {
      EXPECT_EQ(step.firstLine, expected);
      for (std::size_t k = 0; k < step.lines.size(); ++k) {
        ASSERT_LT(step.firstLine + k, text.size());
        EXPECT_EQ(text[step.firstLine + k], step.lines[k]);
      }
      expected = step.firstLine + step.lines.size();
    }
    EXPECT_EQ(expected, text.size());
  }
}

TEST(WalkMethod, ALineThatIsNotFiniteIsItsResultAlone) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<WalkStep> steps = WalkMethod(TraceMethod({-200, 0, 0}, {inf, 0, 0}));
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_FALSE(steps[0].step.has_value());
  ASSERT_EQ(steps[0].lines.size(), 1u);
  EXPECT_NE(steps[0].lines[0].find("not a finite number"), std::string::npos);
}

// The edges drawn in this colour and width: a face outline is four.
int OutlinesIn(const std::vector<std::string>& calls, TColor color, int width) {
  int count = 0;
  for (std::size_t k = 0; k + 3 < calls.size(); ++k) {
    count += calls[k] == "PenColor " + std::to_string(int(color)) &&
             calls[k + 1] == "PenWidth " + std::to_string(width) &&
             calls[k + 2].rfind("MoveTo ", 0) == 0 && calls[k + 3].rfind("LineTo ", 0) == 0;
  }
  return count;
}

std::string Mark(const char* kind, const Camera& camera, Vec3 p, int size) {
  const std::optional<Pixel> at = PixelOf(camera, p);
  return at ? std::string(kind) + " " + std::to_string(at->x) + " " + std::to_string(at->y) + " " +
                  std::to_string(size)
            : "";
}

TEST(DrawWalkStep, MarksTheFaceAndThePointTheLineNames) {
  for (const int K : {1, 2}) {
    const Camera camera = TestCamera(K);
    for (const Ray& ray : kRays) {
      SCOPED_TRACE(std::string(ray.name) + " at scale " + std::to_string(K));
      const MethodTrace trace = TraceMethod(ray.F, ray.G);
      const std::vector<WalkStep> steps = WalkMethod(trace);
      for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(kFaceNames[k]);
        const MethodStep& s = *steps[k].step;
        RecordingCanvas canvas;
        DrawWalkStep(canvas, camera, trace, steps[k]);
        const TColor color = FromRgb(s.kind == MethodStep::Kind::Accepted   ? kPinColor
                                     : s.kind == MethodStep::Kind::Rejected ? kRejectedColor
                                                                            : kSkippedFaceColor);
        EXPECT_EQ(OutlinesIn(canvas.calls, color, K * kPinMarkWidth), 4);
        const std::string ring = Mark("Ring", camera, s.point, K * kPinRingRadius);
        const std::string cross = Mark("Cross", camera, s.point, K * kRejectedCrossArm);
        const bool hasRing =
            std::find(canvas.calls.begin(), canvas.calls.end(), ring) != canvas.calls.end();
        const bool hasCross =
            std::find(canvas.calls.begin(), canvas.calls.end(), cross) != canvas.calls.end();
        EXPECT_EQ(hasRing, s.kind == MethodStep::Kind::Accepted);
        EXPECT_EQ(hasCross, s.kind == MethodStep::Kind::Rejected && s.known == 3);
      }
      // The result: the faces of the hits, a ring on each, the chord between two.
      RecordingCanvas canvas;
      DrawWalkStep(canvas, camera, trace, steps[6]);
      const BoxHitsOnFaces& result = trace.check.hits;
      EXPECT_EQ(OutlinesIn(canvas.calls, FromRgb(kPinColor), K * kPinMarkWidth),
                4 * result.hits.count);
      for (int h = 0; h < result.hits.count; ++h) {
        const std::string ring = Mark("Ring", camera, result.hits.hits[h], K * kPinRingRadius);
        EXPECT_NE(std::find(canvas.calls.begin(), canvas.calls.end(), ring), canvas.calls.end());
      }
      const bool chord = std::find(canvas.calls.begin(), canvas.calls.end(),
                                   "PenWidth " + std::to_string(K * 3)) != canvas.calls.end();
      EXPECT_EQ(chord, result.hits.count == 2);
    }
  }
}

}  // namespace
}  // namespace quorvex

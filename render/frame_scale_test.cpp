// A frame at scale K is the logical frame K times as fine: the same calls in the same
// order, each coordinate within K of K times its logical value, every size and pen K
// times as large.
#include "render/frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "render/recording_canvas_test.h"

namespace quorvex {
namespace {

struct Call {
  std::string name;
  std::vector<long long> args;
  std::string text;
};

std::vector<Call> Calls(const Scene& scene, CheckBoxes boxes, int W, int H, const Look& look) {
  RecordingCanvas canvas;
  DrawFrame(canvas, W, H, scene, boxes, look);
  std::vector<Call> out;
  for (const std::string& line : canvas.calls) {
    std::istringstream in(line);
    Call c;
    in >> c.name;
    const int count = c.name == "Text" ? 3 : c.name.ends_with("Color") || c.name == "PenWidth" ? 1
                      : c.name == "SetSize" || c.name == "MoveTo" || c.name == "LineTo" ? 2 : 4;
    for (int k = 0; k < count; ++k) {
      long long v = 0;
      in >> v;
      c.args.push_back(v);
    }
    if (c.name == "Text") in >> c.text;
    out.push_back(c);
  }
  return out;
}

struct Frame {
  const char* what;
  SliderPositions sliders;
  CheckBoxes boxes;
  int W, H;
};

std::vector<Frame> Frames() {
  std::vector<Frame> f;
  f.push_back({"start", {}, {}, 400, 300});
  SliderPositions bench;
  bench.gridRes = 64;
  bench.camXDegrees = 20;
  bench.camZDegrees = 30;
  f.push_back({"benchmark frame", bench, {}, 400, 300});
  SliderPositions off;  // lines leaving the picture, coordinates below zero
  off.focalZDegrees = 150;
  off.focalDist = 1000;
  off.gridSize = 1000;
  off.camXDegrees = -60;
  f.push_back({"off the picture", off, {true, true}, 333, 211});
  SliderPositions swung;
  swung.focalZDegrees = -45;
  swung.focalYDegrees = 30;
  swung.gridRes = 17;
  swung.gridDist = 0;
  swung.camYDegrees = 120;
  f.push_back({"odd sizes", swung, {true, true}, 97, 513});
  f.push_back({"one pixel", swung, {false, true}, 1, 1});
  return f;
}

TEST(DrawFrame, ScaleKIsTheSameFrameKTimesAsFine) {
  for (const Frame& f : Frames()) {
    const Scene scene = MakeScene(f.sliders);
    for (const bool labels : {false, true}) {
      const std::vector<Call> logical = Calls(scene, f.boxes, f.W, f.H, Look{.labels = labels});
      for (const int K : {2, 3, 8}) {
        const std::vector<Call> fine = Calls(scene, f.boxes, f.W, f.H, Look{.labels = labels, .scale = K});
        ASSERT_EQ(fine.size(), logical.size()) << f.what << " K " << K;
        for (std::size_t k = 0; k < fine.size(); ++k) {
          const Call& a = logical[k];
          const Call& b = fine[k];
          ASSERT_EQ(b.name, a.name) << f.what << " call " << k;
          EXPECT_EQ(b.text, a.text);
          for (std::size_t m = 0; m < a.args.size(); ++m) {
            const long long want = K * a.args[m];
            if (a.name.ends_with("Color")) {
              EXPECT_EQ(b.args[m], a.args[m]);
            } else if (a.name == "SetSize" || a.name == "Rectangle" || a.name == "PenWidth" ||
                       (a.name == "Text" && m == 2)) {
              // The bitmap, the clear, the pens and the text's size: exactly K times.
              EXPECT_EQ(b.args[m], want) << f.what << " " << a.name;
            } else {
              // A truncated coordinate: trunc(K s) lies within K - 1 of K trunc(s).
              EXPECT_LT(std::llabs(b.args[m] - want), K) << f.what << " K " << K << " " << a.name
                                                         << " arg " << m << ": " << b.args[m]
                                                         << " against " << a.args[m];
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace quorvex

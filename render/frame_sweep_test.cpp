// The sweep: every combination of the extreme and middle positions of the ten sliders,
// drawn on the raster canvas with both check boxes ticked, and every combination of the
// six angles at the degenerate and the largest window sizes. Each frame must come back in
// bounded time, sized as asked, with nothing but the five colors of the picture in it.
// Slow under the sanitizers, so CTest labels it "sweep" and CI runs it optimised only.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "render/frame.h"
#include "render/raster_canvas.h"
#include "render/ray_pass.h"
#include "render/scene.h"
#include "render/sliders.h"

namespace quorvex {
namespace {

using Clock = std::chrono::steady_clock;

// A frame is a few milliseconds; a walk along an unclipped line or a runaway loop is not.
constexpr double kSlowestFrameSeconds = 2.0;

// A slider's three levels: its minimum, the middle of its range and its maximum.
int Level(const Slider& slider, int level) {
  switch (level) {
    case 0: return slider.min;
    case 1: return (slider.min + slider.max) / 2;
    default: return slider.max;
  }
}

// The settings as quorvex-render's options, to draw a faulty frame again.
std::string Describe(const SliderPositions& s, int W, int H) {
  std::string text;
  for (const Slider& slider : kSliders) {
    text += std::string(slider.option) + " " + std::to_string(s.*slider.position) + " ";
  }
  return text + "--size " + std::to_string(W) + "x" + std::to_string(H);
}

bool PictureColor(std::uint32_t p) {
  switch (p) {
    case 0xFF000000u:  // background
    case 0xFFFFFFFFu:  // cube
    case 0xFF00FF00u:  // rays
    case 0xFFFF0000u:  // chords
    case 0xFF00FFFFu:  // marker
      return true;
    default:
      return false;
  }
}

struct SweepStats {
  long frames = 0;
  double seconds = 0;
  double slowest = 0;
  std::string slowestSettings;
  int failures = 0;
};

// Draws one frame the way the window does and checks it. Returns false on a fault, after
// reporting it (up to a handful per test, so one fault does not flood the log).
bool DrawAndCheck(RasterCanvas& canvas, const SliderPositions& s, int W, int H, SweepStats& stats) {
  const Scene scene = MakeScene(s);
  const Clock::time_point start = Clock::now();
  DrawFrame(canvas, W, H, scene, CheckBoxes{true, true});
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  ++stats.frames;
  stats.seconds += seconds;
  if (seconds > stats.slowest) {
    stats.slowest = seconds;
    stats.slowestSettings = Describe(s, W, H);
  }

  std::string fault;
  if (seconds > kSlowestFrameSeconds) {
    fault = "took " + std::to_string(seconds) + " s";
  } else if (canvas.Width() != W || canvas.Height() != H) {
    fault = "bitmap is " + std::to_string(canvas.Width()) + "x" + std::to_string(canvas.Height());
  } else {
    const std::uint32_t* p = canvas.Pixels();
    const std::size_t n = std::size_t(W) * std::size_t(H);
    for (std::size_t k = 0; k < n; ++k) {
      if (!PictureColor(p[k])) {
        char text[80];
        std::snprintf(text, sizeof text, "pixel (%zu, %zu) is %08X", k % std::size_t(W),
                      k / std::size_t(W), p[k]);
        fault = text;
        break;
      }
    }
  }
  if (fault.empty()) return true;
  if (++stats.failures <= 5) ADD_FAILURE() << Describe(s, W, H) << ": " << fault;
  return false;
}

void Report(const char* name, const SweepStats& stats) {
  if (stats.failures > 5) ADD_FAILURE() << "and " << stats.failures - 5 << " more faulty frames";
  std::printf("%s: %ld frames in %.3f s (%.3f ms a frame), slowest %.1f ms at %s\n", name,
              stats.frames, stats.seconds, 1e3 * stats.seconds / double(stats.frames),
              1e3 * stats.slowest, stats.slowestSettings.c_str());
  testing::Test::RecordProperty("frames", std::to_string(stats.frames));
  testing::Test::RecordProperty("seconds", std::to_string(stats.seconds));
}

// The 3^10 combinations, split by the first slider's level so CTest can run the thirds
// side by side.
class AllSlidersAtTheirExtremes : public testing::TestWithParam<int> {};

TEST_P(AllSlidersAtTheirExtremes, At400x300EveryFrameFinishesInThePictureColors) {
  RasterCanvas canvas;  // one canvas for all frames, as the window keeps its bitmap
  SweepStats stats;
  SliderPositions s;
  s.*kSliders[0].position = Level(kSliders[0], GetParam());
  for (int code = 0; code < 19683; ++code) {  // 3^9: the other nine sliders
    for (int k = 1, rest = code; k < 10; ++k, rest /= 3) {
      s.*kSliders[k].position = Level(kSliders[k], rest % 3);
    }
    DrawAndCheck(canvas, s, 400, 300, stats);
  }
  Report("400x300 sweep", stats);
}

INSTANTIATE_TEST_SUITE_P(FocalZLevel, AllSlidersAtTheirExtremes, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 0 ? "Min" : info.param == 1 ? "Mid" : "Max");
                         });

struct Size {
  int W, H;
};

class AnglesAtExtremeSizes : public testing::TestWithParam<Size> {};

TEST_P(AnglesAtExtremeSizes, EveryAngleCombinationFinishesInThePictureColors) {
  const Size size = GetParam();
  std::vector<const Slider*> angles;  // the focal and camera angles
  for (const Slider& slider : kSliders) {
    if (slider.unit == SliderUnit::Degrees) angles.push_back(&slider);
  }
  ASSERT_EQ(angles.size(), 6u);
  RasterCanvas canvas;
  SweepStats stats;
  for (int code = 0; code < 729; ++code) {  // 3^6
    SliderPositions s;  // the other sliders at their start values
    for (int k = 0, rest = code; k < 6; ++k, rest /= 3) {
      s.*angles[k]->position = Level(*angles[k], rest % 3);
    }
    DrawAndCheck(canvas, s, size.W, size.H, stats);
  }
  Report((std::to_string(size.W) + "x" + std::to_string(size.H) + " angle sweep").c_str(), stats);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AnglesAtExtremeSizes,
                         testing::Values(Size{0, 0}, Size{1, 1}, Size{3840, 2160}),
                         [](const testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.W) + "x" + std::to_string(info.param.H);
                         });

}  // namespace
}  // namespace quorvex

// Sweeps: their text read into slider, FROM, TO and STEP, the frames they give, and every
// way to write one wrong.
#include "products/sweep.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace quorvex {
namespace {

// Runs the sweep functions over tables of cases. An accepted text goes through ParseSweep, and the
// sweep it gives is then used by CheckSweep, SweepFrameCount and SweepFrame, so one table row
// follows the whole path from text to frames. Refused texts are compared with the complete
// message, and sweeps filled in by hand reach refusals that no text can produce, such as a null
// slider. Slider lookup is checked against kSliders itself.
TEST(Sweep, TextGivesItsFrames) {
  struct Case {
    const char* text;
    const char* option;
    int from, to, step;
    std::vector<int> positions;  // every frame's, worked out by hand
  };
  // -2147483648 is a minus applied to a constant wider than int; the braces accept it because the
  // constant's value fits an int.
  const Case cases[] = {
      {"focal-z=-30:30:10", "--focal-z", -30, 30, 10, {-30, -20, -10, 0, 10, 20, 30}},
      // Downwards; the last step lands on TO exactly.
      {"grid-res=64:1:-9", "--grid-res", 64, 1, -9, {64, 55, 46, 37, 28, 19, 10, 1}},
      // Steps that miss TO stop before it.
      {"cam-z=0:10:3", "--cam-z", 0, 10, 3, {0, 3, 6, 9}},
      {"focal-dist=1000:0:-400", "--focal-dist", 1000, 0, -400, {1000, 600, 200}},
      // FROM = TO is one frame, whichever way the step points; a step past TO is one too.
      {"cam-y=5:5:-1", "--cam-y", 5, 5, -1, {5}},
      {"grid-size=7:7:3", "--grid-size", 7, 7, 3, {7}},
      {"grid-dist=0:1000:2147483647", "--grid-dist", 0, 1000, 2147483647, {0}},
      {"focal-x=180:-180:-2147483648", "--focal-x", 180, -180, -2147483648, {180}},
      // Leading zeros, as every integer option reads them.
      {"focal-y=-007:0010:05", "--focal-y", -7, 10, 5, {-7, -2, 3, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseSweep(c.text);
    // The message is streamed only when the assertion fails, and the variant then holds the
    // string, so std::get does not throw.
    ASSERT_TRUE(std::holds_alternative<Sweep>(parsed)) << std::get<std::string>(parsed);
    const Sweep sweep = std::get<Sweep>(parsed);
    ASSERT_NE(sweep.slider, nullptr);
    EXPECT_STREQ(sweep.slider->option, c.option);
    EXPECT_EQ(sweep.from, c.from);
    EXPECT_EQ(sweep.to, c.to);
    EXPECT_EQ(sweep.step, c.step);
    EXPECT_FALSE(CheckSweep(sweep).has_value());
    // Has to stop the test on a mismatch: the loop below indexes positions by frame, and a larger
    // count would read past its end.
    ASSERT_EQ(SweepFrameCount(sweep), int(c.positions.size()));
    FrameSettings settings;
    settings.sliders.gridDist = 333;  // another slider's position, which every frame keeps
    settings.boxes.CBray = false;
    settings.width = 17;
    for (int k = 0; k < SweepFrameCount(sweep); ++k) {
      const FrameSettings frame = SweepFrame(settings, sweep, k);
      // position is a pointer to member, so this one line reads whichever slider the case sweeps.
      EXPECT_EQ(frame.sliders.*(sweep.slider->position), c.positions[std::size_t(k)]);
      // Every other setting as it was.
      FrameSettings back = frame;
      // With the swept slider put back, the whole struct can be compared at once; any difference
      // left is a slider the sweep should not have moved.
      back.sliders.*(sweep.slider->position) = settings.sliders.*(sweep.slider->position);
      EXPECT_EQ(std::memcmp(&back.sliders, &settings.sliders, sizeof back.sliders), 0);
      EXPECT_EQ(frame.boxes.CBray, false);
      EXPECT_EQ(frame.width, 17);
      EXPECT_EQ(frame.height, settings.height);
    }
  }
}

// Every row must be found by its option less the two dashes, and found as the row itself: the loop
// takes references because the addresses are compared, and a copy would have another one. The
// names after that show that matching is exact, with no allowance for case, underscores, leading
// dashes or a trailing space.
TEST(Sweep, EverySliderByItsOptionsName) {
  for (const Slider& s : kSliders) {
    EXPECT_EQ(SliderNamed(std::string(s.option).substr(2)), &s) << s.option;
  }
  for (const char* name : {"", "--focal-z", "focal_z", "Focal-Z", "TBfaz", "focal-z "}) {
    EXPECT_EQ(SliderNamed(name), nullptr) << name;
  }
}

TEST(Sweep, Mistakes) {
  const std::string form = "must be SLIDER=FROM:TO:STEP, as in focal-z=-30:30:10";
  // Written out in table order rather than built from kSliders, so adding, renaming or moving a
  // slider means changing this text too.
  const std::string names =
      "one of focal-z, focal-y, focal-x, focal-dist, grid-res, grid-size, grid-dist, cam-x, cam-y, cam-z";
  struct Case {
    std::string text, message;
  };
  // The order of the cases follows the order of the checks: the overall form, then the slider's
  // name, then FROM, TO and STEP. Thus "=0:10:1" has the right form and is refused for its empty
  // name. A name is made printable in the message, and a long one keeps 12 characters at each end.
  const std::vector<Case> cases = {
      {"", form},
      {"focal-z", form},
      {"focal-z=-30:30", form},
      {"focal-z=-30:30:10:5", form},
      {"focal-z=-30", form},
      {"focal-z:-30:30:10", form},
      {"tilt=0:10:1", "has no slider 'tilt': " + names},
      {"--focal-z=0:10:1", "has no slider '--focal-z': " + names},
      {"=0:10:1", "has no slider '': " + names},
      {"esc\x1b[2J=0:1:1", "has no slider 'esc\\x1b[2J': " + names},
      {std::string(100, 'a') + "=0:1:1",
       "has no slider '" + std::string(12, 'a') + "\u2026" + std::string(12, 'a') + "': " + names},
      {"focal-z=-181:0:1", "focal-z: FROM must be an integer from -180 to 180"},
      {"focal-z=:0:1", "focal-z: FROM must be an integer from -180 to 180"},
      {"grid-res=0:5:1", "grid-res: FROM must be an integer from 1 to 64"},
      {"grid-res=1:65:1", "grid-res: TO must be an integer from 1 to 64"},
      {"focal-dist=0:+5:1", "focal-dist: TO must be an integer from 0 to 1000"},
      {"focal-dist=0:5.0:1", "focal-dist: TO must be an integer from 0 to 1000"},
      {"cam-x=0:5:0", "cam-x: STEP must be a non-zero integer"},
      {"cam-x=0:5:-0", "cam-x: STEP must be a non-zero integer"},
      {"cam-x=0:5:", "cam-x: STEP must be a non-zero integer"},
      {"cam-x=0:5: 1", "cam-x: STEP must be a non-zero integer"},
      {"cam-x=0:5:2147483648", "cam-x: STEP must be a non-zero integer"},
      {"cam-x=-30:30:-10", "cam-x: STEP must be positive to go from -30 to 30"},
      {"cam-x=30:-30:10", "cam-x: STEP must be negative to go from 30 to -30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseSweep(c.text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_EQ(std::get<std::string>(parsed), c.message);
  }
}

TEST(Sweep, CheckRefusesWhatCannotBeDrawn) {
  // Taken by index, so the ranges expected below, -180 to 180 and 1 to 64, depend on the order of
  // kSliders.
  const Slider& focalZ = kSliders[0];
  const Slider& gridRes = kSliders[4];
  struct Case {
    Sweep sweep;
    const char* message;
  };
  // The messages lack the "focal-z: " that ParseSweep puts in front. From 10 to 9 a step of 1 is
  // refused, whereas FROM = TO accepts either sign.
  const Case cases[] = {
      {{nullptr, 0, 1, 1}, "no slider chosen"},
      {{&gridRes, 0, 5, 1}, "FROM must be an integer from 1 to 64"},
      {{&gridRes, 5, 65, 1}, "TO must be an integer from 1 to 64"},
      {{&focalZ, -180, 180, 0}, "STEP must be a non-zero integer"},
      {{&focalZ, -180, 180, -1}, "STEP must be positive to go from -180 to 180"},
      {{&focalZ, 10, 9, 1}, "STEP must be negative to go from 10 to 9"},
  };
  for (const Case& c : cases) {
    const auto why = CheckSweep(c.sweep);
    ASSERT_TRUE(why.has_value()) << c.message;
    EXPECT_EQ(*why, c.message);
  }
}

}  // namespace
}  // namespace quorvex

// The sweep's animation: each frame the picture of its own settings, the timing in the
// header, what is refused before a byte, and the animation among a run's outputs.
#include "products/animation_png.h"

#include <gtest/gtest.h>

#include <optional>

#include <sstream>
#include <string>
#include <vector>

#include "io/png_reader_test.h"
#include "io/scratch_folder_test.h"
#include "products/file_outputs.h"
#include "products/frame_products.h"
#include "render/look.h"
#include "render/raster_canvas.h"
#include "render/scene.h"

namespace quorvex {
namespace {

// The picture --output draws of these settings, pixel for pixel.
std::vector<std::uint32_t> SingleFrame(const FrameSettings& s) {
  RasterCanvas raster;
  ProductTargets to;
  to.picture = &raster;
  DrawProducts(MakeScene(s.sliders), s.boxes, s.width, s.height, to);
  return {raster.Pixels(), raster.Pixels() + std::size_t(s.width) * std::size_t(s.height)};
}

std::vector<std::uint8_t> Encoded(const FrameSettings& settings, const Sweep& sweep, AnimationTiming timing,
                                  WriteResult& result, int* sinkCalls = nullptr) {
  std::vector<std::uint8_t> bytes;
  result = EncodeAnimation(settings, sweep, timing, [&](std::span<const std::byte> b) {
    if (sinkCalls) ++*sinkCalls;
    const auto* p = reinterpret_cast<const std::uint8_t*>(b.data());
    bytes.insert(bytes.end(), p, p + b.size());
    return true;
  });
  return bytes;
}

const Slider& Row(const char* option) {
  for (const Slider& s : kSliders) {
    if (std::string(s.option) == option) return s;
  }
  throw std::logic_error(option);
}

TEST(Animation, EachFrameIsThePictureOfItsSettings) {
  struct Case {
    const char* name;
    Sweep sweep;
    AnimationTiming timing;
    int width, height;
    bool rays;
  };
  const Case cases[] = {
      {"focal Z up, looping", {&Row("--focal-z"), -30, 30, 10}, {25, true}, 80, 60, true},
      {"grid resolution down, once", {&Row("--grid-res"), 9, 1, -4}, {1, false}, 64, 48, true},
      {"camera turning without rays", {&Row("--cam-z"), 170, 180, 5}, {100, false}, 50, 70, false},
      {"one frame", {&Row("--grid-dist"), 0, 0, 1}, {7, true}, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameSettings settings;
    settings.sliders.camXDegrees = 20;  // a camera that shows depth
    settings.boxes.CBray = c.rays;
    settings.width = c.width;
    settings.height = c.height;
    WriteResult result;
    const DecodedApng apng = ReadApng(Encoded(settings, c.sweep, c.timing, result));
    ASSERT_TRUE(result.ok) << result.reason;
    ASSERT_EQ(apng.error, "");
    EXPECT_EQ(apng.width, std::uint32_t(c.width));
    EXPECT_EQ(apng.height, std::uint32_t(c.height));
    EXPECT_EQ(apng.plays, c.timing.loop ? 0u : 1u);
    ASSERT_EQ(apng.frames.size(), std::size_t(SweepFrameCount(c.sweep)));
    EXPECT_EQ(apng.frameCount, apng.frames.size());
    for (std::size_t k = 0; k < apng.frames.size(); ++k) {
      SCOPED_TRACE("frame " + std::to_string(k));
      const ApngFrame& frame = apng.frames[k];
      EXPECT_EQ(frame.delayNumerator, 1);
      EXPECT_EQ(frame.delayDenominator, c.timing.fps);
      FrameSettings own = settings;
      own.sliders.*(c.sweep.slider->position) = c.sweep.from + int(k) * c.sweep.step;
      EXPECT_EQ(frame.pixels, SingleFrame(own));
    }
    // Frames that differ: the sweep moved something (but for the one-frame case).
    if (apng.frames.size() > 1) {
      EXPECT_NE(apng.frames[0].pixels, apng.frames[1].pixels);
    }
  }
}

TEST(Animation, EachFrameIsTheOutputPngOfItsSettingsLookIncluded) {
  // Frame k is the PNG --output writes of frame k's settings: the labels, the theme and
  // the scale K (K times the logical size) as well as the scene.
  struct Case {
    const char* name;
    Look look;
    std::optional<PinnedRay> pin;
  };
  const Case cases[] = {
      {"the default look", {}, {}},
      {"labels, light, scale 2", {.labels = true, .scale = 2, .theme = Theme::Light}, {}},
      {"labels on dark", {.labels = true}, {}},
      {"light at scale 3", {.scale = 3, .theme = Theme::Light}, {}},
      {"a pin with its voxels at scale 2", {.labels = true, .scale = 2}, PinnedRay{{2, 1}, 4}},
  };
  const Sweep sweep{&Row("--focal-dist"), 50, 150, 50};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameSettings settings;
    settings.sliders.camXDegrees = 20;
    settings.width = 60;
    settings.height = 40;
    settings.look = c.look;
    settings.pin = c.pin;
    WriteResult result;
    const DecodedApng apng = ReadApng(Encoded(settings, sweep, {}, result));
    ASSERT_TRUE(result.ok) << result.reason;
    ASSERT_EQ(apng.error, "");
    const int K = c.look.scale;
    EXPECT_EQ(apng.width, std::uint32_t(K * settings.width));
    EXPECT_EQ(apng.height, std::uint32_t(K * settings.height));
    ASSERT_EQ(apng.frames.size(), 3u);
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE("frame " + std::to_string(k));
      // The still of frame k's settings, written as quorvex-render --output writes it.
      ScratchFolder dir;
      OutputRequest still;
      static_cast<FrameSettings&>(still) = SweepFrame(settings, sweep, k);
      still.output = dir / "still.png";
      std::ostringstream out;
      ASSERT_TRUE(
          ProduceOutputs(still, out, [](const std::string& line) { ADD_FAILURE() << line; }, {}));
      const DecodedPng png = ReadPng(still.output);
      ASSERT_EQ(png.error, "");
      EXPECT_EQ(apng.frames[std::size_t(k)].width, png.width);
      EXPECT_EQ(apng.frames[std::size_t(k)].height, png.height);
      EXPECT_EQ(apng.frames[std::size_t(k)].pixels, png.pixels);
    }
  }
  // The look shows: the labelled light frame is not the default one at any scale.
  FrameSettings plain, looked;
  plain.width = looked.width = 60;
  plain.height = looked.height = 40;
  looked.look = {.labels = true, .scale = 1, .theme = Theme::Light};
  WriteResult a, b;
  const DecodedApng plainApng = ReadApng(Encoded(plain, sweep, {}, a));
  const DecodedApng lookedApng = ReadApng(Encoded(looked, sweep, {}, b));
  ASSERT_TRUE(a.ok && b.ok);
  ASSERT_FALSE(plainApng.frames.empty());
  ASSERT_FALSE(lookedApng.frames.empty());
  EXPECT_NE(plainApng.frames[0].pixels, lookedApng.frames[0].pixels);
  // So does the pin, in every frame: the sweep turns nothing away from the ray.
  FrameSettings pinned = plain;
  pinned.pin = PinnedRay{{2, 1}, 0};
  WriteResult c;
  const DecodedApng pinnedApng = ReadApng(Encoded(pinned, sweep, {}, c));
  ASSERT_TRUE(c.ok);
  ASSERT_EQ(pinnedApng.frames.size(), plainApng.frames.size());
  for (std::size_t k = 0; k < plainApng.frames.size(); ++k) {
    EXPECT_NE(plainApng.frames[k].pixels, pinnedApng.frames[k].pixels) << "frame " << k;
  }
}

TEST(Animation, RefusesBeforeAnyByte) {
  const Sweep good{&Row("--focal-z"), 0, 10, 5};
  struct Case {
    const char* name;
    Sweep sweep;
    AnimationTiming timing;
    int width, height;
    const char* reason;
  };
  const Case cases[] = {
      {"no slider", {nullptr, 0, 10, 5}, {}, 10, 10, "no slider chosen"},
      {"FROM out of range", {&Row("--grid-res"), 0, 10, 5}, {}, 10, 10,
       "FROM must be an integer from 1 to 64"},
      {"step away from TO", {&Row("--focal-z"), 0, 10, -5}, {}, 10, 10,
       "STEP must be positive to go from 0 to 10"},
      {"no frame rate", good, {0, false}, 10, 10, "the frame rate must be from 1 to 100"},
      {"too fast", good, {101, false}, 10, 10, "the frame rate must be from 1 to 100"},
      {"no width", good, {}, 0, 10, "a PNG needs a width and height of at least 1"},
      {"no height", good, {}, 10, 0, "a PNG needs a width and height of at least 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameSettings settings;
    settings.width = c.width;
    settings.height = c.height;
    WriteResult result;
    int calls = 0;
    Encoded(settings, c.sweep, c.timing, result, &calls);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_EQ(calls, 0);
    // Nor is a file touched.
    ScratchFolder dir;
    const WriteResult written = WriteAnimation(dir / "a.png", settings, c.sweep, c.timing);
    EXPECT_EQ(written.reason, c.reason);
    EXPECT_TRUE(dir.Entries().empty());
  }
}

TEST(Animation, AmongTheOutputsOfARun) {
  // The animation beside a still picture of the same run: the still is the settings'
  // frame, the animation the sweep's, and the swept slider's own setting only decides
  // the still.
  ScratchFolder dir;
  OutputRequest request;
  request.sliders.focalZDegrees = 45;
  request.width = 60;
  request.height = 40;
  request.output = dir / "still.png";
  request.animation = dir / "moving.png";
  request.sweep = Sweep{&Row("--focal-z"), -20, 20, 20};
  request.timing = {10, true};
  std::ostringstream out;
  std::vector<std::string> reported;
  ASSERT_TRUE(ProduceOutputs(request, out, [&](const std::string& l) { reported.push_back(l); }, {}));
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(out.str(), "");
  const DecodedPng still = ReadPng(dir / "still.png");
  ASSERT_EQ(still.error, "");
  EXPECT_EQ(still.pixels, SingleFrame(request));
  const DecodedApng apng = ReadApng(ReadBytes(dir / "moving.png"));
  ASSERT_EQ(apng.error, "");
  ASSERT_EQ(apng.frames.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    FrameSettings own = request;
    own.sliders.focalZDegrees = -20 + 20 * k;
    EXPECT_EQ(apng.frames[std::size_t(k)].pixels, SingleFrame(own)) << k;
  }

  // An animation that cannot be written says so and stops nothing else.
  request.animation = dir / "no/such/folder.png";
  reported.clear();
  EXPECT_FALSE(ProduceOutputs(request, out, [&](const std::string& l) { reported.push_back(l); }, {}));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("the folder does not exist"), std::string::npos) << reported[0];
  EXPECT_EQ(ReadPng(dir / "still.png").error, "");
}

}  // namespace
}  // namespace quorvex

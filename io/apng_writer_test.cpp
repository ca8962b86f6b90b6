// ApngEncoder: the chunk layout and the frames read back by the tests' own APNG reader,
// the stream of bytes as the frames come, and the mistakes it refuses.
#include "io/apng_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "io/png_reader_test.h"

namespace quorvex {
namespace {

// Pixels that differ from frame to frame, so that a frame written twice or out of order
// shows; noise makes deflate's output large enough for several data chunks.
std::vector<std::uint32_t> FramePixels(int width, int height, int frame, bool noise) {
  std::vector<std::uint32_t> pixels(std::size_t(width) * height);
  std::uint32_t state = 977u * std::uint32_t(frame) + 1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t rgb = std::uint32_t(x * 37 + y + 50 * frame) % 256 << 16 |
                          std::uint32_t(y * 11 + frame) % 256 << 8 | std::uint32_t(x ^ y) % 256;
      if (noise) {
        state = state * 1664525u + 1013904223u;
        rgb = state >> 8;
      }
      pixels[std::size_t(y) * width + x] = 0xFF000000u | rgb;
    }
  }
  return pixels;
}

struct Collected {
  std::vector<std::uint8_t> bytes;
  ByteSink sink = [this](std::span<const std::byte> b) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(b.data());
    bytes.insert(bytes.end(), p, p + b.size());
    return true;
  };
};

TEST(ApngEncoder, ChunksAndFramesReadBack) {
  struct Case {
    const char* name;
    int width, height, frames;
    std::uint32_t plays;
    std::uint16_t num, den;
    bool noise;
  };
  const Case cases[] = {
      {"one pixel, one frame", 1, 1, 1, 1, 1, 25, false},
      {"three small frames, forever", 3, 2, 3, 0, 1, 100, false},
      {"a row and a column", 77, 1, 2, 1, 1, 1, false},
      {"noise: several data chunks per frame", 200, 150, 3, 0, 1, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Collected out;
    ApngEncoder encoder({c.width, c.height, std::uint32_t(c.frames), c.plays, c.num, c.den}, out.sink);
    std::vector<std::vector<std::uint32_t>> frames;
    for (int f = 0; f < c.frames; ++f) {
      frames.push_back(FramePixels(c.width, c.height, f, c.noise));
      const WriteResult added = encoder.AddFrame(frames.back());
      ASSERT_TRUE(added.ok) << added.reason;
    }
    const WriteResult finished = encoder.Finish();
    ASSERT_TRUE(finished.ok) << finished.reason;

    const DecodedApng apng = ReadApng(out.bytes);
    ASSERT_EQ(apng.error, "");
    EXPECT_EQ(apng.width, std::uint32_t(c.width));
    EXPECT_EQ(apng.height, std::uint32_t(c.height));
    EXPECT_EQ(apng.frameCount, std::uint32_t(c.frames));
    EXPECT_EQ(apng.plays, c.plays);
    ASSERT_EQ(apng.frames.size(), std::size_t(c.frames));
    EXPECT_EQ(apng.stillPixels, frames[0]);  // what a viewer without APNG shows
    for (int f = 0; f < c.frames; ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      const ApngFrame& frame = apng.frames[f];
      EXPECT_EQ(frame.fromIdat, f == 0);
      EXPECT_EQ(frame.width, std::uint32_t(c.width));
      EXPECT_EQ(frame.height, std::uint32_t(c.height));
      EXPECT_EQ(frame.x, 0u);
      EXPECT_EQ(frame.y, 0u);
      EXPECT_EQ(frame.delayNumerator, c.num);
      EXPECT_EQ(frame.delayDenominator, c.den);
      EXPECT_EQ(frame.dispose, 0);  // none: the next frame replaces it whole anyway
      EXPECT_EQ(frame.blend, 0);    // source: no blending with what was shown
      EXPECT_EQ(frame.pixels, frames[f]);
    }

    // The layout: IHDR, acTL, the first frame's fcTL before its IDATs, then fcTL and
    // fdATs per frame, IEND. Numbers as the format defines them, worked out by hand.
    const PngChunksRead read = ReadPngChunks(out.bytes);
    ASSERT_EQ(read.error, "");
    std::string layout;
    for (const PngChunkRead& chunk : read.chunks) {
      if (layout.size() < 4 || layout.substr(layout.size() - 4) != chunk.type ||
          (chunk.type != "IDAT" && chunk.type != "fdAT")) {
        layout += (layout.empty() ? "" : " ") + chunk.type;
      } else if (!layout.ends_with("+")) {
        layout += "+";
      }
    }
    std::string expected = "IHDR acTL fcTL IDAT";
    if (c.noise) expected += "+";
    for (int f = 1; f < c.frames; ++f) expected += c.noise ? " fcTL fdAT+" : " fcTL fdAT";
    EXPECT_EQ(layout, expected + " IEND");
    const std::vector<std::uint8_t> actl = {0, 0, 0, std::uint8_t(c.frames),
                                            0, 0, 0, std::uint8_t(c.plays)};
    EXPECT_EQ(read.chunks[1].data, actl);
    // IEND is empty, and its CRC is that of the four letters alone: AE 42 60 82.
    const std::vector<std::uint8_t> iend = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    EXPECT_EQ(std::vector<std::uint8_t>(out.bytes.end() - 12, out.bytes.end()), iend);
  }
}

TEST(ApngEncoder, HandsOnEachFrameAsItComes) {
  // A frame's bytes reach the sink before the next frame is given: nothing is held back
  // until the end but IEND.
  Collected out;
  ApngEncoder encoder({40, 30, 4, 0, 1, 25}, out.sink);
  std::size_t before = 0;
  for (int f = 0; f < 4; ++f) {
    ASSERT_TRUE(encoder.AddFrame(FramePixels(40, 30, f, false)).ok);
    EXPECT_GT(out.bytes.size(), before);
    const DecodedApng sofar = [&] {
      std::vector<std::uint8_t> closed = out.bytes;
      const std::uint8_t iend[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
      closed.insert(closed.end(), std::begin(iend), std::end(iend));
      return ReadApng(closed);
    }();
    // What came so far is the animation up to this frame, short only of IEND.
    EXPECT_EQ(sofar.frames.size(), std::size_t(f + 1));
    before = out.bytes.size();
  }
  ASSERT_TRUE(encoder.Finish().ok);
  EXPECT_EQ(out.bytes.size(), before + 12);
}

TEST(ApngEncoder, RefusesMistakes) {
  enum class Step { Frame, BadFrame, Finish };
  struct Case {
    const char* name;
    ApngHeader header;
    std::vector<Step> steps;  // the last one fails with the reason
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"no width", {0, 2, 1, 0, 1, 25}, {Step::Frame}, "a PNG needs a width and height of at least 1"},
      {"negative height", {2, -1, 1, 0, 1, 25}, {Step::Frame}, "a PNG needs a width and height of at least 1"},
      {"no frames", {2, 2, 0, 0, 1, 25}, {Step::Finish}, "an animation needs from 1 to 2147483647 frames"},
      {"too many frames", {2, 2, 0x80000000u, 0, 1, 25}, {Step::Frame},
       "an animation needs from 1 to 2147483647 frames"},
      {"a frame too many", {2, 2, 2, 0, 1, 25}, {Step::Frame, Step::Frame, Step::Frame},
       "more frames than the animation announced"},
      {"a frame short", {2, 2, 2, 0, 1, 25}, {Step::Frame, Step::Finish},
       "fewer frames than the animation announced"},
      {"a frame of the wrong size", {2, 2, 2, 0, 1, 25}, {Step::Frame, Step::BadFrame},
       "the pixel buffer does not match the image size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Collected out;
    ApngEncoder encoder(c.header, out.sink);
    const int w = std::max(c.header.width, 1), h = std::max(c.header.height, 1);
    WriteResult result;
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
      switch (c.steps[k]) {
        case Step::Frame: result = encoder.AddFrame(FramePixels(w, h, int(k), false)); break;
        case Step::BadFrame: result = encoder.AddFrame(FramePixels(w + 1, h, int(k), false)); break;
        case Step::Finish: result = encoder.Finish(); break;
      }
      ASSERT_EQ(result.ok, k + 1 < c.steps.size()) << result.reason;
    }
    EXPECT_EQ(result.reason, c.reason);
    // Stopped for good: the same reason again, and no byte more.
    const std::size_t written = out.bytes.size();
    const WriteResult again = encoder.Finish();
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.reason, c.reason);
    EXPECT_EQ(out.bytes.size(), written);
  }
}

TEST(ApngEncoder, StopsWhenTheFileRefuses) {
  // The sink takes so many bytes, then refuses: the encoding stops there with the
  // file's reason, whichever chunk it was in.
  for (const std::size_t limit : {std::size_t(0), std::size_t(10), std::size_t(60), std::size_t(5000)}) {
    SCOPED_TRACE(limit);
    std::size_t taken = 0;
    int calls = 0, callsAfterRefusal = 0;
    bool refused = false;
    const ByteSink sink = [&](std::span<const std::byte> b) {
      ++calls;
      if (refused) ++callsAfterRefusal;
      if (taken + b.size() > limit) {
        refused = true;
        return false;
      }
      taken += b.size();
      return true;
    };
    ApngEncoder encoder({120, 90, 3, 0, 1, 25}, sink);
    WriteResult result;
    for (int f = 0; f < 3 && result.ok; ++f) result = encoder.AddFrame(FramePixels(120, 90, f, true));
    if (result.ok) result = encoder.Finish();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "the file refused a write");
    EXPECT_EQ(callsAfterRefusal, 0);
  }
}

}  // namespace
}  // namespace quorvex

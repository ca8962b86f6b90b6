// GlyphFont: masks of DejaVu Sans in the shapes the letters have, placed about the anchor
// as Canvas::Text says, and the raster canvas writing them.
#include "text/glyph_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

#include "render/raster_canvas.h"

namespace quorvex {
namespace {

int Ink(const TextMask& m) { return std::accumulate(m.coverage.begin(), m.coverage.end(), 0); }

TextMask MaskOf(std::string_view text, int size) {
  TextMask m;
  LabelFont().Rasterise(text, size, m);
  EXPECT_EQ(m.coverage.size(), std::size_t(m.width) * std::size_t(m.height));
  return m;
}

TEST(GlyphFont, LettersSitOnTheBaselineAboutTheCentre) {
  for (const int size : {13, 26, 104}) {
    const TextMask x = MaskOf("x", size);
    ASSERT_GT(Ink(x), 0);
    // An x stands on the baseline and reaches about half an em (DejaVu's x-height is
    // 0.55 em) above it.
    EXPECT_EQ(x.top + x.height, 0) << size;
    EXPECT_NEAR(-x.top, 0.55 * size, 0.1 * size + 1) << size;
    // Its box is centred on the anchor within a pixel or two of side bearing.
    EXPECT_NEAR(x.left + x.width / 2.0, 0, 2) << size;
  }
}

TEST(GlyphFont, TheMinusSignIsABarAtTheHeightOfThePlus) {
  const TextMask minus = MaskOf("\u2212", 26), plus = MaskOf("+", 26);
  ASSERT_GT(Ink(minus), 0);
  // A bar: far wider than high (the font's box for a missing glyph is taller than wide).
  EXPECT_LE(minus.height, 3);
  EXPECT_GT(minus.width, 4 * minus.height);
  // On the plus sign's crossbar: within the plus's rows, about its middle.
  EXPECT_GE(minus.top, plus.top);
  EXPECT_LE(minus.top + minus.height, plus.top + plus.height);
  EXPECT_NEAR(minus.top + minus.height / 2.0, plus.top + plus.height / 2.0, 1.5);
}

TEST(GlyphFont, TextGrowsWithItsSizeAndItsLetters) {
  const TextMask small = MaskOf("x+", 13), large = MaskOf("x+", 26), one = MaskOf("x", 13);
  EXPECT_NEAR(double(large.width) / small.width, 2.0, 0.3);
  EXPECT_NEAR(double(Ink(large)) / Ink(small), 4.0, 1.0);
  EXPECT_GT(small.width, one.width);
  // Two letters are still centred as a whole.
  EXPECT_NEAR(small.left + small.width / 2.0, 0, 2);
}

TEST(GlyphFont, MalformedTextStandsAsReplacementCharacters) {
  const TextMask replaced = MaskOf("\uFFFD", 13);
  for (const char* bad : {"\xff", "\xc0\x80", "\xed\xa0\x80", "\xe2\x88"}) {
    const TextMask m = MaskOf(bad, 13);
    // As many replacement characters as bytes that start no character: at least one.
    EXPECT_GE(m.width, replaced.width) << bad;
    EXPECT_GT(Ink(m), 0);
  }
  const TextMask none = MaskOf("", 13);
  EXPECT_EQ(none.width, 0);
  EXPECT_TRUE(none.coverage.empty());
}

TEST(GlyphFont, AFileThatIsNoFontIsNamedInTheError) {
  try {
    GlyphFont font("/nonexistent/quorvex.ttf");
    FAIL() << "opened a missing font";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/quorvex.ttf"), std::string::npos);
  }
}

TEST(LabelGlyphs, TheRasterCanvasWritesTheLabelsInThePen) {
  RasterCanvas canvas;
  canvas.SetSize(60, 40);
  std::fill_n(canvas.Pixels(), 60 * 40, 0xFFFFFFFFu);
  canvas.SetGlyphs(LabelGlyphs());
  canvas.SetPenColor(0x202020);
  canvas.Text(30, 25, 26, "z+");
  // Ink only in the rows above the baseline, within the text's box about x = 30, some of
  // it the pen itself, the rest blends of the pen and white.
  int pen = 0, touched = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) {
      const std::uint32_t p = canvas.Pixel(x, y);
      if (p == 0xFFFFFFFFu) continue;
      ++touched;
      pen += p == 0xFF202020u;
      EXPECT_LT(y, 25);
      EXPECT_GT(y, 25 - 26);
      EXPECT_NEAR(x, 30, 20);
      const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      EXPECT_TRUE(r == g && g == b && r >= 0x20) << std::hex << p;  // grey between pen and white
    }
  }
  EXPECT_GT(pen, 10);
  EXPECT_GT(touched, pen);
}

}  // namespace
}  // namespace quorvex

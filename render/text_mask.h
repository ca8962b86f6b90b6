// TextMask: a string's glyphs as coverage, the form in which text reaches a canvas of
// pixels, and the function that makes it. render/ draws no glyphs of its own: a front end
// hands the raster canvas its glyphs (text/glyph_font.h turns DejaVu Sans into masks).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace quorvex {

struct TextMask {
  // The mask's top-left pixel relative to the text's anchor: x from the centre of its
  // width, y from its baseline, downwards positive.
  int left = 0, top = 0;
  int width = 0, height = 0;
  std::vector<std::uint8_t> coverage;  // width x height, row after row: 0 none .. 255 whole
};

// Fills mask with text (UTF-8) at an em of size pixels, anchored as Canvas::Text says.
using GlyphRasteriser = std::function<void(std::string_view text, int size, TextMask& mask)>;

}  // namespace quorvex

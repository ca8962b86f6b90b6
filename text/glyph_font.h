// GlyphFont: a TrueType font turned into glyph coverage by FreeType, the glyphs the raster
// canvas writes text with (render/text_mask.h), and the labels' font, DejaVu Sans.
#pragma once

#include <string>
#include <string_view>

#include "render/text_mask.h"

namespace quorvex {

class GlyphFont {
 public:
  // Opens the font file; throws std::runtime_error naming the file when FreeType cannot.
  explicit GlyphFont(const std::string& path);
  ~GlyphFont();
  GlyphFont(const GlyphFont&) = delete;
  GlyphFont& operator=(const GlyphFont&) = delete;

  // The coverage of text (UTF-8; a malformed byte stands for U+FFFD) at an em of size
  // pixels, anchored as Canvas::Text places it: the glyphs side by side by their
  // advances, grey-scale anti-aliased, the whole advance centred on x = 0, the baseline
  // on y = 0. Overlapping glyphs add their coverage up to 255. One thread at a time.
  void Rasterise(std::string_view text, int size, TextMask& mask);

 private:
  struct FreeType;
  FreeType* ft_;
};

// DejaVu Sans (DejaVuSansCandidates), opened at the first call and kept for the
// program's life. Throws std::runtime_error with MissingFontMessage when it is not there.
GlyphFont& LabelFont();

// LabelFont's Rasterise as the raster canvas takes it; the font is opened here, so a
// missing one fails now, not in the middle of a drawing.
GlyphRasteriser LabelGlyphs();

}  // namespace quorvex

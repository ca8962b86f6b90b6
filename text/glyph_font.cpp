// GlyphFont: FreeType's grey-scale glyphs laid side by side into one mask.
#include "text/glyph_font.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "text/font_file.h"

namespace quorvex {

// Turns UTF-8 text into one coverage mask: the text is decoded to code points, FreeType renders
// each in turn, and the copied bitmaps are placed along a pen and added into a box that just
// encloses them. One library and one face serve every call, and each call sets the face's size and
// overwrites its glyph slot, so calls on one font must not overlap. The labels share a single font
// opened on first use. The face is released before the library that owns it.
struct GlyphFont::FreeType {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~FreeType() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

namespace {

// The code points of UTF-8 text; a byte that starts no well-formed sequence (an
// overlong form, a surrogate, beyond U+10FFFF, cut short) becomes U+FFFD.
std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t k = 0; k < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[k]);
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or an invalid
    // lead.
    const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = length != 0 && k + length <= text.size();
    for (int m = 1; ok && m < length; ++m) {
      const unsigned char t = static_cast<unsigned char>(text[k + m]);
      ok = (t >> 6) == 2;
      c = (c << 6) | (t & 0x3F);
    }
    // The least code point that needs each length, indexed by length: C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    ok = ok && c >= kLeast[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    out.push_back(ok ? c : 0xFFFD);
    // A bad sequence gives up one byte only, so decoding picks up again at the next: E2 88 cut
    // short gives two U+FFFD, one for each byte.
    k += ok ? std::size_t(length) : 1;
  }
  return out;
}

struct Glyph {
  int x, y;  // the top-left pixel, relative to the pen's start and the baseline
  int width, height;
  std::vector<std::uint8_t> coverage;
};

}  // namespace

GlyphFont::GlyphFont(const std::string& path) : ft_(new FreeType) {
  // The destructor does not run when a constructor throws, so this holds the handles until both
  // opens have succeeded.
  std::unique_ptr<FreeType> ft(ft_);
  if (FT_Init_FreeType(&ft->library) != 0) throw std::runtime_error("FreeType could not start");
  if (FT_New_Face(ft->library, path.c_str(), 0, &ft->face) != 0) {
    throw std::runtime_error("FreeType cannot read the font " + path);
  }
  ft.release();
}

GlyphFont::~GlyphFont() { delete ft_; }

void GlyphFont::Rasterise(std::string_view text, int size, TextMask& mask) {
  mask.left = mask.top = mask.width = mask.height = 0;
  mask.coverage.clear();
  // Beyond a few thousand pixels a glyph is larger than any picture's labels need.
  size = std::clamp(size, 1, 4096);
  FT_Face face = ft_->face;
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0) return;
  std::vector<Glyph> glyphs;
  long pen = 0;  // 26.6 fixed point
  for (const char32_t c : CodePoints(text)) {
    // A glyph that fails to load is skipped without moving the pen.
    if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& b = slot->bitmap;
    if (b.pixel_mode == FT_PIXEL_MODE_GRAY && b.pitch > 0 && b.width > 0 && b.rows > 0) {
      // The pen is rounded to whole pixels only here: 100 is 1.5625 pixels and gives 132 >> 6 = 2.
      // bitmap_top counts upwards from the baseline while rows count downwards, hence the minus.
      Glyph g{int((pen + 32) >> 6) + slot->bitmap_left, -slot->bitmap_top, int(b.width), int(b.rows), {}};
      g.coverage.resize(std::size_t(g.width) * std::size_t(g.height));
      for (int r = 0; r < g.height; ++r) {
        // Rows in FreeType's buffer lie pitch bytes apart, which may be more than the width; the
        // copy is packed.
        std::copy_n(b.buffer + std::ptrdiff_t(r) * b.pitch, g.width, g.coverage.begin() + std::ptrdiff_t(r) * g.width);
      }
      glyphs.push_back(std::move(g));
    }
    // Outside the bitmap test, so that a space, which has no pixels, still takes up its width.
    pen += slot->advance.x;
  }
  if (glyphs.empty()) return;
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  for (const Glyph& g : glyphs) {
    x0 = std::min(x0, g.x);
    y0 = std::min(y0, g.y);
    x1 = std::max(x1, g.x + g.width);
    y1 = std::max(y1, g.y + g.height);
  }
  // The whole advance centred on the anchor: half of it, rounded, to the left.
  const int half = int((pen + 64) >> 7);
  // With pen at 1000 (15.625 pixels), half is 1064 >> 7 = 8.
  mask.left = x0 - half;
  mask.top = y0;
  mask.width = x1 - x0;
  mask.height = y1 - y0;
  mask.coverage.assign(std::size_t(mask.width) * std::size_t(mask.height), 0);
  for (const Glyph& g : glyphs) {
    for (int r = 0; r < g.height; ++r) {
      std::uint8_t* row = mask.coverage.data() + std::ptrdiff_t(g.y - y0 + r) * mask.width + (g.x - x0);
      for (int c = 0; c < g.width; ++c) {
        row[c] = std::uint8_t(std::min(255, row[c] + g.coverage[std::size_t(r) * g.width + c]));
      }
    }
  }
}

GlyphFont& LabelFont() {
  // If opening throws, the static stays uninitialised and the next call tries again.
  static GlyphFont font = [] {
    const std::vector<std::string> candidates = DejaVuSansCandidates();
    const std::optional<std::string> path = FindFontFile(candidates);
    if (!path) throw std::runtime_error(MissingFontMessage(candidates));
    return GlyphFont(*path);
  }();
  return font;
}

GlyphRasteriser LabelGlyphs() {
  GlyphFont& font = LabelFont();
  // The capture refers to the static font itself, so it outlives this function.
  return [&font](std::string_view text, int size, TextMask& mask) { font.Rasterise(text, size, mask); };
}

}  // namespace quorvex

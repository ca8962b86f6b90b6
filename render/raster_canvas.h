// RasterCanvas: the Canvas that draws into a 32-bit pixel buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "render/canvas.h"
#include "render/text_mask.h"

namespace quorvex {

// Pixels are 0xFFRRGGBB words, row after row without padding (the layout of
// QImage::Format_RGB32); colors arrive as TColor and are converted here.
//
// Rasterisation rules:
// - LineTo, pen width 1 (or less): integer Bresenham from the current position; the
//   start pixel and every pixel up to, not including, the end pixel. Along the major
//   axis (x when |dx| >= |dy|) step k = 0 .. |d major| - 1 covers the minor coordinate
//   start + sign * floor((2 k |d minor| + |d major|) / (2 |d major|)).
//   A zero-length line draws nothing.
// - LineTo, pen width w > 1: the same path, each pixel widened across the minor axis
//   to the w pixels from -(w - 1) / 2 to w / 2 (3 gives -1, 0, +1).
// - Rectangle(x1, y1, x2, y2): the pixels x1 <= x < x2, y1 <= y < y2 filled with the
//   brush, the outermost ring of them with the pen.
// - Ellipse(x1, y1, x2, y2): the pixels of the box x1 <= x < x2, y1 <= y < y2 whose
//   centres lie inside the inscribed ellipse filled with the brush; those of them with
//   a 4-neighbour outside it take the pen.
// - Ring(x, y, r), pen width w (at least 1): the pixels whose centres lie at a distance
//   d from the centre of pixel (x, y) with r - w / 2 <= d < r + w / 2, in the pen; in
//   whole numbers, (2 r - w)^2 <= 4 (dx^2 + dy^2) < (2 r + w)^2 for the pixel dx, dy away.
//   A radius below 1 draws nothing. Cross is two lines as above (Canvas::Cross).
// - Boxes with x2 < x1 or y2 < y1 are normalised first; an empty box draws nothing.
// - The pen width widens lines only: rectangles and ellipses are outlined one pixel wide.
// - No pixel centre ever lies exactly on an inscribed ellipse (in half pixels its
//   coordinates have the box sides' opposite parities, and the equation then has no
//   integer solution), so "inside" needs no tie rule.
// - Text: the mask the glyph rasteriser makes (SetGlyphs), each pixel the pen blended
//   over what is there by its coverage a: (pen * a + old * (255 - a) + 127) div 255 per
//   channel. Without a rasteriser a Text call throws std::logic_error: text must not
//   vanish from a picture unnoticed.
// - Negative sizes count as 0. LineTo moves the current position even when it draws
//   nothing, as on a bitmap with no pixels.
// Everything is clipped to the bitmap in 64-bit (128-bit for products) arithmetic before
// any pixel is touched, so the pixels inside are exactly those an unclipped drawing would
// give and the cost is bounded by the bitmap, whatever the coordinates. A bitmap with no
// pixels receives no drawing.
class RasterCanvas final : public Canvas {
 public:
  // Keeps its buffer while the new size fits in it and fills at least a quarter of it;
  // otherwise the buffer is replaced by one of exactly the new size, so a picture that
  // shrinks far gives its memory back. Strong guarantee: when the new buffer cannot be
  // allocated (std::bad_alloc), size, buffer and pixels stay as they were.
  void SetSize(int width, int height) override;
  void SetPenColor(TColor color) override;
  void SetPenWidth(int width) override;
  void SetBrushColor(TColor color) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Text(int x, int y, int size, std::string_view text) override;
  void Ring(int x, int y, int radius) override;

  // Where Text's glyphs come from; kept from one drawing to the next.
  void SetGlyphs(GlyphRasteriser glyphs) { glyphs_ = std::move(glyphs); }
  bool HasGlyphs() const { return bool(glyphs_); }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The pixel at (x, y) as 0xFFRRGGBB; (x, y) must lie inside the bitmap.
  std::uint32_t Pixel(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
  const std::uint32_t* Pixels() const { return pixels_.data(); }
  std::uint32_t* Pixels() { return pixels_.data(); }
  // How many pixels the buffer holds room for, the picture's and any beyond.
  std::size_t BufferPixels() const { return pixels_.capacity(); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
  std::uint32_t pen_ = 0xFF000000u;
  std::uint32_t brush_ = 0xFFFFFFFFu;
  int penWidth_ = 1;
  int curX_ = 0;
  int curY_ = 0;
  GlyphRasteriser glyphs_;
  TextMask mask_;  // the last text's, its storage kept for the next
};

// 0x00BBGGRR to 0xFFRRGGBB.
constexpr std::uint32_t ToRgb32(TColor c) {
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

}  // namespace quorvex

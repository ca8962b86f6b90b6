// SvgCanvas: a Canvas that writes the frame as an SVG 1.1 document, sharp at any zoom.
#pragma once

#include <string>

#include "render/canvas.h"

namespace quorvex {

// Each call becomes one element, in the call order, from the same integer pixel
// coordinates the raster canvas receives:
// - SetSize starts a new document of that width and height (a pixel is one user unit);
// - Rectangle, which the frame uses only for its clear, a <rect> over the box filled
//   with the brush, its outermost ring of pixels in the pen when the pen differs;
// - LineTo, a <line> from the centre of the start pixel to the centre of the end pixel
//   (each coordinate + 0.5), in the pen's color and width, with butt ends;
// - Ellipse, an <ellipse> inscribed in its box, filled with the brush and outlined one
//   unit wide with the pen;
// - Text, a <text> at (x, y) in DejaVu Sans of that size, anchored in the middle, filled
//   with the pen, its characters escaped as XML needs;
// - Ring, a <circle> around the centre of its pixel, unfilled, stroked with the pen;
// - Cross, a <path> of the two diagonals through the centres of the pixels at its ends,
//   stroked with the pen, with square ends, so that each covers its end pixels;
// - GridEdge and GridPoint, the <line> and <rect> of the calls they stand for, each
//   with its kind as its class: class="grid-edge", class="grid-point".
// An empty box draws nothing, as on the raster canvas. Document() closes the document.
class SvgCanvas final : public Canvas {
 public:
  void SetSize(int width, int height) override;
  void SetPenColor(TColor color) override { pen_ = color; }
  void SetPenWidth(int width) override { penWidth_ = width; }
  void SetBrushColor(TColor color) override { brush_ = color; }
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Text(int x, int y, int size, std::string_view text) override;
  void Ring(int x, int y, int radius) override;
  void Cross(int x, int y, int arm) override;
  void GridEdge(int x1, int y1, int x2, int y2) override;
  void GridPoint(int x1, int y1, int x2, int y2) override;

  // The whole document, closed; drawing after it starts with SetSize again.
  const std::string& Document();

 private:
  std::string text_;
  bool open_ = false;
  TColor pen_ = clBlack;
  TColor brush_ = clWhite;
  int penWidth_ = 1;
  int curX_ = 0;
  int curY_ = 0;
};

}  // namespace quorvex

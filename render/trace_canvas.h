// TraceCanvas: a Canvas that draws nothing and writes one line per primitive instead.
#pragma once

#include <array>
#include <ostream>
#include <string>

#include "render/canvas.h"
#include "render/sliders.h"

namespace quorvex {

// The trace of a frame, one line per event in the order the redraw issues them:
//   clear W H                      the bitmap sized W x H and filled black
//   line X1 Y1 X2 Y2 WIDTH #RRGGBB one segment: its two end pixels, pen width, color
//   ellipse X1 Y1 X2 Y2 #RRGGBB    one marker: the Ellipse box, brush color
//   text X Y SIZE #RRGGBB TEXT     one label: its anchor, em size, pen color, the text
//   ring X Y R WIDTH #RRGGBB       a pinned ray's hit: centre pixel, radius, pen width, color
//   cross X Y ARM WIDTH #RRGGBB    a pinned ray's rejected candidate, the same way
//   grid-edge X1 Y1 X2 Y2 WIDTH #RRGGBB  a side of the grid of rays' outline, as a line
//   grid-point X1 Y1 X2 Y2 #RRGGBB       a point of the grid of rays: its box, brush color
// It holds no bitmap at all.
class TraceCanvas final : public Canvas {
 public:
  explicit TraceCanvas(std::ostream& out) : out_(out) {}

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

 private:
  std::ostream& out_;
  int width_ = 0;
  int height_ = 0;
  TColor pen_ = clBlack;
  TColor brush_ = clWhite;
  int penWidth_ = 1;
  int curX_ = 0;
  int curY_ = 0;
};

// "#RRGGBB" of a TColor.
std::string HexColor(TColor color);

// One "caption LABEL TEXT" line per caption, in caption order.
void WriteCaptionTrace(std::ostream& out, const std::array<std::string, kSliders.size()>& captions);

}  // namespace quorvex

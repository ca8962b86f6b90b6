// Canvas: the drawing operations a frame is made of, and the system's colors.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorvex {

// A color with red in the lowest byte: 0x00BBGGRR.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;  // the cube
inline constexpr TColor clLime = 0x00FF00;   // rays
inline constexpr TColor clRed = 0x0000FF;    // chords
inline constexpr TColor clAqua = 0xFFFF00;   // the focal marker

// A color given the other way round, 0xRRGGBB as the front ends write them.
constexpr TColor FromRgb(std::uint32_t rgb) { return ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu); }

// The operations a frame issues: a pen and a brush that stay set until changed, a current
// position for lines, boxes given by two corners. Coordinates are pixels of the bitmap
// and may lie anywhere in the 32-bit range: a canvas clips.
class Canvas {
 public:
  virtual ~Canvas() = default;

  // Gives the bitmap this size; its content is then undefined until cleared.
  virtual void SetSize(int width, int height) = 0;
  virtual void SetPenColor(TColor color) = 0;
  virtual void SetPenWidth(int width) = 0;
  virtual void SetBrushColor(TColor color) = 0;
  // Fills the box from (x1, y1) up to, not including, (x2, y2) with the brush and
  // outlines it with the pen.
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void MoveTo(int x, int y) = 0;
  // Draws with the pen from the current position up to, not including, (x, y), which
  // becomes the current position.
  virtual void LineTo(int x, int y) = 0;
  // Fills the ellipse inscribed in the box from (x1, y1) up to, not including, (x2, y2)
  // with the brush and outlines it with the pen.
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  // Writes text, UTF-8, in the pen's color in DejaVu Sans with an em of size pixels,
  // centred across x with its baseline on the line y (between pixel rows y - 1 and y).
  virtual void Text(int x, int y, int size, std::string_view text) = 0;

  // The pin's marks. A canvas that knows them as shapes of their own (a vector picture, a
  // trace) or draws them exactly (a bitmap) overrides these; the rest get them as lines.
  //
  // Outlines, unfilled, the circle of this radius around the centre of pixel (x, y) with
  // the pen: a stroke the pen's width wide, centred on the circle. Here as a polygon of
  // kRingSides chords, which leaves the current position undefined.
  virtual void Ring(int x, int y, int radius);
  // Crosses out pixel (x, y) with the pen: its two diagonals, from arm pixels before it to
  // arm pixels past it, both ends drawn. The current position is left undefined.
  virtual void Cross(int x, int y, int arm);
  static constexpr int kRingSides = 32;

  // The grid of rays (Look::grid), which a vector picture and a trace name as kinds of
  // their own and the rest draw as the calls they stand for: a side of its outline, drawn
  // with the pen as MoveTo (x1, y1) then LineTo (x2, y2) draw it, (x2, y2) then the
  // current position; and one of its points, the box as Rectangle fills and outlines it.
  virtual void GridEdge(int x1, int y1, int x2, int y2) {
    MoveTo(x1, y1);
    LineTo(x2, y2);
  }
  virtual void GridPoint(int x1, int y1, int x2, int y2) { Rectangle(x1, y1, x2, y2); }
};

}  // namespace quorvex

// TraceCanvas and the caption lines of a trace.
#include "render/trace_canvas.h"

#include <cstdio>


namespace quorvex {

// The low byte of a TColor is red, so 0x563412 becomes "#123456". The masks drop bits above the 24
// of color, which keeps the text at seven characters and its terminator, the size of the buffer.
std::string HexColor(TColor c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", unsigned(c & 0xFF), unsigned((c >> 8) & 0xFF),
                unsigned((c >> 16) & 0xFF));
  return text;
}

// Writes nothing yet: the size appears with the next Rectangle, which would otherwise report 0 0.
void TraceCanvas::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
}

// The frame uses Rectangle for exactly one thing: the clear over the whole bitmap.
void TraceCanvas::Rectangle(int, int, int, int) {
  out_ << "clear " << width_ << ' ' << height_ << '\n';
}

void TraceCanvas::MoveTo(int x, int y) {
  curX_ = x;
  curY_ = y;
}

// The end becomes the next start, so successive calls trace a connected path.
void TraceCanvas::LineTo(int x, int y) {
  out_ << "line " << curX_ << ' ' << curY_ << ' ' << x << ' ' << y << ' ' << penWidth_ << ' '
       << HexColor(pen_) << '\n';
  curX_ = x;
  curY_ = y;
}

// Corners are written as given, neither sorted nor dropped when the box is empty, unlike in
// SvgCanvas.
void TraceCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  out_ << "ellipse " << x1 << ' ' << y1 << ' ' << x2 << ' ' << y2 << ' ' << HexColor(brush_)
       << '\n';
}

// The text comes last on the line, so spaces in it need no quoting.
void TraceCanvas::Text(int x, int y, int size, std::string_view text) {
  out_ << "text " << x << ' ' << y << ' ' << size << ' ' << HexColor(pen_) << ' ' << text << '\n';
}

void TraceCanvas::Ring(int x, int y, int radius) {
  out_ << "ring " << x << ' ' << y << ' ' << radius << ' ' << penWidth_ << ' ' << HexColor(pen_) << '\n';
}

void TraceCanvas::Cross(int x, int y, int arm) {
  out_ << "cross " << x << ' ' << y << ' ' << arm << ' ' << penWidth_ << ' ' << HexColor(pen_) << '\n';
}

void TraceCanvas::GridEdge(int x1, int y1, int x2, int y2) {
  out_ << "grid-edge " << x1 << ' ' << y1 << ' ' << x2 << ' ' << y2 << ' ' << penWidth_ << ' '
       << HexColor(pen_) << '\n';
  // Leaves the position where MoveTo and LineTo would, so a LineTo after it goes on from the
  // edge's end.
  curX_ = x2;
  curY_ = y2;
}

void TraceCanvas::GridPoint(int x1, int y1, int x2, int y2) {
  out_ << "grid-point " << x1 << ' ' << y1 << ' ' << x2 << ' ' << y2 << ' ' << HexColor(brush_) << '\n';
}

void WriteCaptionTrace(std::ostream& out, const std::array<std::string, kSliders.size()>& captions) {
  for (std::size_t k = 0; k < captions.size(); ++k) {
    out << "caption " << kSliders[k].label << ' ' << captions[k] << '\n';
  }
}

}  // namespace quorvex

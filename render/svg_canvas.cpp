// SvgCanvas: elements from pixel coordinates, exact in halves of a pixel.
#include "render/svg_canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "render/number_text.h"
#include "render/trace_canvas.h"

namespace quorvex {

namespace {

// Writes halves / 2 exactly: coordinates are whole or half pixels, and a 32-bit pixel
// plus a half needs no rounding of any kind.
void AppendHalves(std::string& out, std::int64_t halves) {
  if (halves < 0) out += '-';
  const std::int64_t magnitude = halves < 0 ? -halves : halves;
  AppendInt(out, magnitude / 2);
  if (magnitude % 2 != 0) out += ".5";
}

void Attribute(std::string& out, const char* name, std::int64_t halves) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendHalves(out, halves);
  out += '"';
}

void ColorAttribute(std::string& out, const char* name, TColor color) {
  out += ' ';
  out += name;
  out += "=\"";
  out += HexColor(color);
  out += '"';
}

}  // namespace

void SvgCanvas::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  text_.clear();
  text_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
  Attribute(text_, "width", 2 * std::int64_t(width));
  Attribute(text_, "height", 2 * std::int64_t(height));
  text_ += " viewBox=\"0 0 ";
  AppendInt(text_, width);
  text_ += ' ';
  AppendInt(text_, height);
  text_ += "\">\n";
  open_ = true;
}

void SvgCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  const std::int64_t left = std::min(x1, x2), right = std::max(x1, x2);
  const std::int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (left == right || top == bottom) return;
  // With a pen of its own, the ring is a one-unit stroke along the centres of the
  // outermost pixels, over a fill that then stops half a pixel inside the box; a box one
  // pixel across is all ring.
  const bool ring = pen_ != brush_;
  const bool allRing = ring && (right - left < 2 || bottom - top < 2);
  const std::int64_t inset = ring && !allRing ? 1 : 0;
  text_ += "<rect";
  Attribute(text_, "x", 2 * left + inset);
  Attribute(text_, "y", 2 * top + inset);
  Attribute(text_, "width", 2 * (right - left) - 2 * inset);
  Attribute(text_, "height", 2 * (bottom - top) - 2 * inset);
  ColorAttribute(text_, "fill", allRing ? pen_ : brush_);
  if (ring && !allRing) {
    ColorAttribute(text_, "stroke", pen_);
    text_ += " stroke-width=\"1\"";
  }
  text_ += "/>\n";
}

void SvgCanvas::MoveTo(int x, int y) {
  curX_ = x;
  curY_ = y;
}

void SvgCanvas::LineTo(int x, int y) {
  text_ += "<line";
  Attribute(text_, "x1", 2 * std::int64_t(curX_) + 1);
  Attribute(text_, "y1", 2 * std::int64_t(curY_) + 1);
  Attribute(text_, "x2", 2 * std::int64_t(x) + 1);
  Attribute(text_, "y2", 2 * std::int64_t(y) + 1);
  ColorAttribute(text_, "stroke", pen_);
  text_ += " stroke-width=\"";
  AppendInt(text_, std::max(penWidth_, 1));
  text_ += "\" stroke-linecap=\"butt\"/>\n";
  curX_ = x;
  curY_ = y;
}

void SvgCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  const std::int64_t width = std::llabs(std::int64_t(x2) - x1);
  const std::int64_t height = std::llabs(std::int64_t(y2) - y1);
  if (width == 0 || height == 0) return;
  text_ += "<ellipse";
  Attribute(text_, "cx", std::int64_t(x1) + x2);
  Attribute(text_, "cy", std::int64_t(y1) + y2);
  Attribute(text_, "rx", width);
  Attribute(text_, "ry", height);
  ColorAttribute(text_, "fill", brush_);
  ColorAttribute(text_, "stroke", pen_);
  text_ += " stroke-width=\"1\"/>\n";
}

void SvgCanvas::Text(int x, int y, int size, std::string_view text) {
  text_ += "<text";
  Attribute(text_, "x", 2 * std::int64_t(x));
  Attribute(text_, "y", 2 * std::int64_t(y));
  text_ += " font-family=\"DejaVu Sans\" font-size=\"";
  AppendInt(text_, size);
  text_ += "\" text-anchor=\"middle\"";
  ColorAttribute(text_, "fill", pen_);
  text_ += '>';
  for (const char c : text) {
    switch (c) {
      case '&': text_ += "&amp;"; break;
      case '<': text_ += "&lt;"; break;
      case '>': text_ += "&gt;"; break;
      default: text_ += c;
    }
  }
  text_ += "</text>\n";
}

void SvgCanvas::Ring(int x, int y, int radius) {
  if (radius <= 0) return;
  text_ += "<circle";
  Attribute(text_, "cx", 2 * std::int64_t(x) + 1);
  Attribute(text_, "cy", 2 * std::int64_t(y) + 1);
  Attribute(text_, "r", 2 * std::int64_t(radius));
  text_ += " fill=\"none\"";
  ColorAttribute(text_, "stroke", pen_);
  text_ += " stroke-width=\"";
  AppendInt(text_, std::max(penWidth_, 1));
  text_ += "\"/>\n";
}

void SvgCanvas::Cross(int x, int y, int arm) {
  // In halves of a pixel, from the centre of the pixel arm before to the one arm past.
  const std::int64_t cx = 2 * std::int64_t(x) + 1, cy = 2 * std::int64_t(y) + 1, a = 2 * std::int64_t(arm);
  const auto point = [&](char command, std::int64_t px, std::int64_t py) {
    text_ += command;
    AppendHalves(text_, px);
    text_ += ' ';
    AppendHalves(text_, py);
  };
  text_ += "<path d=\"";
  point('M', cx - a, cy - a);
  point('L', cx + a, cy + a);
  point('M', cx - a, cy + a);
  point('L', cx + a, cy - a);
  text_ += "\" fill=\"none\"";
  ColorAttribute(text_, "stroke", pen_);
  text_ += " stroke-width=\"";
  AppendInt(text_, std::max(penWidth_, 1));
  text_ += "\" stroke-linecap=\"square\"/>\n";
}

// The element of the call each stands for, its kind put in after the element's name.
void SvgCanvas::GridEdge(int x1, int y1, int x2, int y2) {
  const std::size_t start = text_.size();
  MoveTo(x1, y1);
  LineTo(x2, y2);
  text_.insert(start + std::string_view("<line").size(), " class=\"grid-edge\"");
}

void SvgCanvas::GridPoint(int x1, int y1, int x2, int y2) {
  const std::size_t start = text_.size();
  Rectangle(x1, y1, x2, y2);
  if (text_.size() > start) text_.insert(start + std::string_view("<rect").size(), " class=\"grid-point\"");
}

const std::string& SvgCanvas::Document() {
  if (open_) {
    text_ += "</svg>\n";
    open_ = false;
  }
  return text_;
}

}  // namespace quorvex

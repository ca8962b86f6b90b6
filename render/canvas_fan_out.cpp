// CanvasFanOut: every call to every canvas.
#include "render/canvas_fan_out.h"

#include <stdexcept>

namespace quorvex {

// Keeps borrowed pointers in a fixed array and repeats each drawing call over its filled part, so
// the canvases must outlive their use here. Add checks for room before writing, so a refused
// canvas leaves the earlier ones as they were. Nothing filters duplicates: a canvas added twice
// gets each call twice.
void CanvasFanOut::Add(Canvas& canvas) {
  if (count_ == kMaxCanvases) throw std::length_error("CanvasFanOut holds at most four canvases");
  targets_[count_++] = &canvas;
}

void CanvasFanOut::SetSize(int width, int height) {
  for (Canvas* c : Targets()) c->SetSize(width, height);
}
void CanvasFanOut::SetPenColor(TColor color) {
  for (Canvas* c : Targets()) c->SetPenColor(color);
}
void CanvasFanOut::SetPenWidth(int width) {
  for (Canvas* c : Targets()) c->SetPenWidth(width);
}
void CanvasFanOut::SetBrushColor(TColor color) {
  for (Canvas* c : Targets()) c->SetBrushColor(color);
}
void CanvasFanOut::Rectangle(int x1, int y1, int x2, int y2) {
  for (Canvas* c : Targets()) c->Rectangle(x1, y1, x2, y2);
}
// No pen position is kept here; a canvas added between MoveTo and LineTo would miss the line's
// start.
void CanvasFanOut::MoveTo(int x, int y) {
  for (Canvas* c : Targets()) c->MoveTo(x, y);
}
void CanvasFanOut::LineTo(int x, int y) {
  for (Canvas* c : Targets()) c->LineTo(x, y);
}
void CanvasFanOut::Ellipse(int x1, int y1, int x2, int y2) {
  for (Canvas* c : Targets()) c->Ellipse(x1, y1, x2, y2);
}
void CanvasFanOut::Text(int x, int y, int size, std::string_view text) {
  for (Canvas* c : Targets()) c->Text(x, y, size, text);
}

// Passed on as one Ring, not split into simpler calls, so each canvas's own override decides how
// it is drawn.
void CanvasFanOut::Ring(int x, int y, int radius) {
  for (Canvas* c : Targets()) c->Ring(x, y, radius);
}

void CanvasFanOut::Cross(int x, int y, int arm) {
  for (Canvas* c : Targets()) c->Cross(x, y, arm);
}

void CanvasFanOut::GridEdge(int x1, int y1, int x2, int y2) {
  for (Canvas* c : Targets()) c->GridEdge(x1, y1, x2, y2);
}

void CanvasFanOut::GridPoint(int x1, int y1, int x2, int y2) {
  for (Canvas* c : Targets()) c->GridPoint(x1, y1, x2, y2);
}

}  // namespace quorvex

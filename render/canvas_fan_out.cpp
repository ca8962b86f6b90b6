// CanvasFanOut: every call to every canvas.
#include "render/canvas_fan_out.h"

namespace quorvex {

void CanvasFanOut::SetSize(int width, int height) {
  for (Canvas* c : targets_) c->SetSize(width, height);
}
void CanvasFanOut::SetPenColor(TColor color) {
  for (Canvas* c : targets_) c->SetPenColor(color);
}
void CanvasFanOut::SetPenWidth(int width) {
  for (Canvas* c : targets_) c->SetPenWidth(width);
}
void CanvasFanOut::SetBrushColor(TColor color) {
  for (Canvas* c : targets_) c->SetBrushColor(color);
}
void CanvasFanOut::Rectangle(int x1, int y1, int x2, int y2) {
  for (Canvas* c : targets_) c->Rectangle(x1, y1, x2, y2);
}
void CanvasFanOut::MoveTo(int x, int y) {
  for (Canvas* c : targets_) c->MoveTo(x, y);
}
void CanvasFanOut::LineTo(int x, int y) {
  for (Canvas* c : targets_) c->LineTo(x, y);
}
void CanvasFanOut::Ellipse(int x1, int y1, int x2, int y2) {
  for (Canvas* c : targets_) c->Ellipse(x1, y1, x2, y2);
}

}  // namespace quorvex

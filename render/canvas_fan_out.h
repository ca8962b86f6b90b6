// CanvasFanOut: one frame drawn once onto several canvases.
#pragma once

#include <vector>

#include "render/canvas.h"

namespace quorvex {

// Hands every call on to each of its canvases in turn, in the order they were added, so
// that a picture, its trace and its vector form all come from one pass. With no canvas
// it draws nothing, for a pass that is run only for its numbers.
class CanvasFanOut final : public Canvas {
 public:
  void Add(Canvas& canvas) { targets_.push_back(&canvas); }

  void SetSize(int width, int height) override;
  void SetPenColor(TColor color) override;
  void SetPenWidth(int width) override;
  void SetBrushColor(TColor color) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;

 private:
  std::vector<Canvas*> targets_;
};

}  // namespace quorvex

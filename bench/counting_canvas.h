// CountingCanvas: a Canvas that draws nothing and only counts the calls it receives, so
// that what is timed or counted is the frame's own work. It allocates nothing.
#pragma once

#include "render/canvas.h"

namespace quorvex::bench {

class CountingCanvas final : public Canvas {
 public:
  long long calls = 0;
  void SetSize(int, int) override { ++calls; }
  void SetPenColor(TColor) override { ++calls; }
  void SetPenWidth(int) override { ++calls; }
  void SetBrushColor(TColor) override { ++calls; }
  void Rectangle(int, int, int, int) override { ++calls; }
  void MoveTo(int, int) override { ++calls; }
  void LineTo(int, int) override { ++calls; }
  void Ellipse(int, int, int, int) override { ++calls; }
  void Text(int, int, int, std::string_view) override { ++calls; }
};

}  // namespace quorvex::bench

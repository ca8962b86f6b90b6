// A Canvas for tests that records every call as a line of text.
#pragma once

#include <string>
#include <vector>

#include "render/canvas.h"

namespace quorvex {

// Nothing is drawn and no pen state is kept: a test that needs the width or start of a LineTo must
// carry forward the last PenWidth and MoveTo it read.
class RecordingCanvas final : public Canvas {
 public:
  // In call order, the name and then its arguments after single spaces: LineTo(30, 3) is kept as
  // "LineTo 30 3". Tests compare these strings and cut them by prefix, so the format is part of
  // their expectations.
  std::vector<std::string> calls;

  void SetSize(int w, int h) override { Add("SetSize", {w, h}); }
  void SetPenColor(TColor c) override { Add("PenColor", {int(c)}); }
  void SetPenWidth(int w) override { Add("PenWidth", {w}); }
  void SetBrushColor(TColor c) override { Add("BrushColor", {int(c)}); }
  void Rectangle(int x1, int y1, int x2, int y2) override { Add("Rectangle", {x1, y1, x2, y2}); }
  void MoveTo(int x, int y) override { Add("MoveTo", {x, y}); }
  void LineTo(int x, int y) override { Add("LineTo", {x, y}); }
  void Ellipse(int x1, int y1, int x2, int y2) override { Add("Ellipse", {x1, y1, x2, y2}); }
  void Ring(int x, int y, int radius) override { Add("Ring", {x, y, radius}); }
  void Cross(int x, int y, int arm) override { Add("Cross", {x, y, arm}); }
  void GridEdge(int x1, int y1, int x2, int y2) override { Add("GridEdge", {x1, y1, x2, y2}); }
  void GridPoint(int x1, int y1, int x2, int y2) override { Add("GridPoint", {x1, y1, x2, y2}); }
  void Text(int x, int y, int size, std::string_view text) override {
    Add("Text", {x, y, size});
    // Add must come first, since back() is the entry it has just pushed.
    calls.back() += " " + std::string(text);
  }

 private:
  void Add(const char* name, std::initializer_list<int> args) {
    std::string s = name;
    for (int a : args) s += " " + std::to_string(a);
    calls.push_back(s);
  }
};

}  // namespace quorvex

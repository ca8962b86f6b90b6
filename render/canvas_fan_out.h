// CanvasFanOut: one frame drawn once onto several canvases.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "render/canvas.h"

namespace quorvex {

// Hands every call on to each of its canvases in turn, in the order they were added, so
// that a picture, its trace and its vector form all come from one pass. With no canvas
// it draws nothing, for a pass that is run only for its numbers. It holds up to
// kMaxCanvases and allocates nothing, so a redraw through it allocates nothing either.
class CanvasFanOut final : public Canvas {
 public:
  static constexpr std::size_t kMaxCanvases = 4;

  // Throws std::length_error beyond kMaxCanvases.
  void Add(Canvas& canvas);
  std::size_t Count() const { return count_; }
  // The first canvas added, nullptr when there is none.
  Canvas* First() const { return targets_[0]; }

  void SetSize(int width, int height) override;
  void SetPenColor(TColor color) override;
  void SetPenWidth(int width) override;
  void SetBrushColor(TColor color) override;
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
  std::span<Canvas* const> Targets() const { return {targets_.data(), count_}; }

  std::array<Canvas*, kMaxCanvases> targets_{};
  std::size_t count_ = 0;
};

}  // namespace quorvex

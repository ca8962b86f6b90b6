// SliderDrag: a drag on the picture turns two sliders, the ones quorvex::kSliders names
// for a drag with Shift held or without (DraggedBy), from their positions at the press.
#pragma once

#include <array>
#include <span>
#include <utility>

#include <QPoint>

#include "products/drag_turn.h"
#include "render/sliders.h"

class QSlider;

class SliderDrag {
 public:
  // The window's sliders, in the order of quorvex::kSliders; they may be made later, but
  // before the first drag.
  explicit SliderDrag(std::span<QSlider* const, quorvex::kSliders.size()> sliders) : sliders_(sliders) {}

  // A drag begins: the sliders it turns, and their positions now.
  void Start(bool shift);

  // The two sliders and their positions for a pointer offset from the press (DragTurn).
  std::array<std::pair<QSlider*, int>, 2> At(QPoint offset) const;

 private:
  std::span<QSlider* const, quorvex::kSliders.size()> sliders_;
  std::array<QSlider*, 2> turned_{};  // the one that follows the pointer across, then down
  quorvex::TurnAngles atPress_;
};

// SliderDrag: a drag on the picture turns two sliders, the camera's Z and X angles or,
// with Shift, the focal point's Z and Y angles, from their positions at the press.
#pragma once

#include <array>
#include <utility>

#include <QPoint>

#include "products/drag_turn.h"

class QSlider;

class SliderDrag {
 public:
  SliderDrag(QSlider* camZ, QSlider* camX, QSlider* focalZ, QSlider* focalY)
      : camera_{camZ, camX}, focal_{focalZ, focalY} {}

  // A drag begins: the sliders it turns, and their positions now.
  void Start(bool shift);

  // The two sliders and their positions for a pointer offset from the press (DragTurn).
  std::array<std::pair<QSlider*, int>, 2> At(QPoint offset) const;

 private:
  std::array<QSlider*, 2> camera_, focal_;
  std::array<QSlider*, 2> turned_{};  // horizontally a Z angle, vertically an X or Y angle
  quorvex::TurnAngles atPress_;
};

// SliderDrag: the two sliders of a drag and their angles.
#include "app/slider_drag.h"

#include <QSlider>

// Start stores two sliders and their values at the press; At works from these, not from current
// values, so successive moves do not add up, and it leaves setting to the caller.
void SliderDrag::Start(bool shift) {
  const quorvex::DraggedSliders dragged = quorvex::DraggedBy(shift);
  turned_ = {sliders_[dragged.across], sliders_[dragged.down]};
  atPress_ = {turned_[0]->value(), turned_[1]->value()};
}

std::array<std::pair<QSlider*, int>, 2> SliderDrag::At(QPoint offset) const {
  const quorvex::TurnAngles a = quorvex::DragTurn(atPress_, offset.x(), offset.y());
  return {{{turned_[0], a.horizontal}, {turned_[1], a.vertical}}};
}

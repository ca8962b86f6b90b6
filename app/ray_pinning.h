// RayPinning: the rays of the picture under the mouse. Resting the pointer on a ray
// shows its numbers in a tooltip; a click pins it, drawn again over the picture and its
// numbers in the ray panel; the projection view's cells do the same for their rays. The
// panel's Previous and Next walk the pinned ray's method, each step drawn on the picture.
#pragma once

#include <optional>

#include <QObject>
#include <QPoint>
#include <QTimer>

#include "products/shown_frame.h"
#include "render/ray_pick.h"

class ImageView;
class ProjectionView;
class RayPanel;

class RayPinning : public QObject {
  Q_OBJECT

 public:
  // Watches img and view; the panel is a window of parent's.
  RayPinning(quorvex::ShownFrame& frame, ImageView* img, ProjectionView* view, QWidget* parent);

  RayPanel* panel;

  // The ray a click pinned, by its cell; nothing when no ray is pinned.
  std::optional<quorvex::RayCell> PinnedRay() const { return pinned_; }
  // Pins the ray drawn at this point of the picture, or unpins when none is.
  void PinAt(QPoint at);
  // Pins the ray of this cell of the grid.
  void PinCell(quorvex::RayCell cell);
  void Unpin();
  // The method's step shown (1 to its steps), 0 while the whole method is: a new pin
  // starts at 0; a redraw keeps the step, the last one at most.
  int Step() const { return step_; }
  // Goes by steps (Previous -1, Next +1) within 0 and the last step, then asks for a redraw.
  void StepBy(int by);
  // After a redraw: the pin drawn over the new frame, or dropped when the grid no longer
  // has its cell. With a step shown, the pin and the step are drawn into the frame's
  // bitmap: call it once after each frame's drawing.
  void Follow();

  // The ray under this point of the picture, as hovering and clicking find it.
  std::optional<quorvex::RayCell> RayAt(QPoint at) const;
  // The numbers of a ray of the current frame, as its tooltip and the panel show them.
  QString RayText(quorvex::RayCell cell);
  // The same text as a tooltip shows it: its long sentences wrapped at spaces so that no
  // line is wider than kToolTipMaxWidth in the tooltips' font.
  QString ToolTipText(quorvex::RayCell cell);
  static constexpr int kToolTipMaxWidth = 480;

  // A double-click or a drag began: the click before it pins nothing.
  void CancelClick() { pinDelay_.stop(); }

 signals:
  // The step changed: the frame must be drawn again, without the last step's marks.
  void redrawWanted();

 private:
  void OnClick(QPoint at);
  void OnToolTip(QPoint at, QPoint global);

  quorvex::ShownFrame& frame_;
  ImageView* img_;
  ProjectionView* view_;
  // A click pins once the double-click interval has passed without a double-click.
  QTimer pinDelay_;
  QPoint pendingClick_;
  std::optional<quorvex::RayCell> pinned_;
  int step_ = 0;
};

// BesideWindow: where a window of the program opens (the ray panel, the projection view):
// beside the main window, to its right where the screen has room, else to its left, else
// where it covers the least of it; once the user has moved it, where the user put it, for
// as long as the program runs.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The frame of a window of size frame beside main, both frames, within available (the
// screen's free area): right of main, top edges level; else left of it; else wherever
// along the free area it overlaps main least. Its top is moved down or up only as far as
// it must to stay on the screen; a frame larger than the free area keeps its top-left
// corner there.
QRect PlaceBeside(QRect main, QSize frame, QRect available);

class BesideWindow : public QObject {
  Q_OBJECT

 public:
  // Places window beside main whenever it is shown through Show.
  BesideWindow(QWidget* window, QWidget* main);

  // Shows the window, placed beside the main one unless the user has moved it.
  void Show();
  bool userPlaced() const { return userPlaced_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  QWidget* main_;
  bool userPlaced_ = false;
  bool placing_ = false;  // a move of ours, not the user's
  QPoint placedAt_;       // where it was last placed
};

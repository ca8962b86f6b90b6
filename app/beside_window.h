// BesideWindow: where a window of the program opens (the ray panel, the projection view):
// beside the main window and the other windows of the program that are open, to its
// right where the screen has room, else to its left, else below it, else where it covers
// the least of the picture; once the user has moved it, where the user put it, for as
// long as the program runs.
#pragma once

#include <span>

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// What a window opening beside the main one must keep clear of, in screen coordinates.
struct BesideSpace {
  QRect main;               // the main window's frame
  QRect picture;            // its picture, the part that matters most to keep clear
  std::span<const QRect> others;  // the frames of the program's other open windows
  QRect available;          // the screen's free area
};

// The frame of a window of size frame beside the main one, within the free area and
// clear of the main window and of the others: first right of the main window, top edges
// level, or below another window that is there, or right of those; then left of it the
// same way; then below it, left edges level, or right of another window there. Where
// none of these is clear, the place against the free area's right, left or bottom edge
// that covers the least of the picture, then of the others, then of the main window.
// Its top is moved down or up only as far as it must to stay on the screen; a frame
// larger than the free area keeps its top-left corner there.
QRect PlaceBeside(const BesideSpace& space, QSize frame);

class BesideWindow : public QObject {
  Q_OBJECT

 public:
  // Places window beside main whenever it is shown through Show; the other windows that
  // are main's children and shown are kept clear of too.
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

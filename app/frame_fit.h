// FrameFit: once the window manager has put its frame round the window and said how
// thick it is, fits the whole frame, title bar included, onto the screen's free area and
// centres it. Before that the window can only fit its client area, and on a small screen
// a title bar above it would be off the screen.
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

// The client area of a window that wants the size wanted, whose frame adds margins, fitted
// with its frame into available and centred there: the client as large as wanted, as long
// as the frame fits, its minimum kept only where the screen has room for it.
QRect FitFrame(QSize wanted, QSize minimum, QMargins margins, QRect available);

class FrameFit : public QObject {
  Q_OBJECT

 public:
  // Watches window from now on; wanted is the client size it was given at its start.
  explicit FrameFit(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  QSize wanted_;
  bool fitted_ = false;
};

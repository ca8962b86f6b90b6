// Placing the program's other windows beside the main one.
#include "app/beside_window.h"

#include <algorithm>

#include <QEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWidget>

namespace {

constexpr int kGap = 8;        // between the two frames
constexpr int kUserMove = 48;  // farther than any window manager's own adjustment

long long Overlap(QRect a, QRect b) {
  const QRect both = a.intersected(b);
  return both.isEmpty() ? 0 : (long long)both.width() * both.height();
}

}  // namespace

QRect PlaceBeside(QRect main, QSize frame, QRect available) {
  // The top: level with the main window's, then within the free area.
  const int top = std::max(available.top(), std::min(main.top(), available.bottom() + 1 - frame.height()));
  const QRect right(QPoint(main.right() + 1 + kGap, top), frame);
  if (right.right() <= available.right()) return right;
  const QRect left(QPoint(main.left() - kGap - frame.width(), top), frame);
  if (left.left() >= available.left()) return left;
  // No room either side: against the free area's right or left edge, whichever covers
  // less of the main window.
  const QRect atRight(QPoint(std::max(available.left(), available.right() + 1 - frame.width()), top), frame);
  const QRect atLeft(QPoint(available.left(), top), frame);
  return Overlap(atRight, main) <= Overlap(atLeft, main) ? atRight : atLeft;
}

BesideWindow::BesideWindow(QWidget* window, QWidget* main)
    : QObject(window), window_(window), main_(main) {
  window->installEventFilter(this);
}

void BesideWindow::Show() {
  if (!userPlaced_ && !window_->isVisible()) {
    // Frames, with the window manager's borders where it has drawn them; a window not yet
    // shown has none, and takes the main window's.
    const QSize margins = main_->frameGeometry().size() - main_->size();
    const QSize frame = window_->size() + margins;
    const QScreen* screen = main_->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), frame);
    const QRect placed = PlaceBeside(main_->frameGeometry(), frame, available);
    const QScopedValueRollback<bool> ours(placing_, true);
    window_->move(placed.topLeft());
    placedAt_ = window_->pos();
  }
  window_->show();
}

bool BesideWindow::eventFilter(QObject* watched, QEvent* event) {
  // A move while the window is shown that takes it away from where it was placed is the
  // user's: from then on it stays where it was put. The window manager's own adjustments
  // on mapping it (its borders, a nudge onto the screen) stay within a few pixels.
  if (watched == window_ && event->type() == QEvent::Move && window_->isVisible() && !placing_ &&
      (window_->pos() - placedAt_).manhattanLength() > kUserMove) {
    userPlaced_ = true;
  }
  return QObject::eventFilter(watched, event);
}

// Fitting the window's frame onto the screen.
#include "app/frame_fit.h"

#include <algorithm>

#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>

QRect FitFrame(QSize wanted, QSize minimum, QMargins margins, QRect available) {
  const QSize room = available.size().shrunkBy(margins).expandedTo(QSize(0, 0));
  const QSize client = wanted.expandedTo(minimum.boundedTo(room)).boundedTo(room);
  const QRect frame = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, client.grownBy(margins), available);
  return {frame.topLeft() + QPoint(margins.left(), margins.top()), client};
}

FrameFit::FrameFit(QWidget* window) : QObject(window), window_(window), wanted_(window->size()) {
  window->installEventFilter(this);
}

bool FrameFit::eventFilter(QObject* watched, QEvent* event) {
  // Qt learns the frame's extents with no event of its own (on X11, by the first paint or
  // activation after the window manager has framed the window): every event is a chance.
  if (watched == window_ && !fitted_ && window_->isVisible()) {
    const QRect frame = window_->frameGeometry(), client = window_->geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    // Without a window manager there is no frame: the client's own fit stands.
    if (!margins.isNull() && window_->screen()) {
      fitted_ = true;
      const QRect available = window_->screen()->availableGeometry();
      const QRect fitted = FitFrame(wanted_, window_->minimumSize(), margins, available);
      window_->setMinimumSize(window_->minimumSize().boundedTo(fitted.size()));
      window_->removeEventFilter(this);
      // Not here: the event may be the window's paint, and a resize now would redraw and
      // repaint the picture inside that paint (Qt's "Recursive repaint detected"). Once
      // the event is done.
      if (fitted != client) {
        QMetaObject::invokeMethod(this, [this, fitted] { window_->setGeometry(fitted); }, Qt::QueuedConnection);
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

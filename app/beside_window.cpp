// Placing the program's other windows beside the main one.
#include "app/beside_window.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

#include <QEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWidget>

#include "app/image_view.h"

namespace {

constexpr int kGap = 8;        // between two frames
constexpr int kUserMove = 48;  // farther than any window manager's own adjustment

long long Overlap(QRect a, QRect b) {
  const QRect both = a.intersected(b);
  return both.isEmpty() ? 0 : (long long)both.width() * both.height();
}

// The values that keep accepts, each once, ascending or descending.
template <typename Keep>
std::vector<int> Sorted(std::vector<int> values, bool ascending, Keep keep) {
  std::erase_if(values, [&](int v) { return !keep(v); });
  std::sort(values.begin(), values.end());
  if (!ascending) std::reverse(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

}  // namespace

QRect PlaceBeside(const BesideSpace& space, QSize frame) {
  const QRect& a = space.available;
  const QRect& main = space.main;
  const int w = frame.width(), h = frame.height();
  const int top = std::max(a.top(), std::min(main.top(), a.bottom() + 1 - h));
  const int left = std::max(a.left(), std::min(main.left(), a.right() + 1 - w));
  const auto clear = [&](QRect r) {
    if (!a.contains(r) || r.intersects(main)) return false;
    return std::none_of(space.others.begin(), space.others.end(), [&](QRect o) { return r.intersects(o); });
  };
  // The tops of a column beside the main window: level with it, then below each other
  // window; the columns: next to it, then past each other window on that side.
  std::vector<int> belowOthers{top}, rightOfOthers, leftOfOthers;
  for (const QRect& o : space.others) {
    belowOthers.push_back(o.bottom() + 1 + kGap);
    rightOfOthers.push_back(o.right() + 1 + kGap);
    leftOfOthers.push_back(o.left() - kGap - w);
  }
  const std::vector<int> tops = Sorted(belowOthers, true, [&](int y) { return y >= top; });
  const int rightColumn = main.right() + 1 + kGap;
  rightOfOthers.push_back(rightColumn);
  const int leftColumn = main.left() - kGap - w;
  leftOfOthers.push_back(leftColumn);
  const auto inColumns = [&](const std::vector<int>& columns) -> std::optional<QRect> {
    for (const int x : columns) {
      for (const int y : tops) {
        if (const QRect r(QPoint(x, y), frame); clear(r)) return r;
      }
    }
    return std::nullopt;
  };
  if (auto r = inColumns(Sorted(rightOfOthers, true, [&](int x) { return x >= rightColumn; }))) return *r;
  if (auto r = inColumns(Sorted(leftOfOthers, false, [&](int x) { return x <= leftColumn; }))) return *r;
  // Below: left edges level, then right of each other window there, row after row.
  const int belowMain = main.bottom() + 1 + kGap;
  std::vector<int> rows{belowMain}, lefts{left};
  for (const QRect& o : space.others) {
    rows.push_back(o.bottom() + 1 + kGap);
    lefts.push_back(o.right() + 1 + kGap);
  }
  for (const int y : Sorted(rows, true, [&](int v) { return v >= belowMain; })) {
    for (const int x : Sorted(lefts, true, [&](int v) { return v >= left; })) {
      if (const QRect r(QPoint(x, y), frame); clear(r)) return r;
    }
  }
  // No room: against an edge of the free area, where it covers the least.
  const int atRight = std::max(a.left(), a.right() + 1 - w);
  const int atBottom = std::max(a.top(), a.bottom() + 1 - h);
  std::vector<QRect> edges;
  for (const int y : tops) {
    const int onScreen = std::min(y, atBottom);
    edges.push_back({QPoint(atRight, onScreen), frame});
    edges.push_back({QPoint(a.left(), onScreen), frame});
  }
  edges.push_back({QPoint(atRight, atBottom), frame});
  edges.push_back({QPoint(a.left(), atBottom), frame});
  edges.push_back({QPoint(left, atBottom), frame});
  const auto cost = [&](QRect r) {
    long long others = 0;
    for (const QRect& o : space.others) others += Overlap(r, o);
    return std::tuple(Overlap(r, space.picture), others, Overlap(r, main));
  };
  // The first of the least: min_element keeps the earliest of equals.
  return *std::min_element(edges.begin(), edges.end(), [&](QRect p, QRect q) { return cost(p) < cost(q); });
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
    std::vector<QRect> others;
    for (const QWidget* w : main_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (w != window_ && w->isWindow() && w->isVisible()) others.push_back(w->frameGeometry());
    }
    QRect picture;
    if (const auto* img = main_->findChild<ImageView*>(QString(), Qt::FindDirectChildrenOnly)) {
      picture = QRect(img->mapToGlobal(QPoint(0, 0)), img->size());
    }
    const QRect placed = PlaceBeside({main_->frameGeometry(), picture, others, available}, frame);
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

// QPainterCanvas.
#include "bench/qpainter_canvas.h"

#include <algorithm>
#include <cstdint>

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QLine>
#include <QRect>

namespace quorvex {

namespace {

using std::int64_t;

// A half-open range lo <= v < hi of pixel coordinates.
struct Span {
  int64_t lo, hi;
  bool Empty() const { return lo >= hi; }
};

Span NormalisedSpan(int a, int b) { return {std::min<int64_t>(a, b), std::max<int64_t>(a, b)}; }

Span ClampedSpan(int a, int b, int size) {
  const Span s = NormalisedSpan(a, b);
  if (s.Empty()) return s;
  return {std::clamp<int64_t>(s.lo, -1, int64_t(size) + 1),
          std::clamp<int64_t>(s.hi, -1, int64_t(size) + 1)};
}

// Keeps the range's width within what QRect holds.
Span Fit(Span s) {
  constexpr int64_t kMaxWidth = 1 << 30;
  if (s.hi - s.lo <= kMaxWidth) return s;
  const int64_t mid = s.lo + (s.hi - s.lo) / 2;
  return {mid - kMaxWidth / 2, mid + kMaxWidth / 2};
}

// The rectangle whose aliased one-pixel outline covers xs x ys exactly: the outline of
// QRect(x, y, w, h) runs from x to x + w, so the rectangle is one pixel smaller.
QRect OutlineRect(Span xs, Span ys) {
  return QRect(int(xs.lo), int(ys.lo), int(xs.hi - xs.lo - 1), int(ys.hi - ys.lo - 1));
}

}  // namespace

QPainterCanvas::~QPainterCanvas() {
  if (painter_.isActive()) painter_.end();
}

void QPainterCanvas::SetSize(int width, int height) {
  if (painter_.isActive()) painter_.end();
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (image_.width() != width || image_.height() != height) {
    image_ = QImage(width, height, QImage::Format_RGB32);
  }
  painterPenValid_ = false;
  painterBrushValid_ = false;
  // QPainter cannot paint on a null image; such a bitmap receives no drawing.
  if (image_.isNull()) return;
  painter_.begin(&image_);
  painter_.setRenderHint(QPainter::Antialiasing, false);
}

void QPainterCanvas::SetPenColor(TColor color) { pen_ = color; }

void QPainterCanvas::SetPenWidth(int width) { penWidth_ = width; }

void QPainterCanvas::SetBrushColor(TColor color) { brush_ = color; }

void QPainterCanvas::UsePen(int width) {
  // Width 0 would be Qt's cosmetic pen, which is what width 1 is too; below 1 counts as 1.
  width = std::max(width, 1);
  if (painterPenValid_ && painterPen_ == pen_ && painterPenWidth_ == width) return;
  painter_.setPen(QPen(QBrush(ToQColor(pen_)), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  painterPen_ = pen_;
  painterPenWidth_ = width;
  painterPenValid_ = true;
}

void QPainterCanvas::UseBrush() {
  if (painterBrushValid_ && painterBrush_ == brush_) return;
  painter_.setBrush(ToQColor(brush_));
  painterBrush_ = brush_;
  painterBrushValid_ = true;
}

void QPainterCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (!painter_.isActive()) return;
  // Clamped to the bitmap with a margin of one, the ring stays outside and the inside is
  // the same, whatever the coordinates: QRect's int width could overflow otherwise. (With
  // a wider margin Qt leaves out the far corner of a ring that starts left of the bitmap.)
  const Span xs = ClampedSpan(x1, x2, image_.width());
  const Span ys = ClampedSpan(y1, y2, image_.height());
  if (xs.Empty() || ys.Empty()) return;
  UsePen(1);
  UseBrush();
  painter_.drawRect(OutlineRect(xs, ys));
}

void QPainterCanvas::MoveTo(int x, int y) {
  curX_ = x;
  curY_ = y;
}

void QPainterCanvas::LineTo(int x, int y) {
  const int x0 = curX_, y0 = curY_;
  curX_ = x;
  curY_ = y;
  if (!painter_.isActive() || (x0 == x && y0 == y)) return;
  UsePen(penWidth_);
  painter_.drawLine(QLine(x0, y0, x, y));
}

void QPainterCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (!painter_.isActive()) return;
  const Span xs = NormalisedSpan(x1, x2);
  const Span ys = NormalisedSpan(y1, y2);
  if (xs.Empty() || ys.Empty()) return;
  // Off the bitmap there is nothing to draw; boxes too wide for QRect are cut to the
  // widest it holds (only a marker at the viewer's eye could be one).
  if (xs.hi <= 0 || ys.hi <= 0 || xs.lo >= image_.width() || ys.lo >= image_.height()) return;
  UsePen(1);
  UseBrush();
  painter_.drawEllipse(OutlineRect(Fit(xs), Fit(ys)));
}

void QPainterCanvas::Text(int x, int y, int size, std::string_view text) {
  if (!painter_.isActive() || size <= 0) return;
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(size);
  painter_.setFont(font);
  painter_.setPen(ToQColor(pen_));
  painterPenValid_ = false;
  const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
  painter_.drawText(QPointF(x - painter_.fontMetrics().horizontalAdvance(s) / 2.0, y), s);
}

const QImage& QPainterCanvas::Image() {
  if (painter_.isActive()) painter_.end();
  return image_;
}

}  // namespace quorvex

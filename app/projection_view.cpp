// ProjectionView: the picture, its legend, and the cell under the pointer.
#include "app/projection_view.h"

#include <algorithm>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "products/viridis.h"
#include "render/number_text.h"

namespace {

// Draws a square grid of ray cells with a color legend under it, and turns points of the window
// back into cells. A new projection or pin is stored and a repaint requested; paintEvent later
// draws from that stored state. Painting and hit-testing take the square from the same
// PictureRect, so they stay together when the window is resized. Tooltip requests and left clicks
// are resolved to a cell and leave as signals, so the receiver decides what they do.
constexpr int kMargin = 8;
constexpr int kLegendHeight = 56;  // the color bar and two lines of text under it

QString Length(float value) {
  std::string text;
  quorvex::AppendFloat(text, value);
  return QString::fromStdString(text);
}

}  // namespace

// The bounds are checked before dividing: integer division rounds toward zero, so x = -1 would
// otherwise land in column 0, and a side of 0 would divide by zero. With n = 3 and side = 100, the
// point (33, 34) gives column 99 / 100 = 0 and row 102 / 100 = 1.
std::optional<quorvex::RayCell> CellUnder(int n, int side, int x, int y) {
  if (n <= 0 || side <= 0 || x < 0 || y < 0 || x >= side || y >= side) return std::nullopt;
  // In 64 bits: side * n can pass 2^31 for a huge window.
  return quorvex::RayCell{int(static_cast<long long>(y) * n / side),
                          int(static_cast<long long>(x) * n / side)};
}

ProjectionView::ProjectionView(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("ProjectionView"));
  setWindowTitle(QStringLiteral("Projection of the chords"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setMouseTracking(false);
  // Opens at 400 x 464, for which PictureRect gives a square of exactly 384.
  resize(2 * kMargin + 384, 3 * kMargin + 384 + kLegendHeight);
}

// The pin is left as it is, even if its cell does not exist in the new projection; paintEvent
// checks for that.
void ProjectionView::ShowProjection(quorvex::ChordProjection projection) {
  projection_ = std::move(projection);
  update();
}

void ProjectionView::SetPinned(std::optional<quorvex::RayCell> cell) {
  if (pinned_ == cell) return;
  pinned_ = cell;
  update();
}

// The inner QImage only borrows the pixels of projection_, so the copy is what keeps the result
// valid after the next ShowProjection.
QImage ProjectionView::Picture() const {
  const int side = projection_.Side();
  if (side <= 0) return {};
  return QImage(reinterpret_cast<const uchar*>(projection_.pixels.data()), side, side,
                qsizetype(side) * 4, QImage::Format_RGB32)
      .copy();
}

QRect ProjectionView::PictureRect() const {
  // The three margins lie above the picture, between it and the color bar, and below the legend. A
  // window too small for them gives an empty square, in which CellAt finds no cell.
  const int side = std::max(0, std::min(width() - 2 * kMargin, height() - 3 * kMargin - kLegendHeight));
  return {(width() - side) / 2, kMargin, side, side};
}

std::optional<quorvex::RayCell> ProjectionView::CellAt(QPoint at) const {
  const QRect r = PictureRect();
  return CellUnder(projection_.n, r.width(), at.x() - r.left(), at.y() - r.top());
}

void ProjectionView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int side = projection_.Side();
  const QRect r = PictureRect();
  if (side > 0 && !r.isEmpty()) {
    // Borrows the pixels without copying, which is enough here because the image is gone before
    // projection_ can change.
    const QImage picture(reinterpret_cast<const uchar*>(projection_.pixels.data()), side, side,
                         qsizetype(side) * 4, QImage::Format_RGB32);
    // Cells stay sharp squares at any size.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(r, picture);
    // A pin from a finer grid can lie outside the present one; it is then kept but not framed.
    if (pinned_ && pinned_->row < projection_.n && pinned_->column < projection_.n) {
      // The pinned cell's square, in the pin's color, 2 pixels wide inside its edges.
      const auto edge = [&](int k) { return int(static_cast<long long>(k) * r.width() / projection_.n); };
      // A QRect's corners are inclusive, hence the -1 on the far edges. With n = 3 and a width of
      // 100 the edges are 0, 33, 66 and 100, so the last column spans 66 to 99.
      const QRect cell(QPoint(r.left() + edge(pinned_->column), r.top() + edge(pinned_->row)),
                       QPoint(r.left() + edge(pinned_->column + 1) - 1, r.top() + edge(pinned_->row + 1) - 1));
      painter.setPen(QPen(QColor(kPinnedCellRgb), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      painter.setBrush(Qt::NoBrush);
      // The 2-pixel pen is centered on its path, so moving the path in by 1 keeps the stroke
      // within the cell.
      painter.drawRect(QRectF(cell).adjusted(1, 1, -1, -1));
    }
  }

  // The legend: the 256 colors from a chord of 0 (or the shortest) on the left to the
  // longest on the right, and the lengths in scene units under it.
  const QRect bar(kMargin, r.bottom() + 1 + kMargin, width() - 2 * kMargin, 16);
  for (int k = 0; k < bar.width(); ++k) {
    // Since k stays below the bar's width, the index stays below the table's size: at a width of
    // 384, the last k, 383, gives entry 255. A bar without width skips the loop and so the
    // division.
    const std::size_t entry = std::size_t(k) * quorvex::kViridis.size() / std::size_t(bar.width());
    painter.setPen(QColor::fromRgb(0xFF000000u | quorvex::kViridis[entry]));
    painter.drawLine(bar.left() + k, bar.top(), bar.left() + k, bar.bottom());
  }
  painter.setPen(palette().color(QPalette::WindowText));
  const int line = fontMetrics().lineSpacing();
  const QRect first(bar.left(), bar.bottom() + 4, bar.width(), line);
  const QRect second = first.translated(0, line);
  // Both branches with lengths test longest but also read shortest, so a projection must set the
  // two together.
  if (projection_.longest && projection_.range == quorvex::ProjectionRange::Chords) {
    painter.drawText(first, Qt::AlignLeft, Length(*projection_.shortest));
    painter.drawText(first, Qt::AlignHCenter, QStringLiteral("chord length"));
    painter.drawText(first, Qt::AlignRight, Length(*projection_.longest));
    painter.drawText(second, Qt::AlignHCenter, QStringLiteral("from the shortest chord; black: no chord"));
  } else if (projection_.longest) {
    painter.drawText(first, Qt::AlignLeft, QStringLiteral("0"));
    painter.drawText(first, Qt::AlignHCenter, QStringLiteral("chord length"));
    painter.drawText(first, Qt::AlignRight, Length(*projection_.longest));
    painter.drawText(second, Qt::AlignHCenter,
                     QStringLiteral("shortest %1; black: no chord").arg(Length(*projection_.shortest)));
  } else {
    painter.drawText(first, Qt::AlignHCenter, QStringLiteral("no ray has a chord"));
  }
}

bool ProjectionView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<const QHelpEvent*>(event);
    // The text comes from whoever receives the signal; off the cells, a tooltip still showing from
    // an earlier cell is hidden.
    if (const auto cell = CellAt(help->pos())) emit toolTipWanted(*cell, help->globalPos());
    else QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

void ProjectionView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    if (const auto cell = CellAt(event->position().toPoint())) emit cellClicked(*cell);
    // A left release is consumed even where there is no cell; other buttons go on to QWidget.
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

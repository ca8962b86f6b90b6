// ImageView: paints the bitmap 1:1 in logical pixels.
#include "app/image_view.h"

#include <QMouseEvent>
#include <QPainter>

ImageView::ImageView(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

QImage ImageView::Picture() const {
  const int w = bitmap_.Width();
  const int h = bitmap_.Height();
  if (w <= 0 || h <= 0) return {};
  // The const-data constructor wraps the buffer read-only instead of copying it.
  return QImage(reinterpret_cast<const uchar*>(bitmap_.Pixels()), w, h,
                qsizetype(w) * qsizetype(sizeof(std::uint32_t)), QImage::Format_RGB32);
}

void ImageView::paintEvent(QPaintEvent*) {
  // Wrapped afresh on every paint: a redraw that failed half-way may have resized the
  // bitmap, and a QImage kept from before would point at its old buffer.
  const QImage picture = Picture();
  if (picture.isNull()) return;
  QPainter painter(this);
  // On a scaled screen the frame is enlarged pixel by pixel, so it stays the picture
  // quorvex-render makes at this size; smoothing would blur the one-pixel lines.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRect(0, 0, picture.width(), picture.height()), picture);
}

void ImageView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    emit doubleClicked();
    return;
  }
  QWidget::mouseDoubleClickEvent(event);
}

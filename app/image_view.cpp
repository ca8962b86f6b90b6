// ImageView: paints the bitmap at its logical size, 1:1 in device pixels where its scale is
// the screen's, the pin over it, and turns mouse events into gestures.
#include "app/image_view.h"

#include <utility>

#include "products/shown_frame.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

ImageView::ImageView(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

QImage ImageOf(const quorvex::RasterCanvas& bitmap) {
  const int w = bitmap.Width();
  const int h = bitmap.Height();
  if (w <= 0 || h <= 0) return {};
  // The const-data constructor wraps the buffer read-only instead of copying it.
  return QImage(reinterpret_cast<const uchar*>(bitmap.Pixels()), w, h,
                qsizetype(w) * qsizetype(sizeof(std::uint32_t)), QImage::Format_RGB32);
}

QImage ImageView::Picture() const { return ImageOf(bitmap_); }

void ImageView::SetPin(std::optional<quorvex::RayPixels> pin, std::vector<quorvex::PixelSegment> voxels,
                       std::vector<quorvex::Pixel> rejected) {
  pin_ = pin;
  pinVoxels_ = pin ? std::move(voxels) : std::vector<quorvex::PixelSegment>();
  pinRejected_ = pin ? std::move(rejected) : std::vector<quorvex::Pixel>();
  update();
}

QPoint ImageView::InFrame(QPoint at) const {
  // The frame's pixel under the point: whole pixels of Z, counted down from the left.
  const auto down = [this](int v) { return v >= 0 ? v / zoom_ : -((-v + zoom_ - 1) / zoom_); };
  return {down(at.x()), down(at.y())};
}

int ImageView::DrawScale() const { return quorvex::DeviceScale(devicePixelRatioF(), width(), height()); }

void ImageView::paintEvent(QPaintEvent*) {
  // Wrapped afresh on every paint: a redraw that failed half-way may have resized the
  // bitmap, and a QImage kept from before would point at its old buffer.
  const QImage picture = Picture();
  if (picture.isNull()) return;
  QPainter painter(this);
  // The picture's size on screen: the bitmap was drawn K times as fine as the frame, which
  // is shown Z times as large.
  const QRect area(0, 0, picture.width() * zoom_ / scale_, picture.height() * zoom_ / scale_);
  const qreal ratio = devicePixelRatioF();
  if (scale_ > ratio * zoom_) {
    // Finer than the screen (a ratio of 1.5 drawn at 2): averaged down to the device
    // pixels, so that lines of one width come out alike rather than 1 or 2 pixels wide.
    QImage shown = picture.scaled((QSizeF(area.size()) * ratio).toSize(), Qt::IgnoreAspectRatio,
                                  Qt::SmoothTransformation);
    shown.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(0, 0), shown);
  } else {
    // As fine as the screen, one bitmap pixel to one device pixel; on a screen finer than
    // the bitmap (a picture drawn for another screen), enlarged pixel by pixel, so that it
    // stays the picture quorvex-render makes; smoothing would blur the one-pixel lines.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(area, picture);
  }
  if (!pin_ || pinInBitmap_) return;

  // The pin over the picture, through the centres of the pixels the frame drew from, so
  // that it covers the ray it highlights; in the frame's pixels, Z times as large.
  painter.setClipRect(area);
  painter.scale(zoom_, zoom_);
  auto centre = [](quorvex::Pixel p) { return QPointF(p.x + 0.5, p.y + 0.5); };
  auto line = [&](const std::optional<quorvex::Pixel>& a, const std::optional<quorvex::Pixel>& b,
                  int width) {
    if (!a || !b) return;
    painter.setPen(QPen(QColor(kPinRgb), width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(centre(*a), centre(*b));
  };
  // The voxels first, thin, so that the ray and its chord stay on top of their boxes.
  for (const quorvex::PixelSegment& e : pinVoxels_) line(e.a, e.b, quorvex::kPinVoxelWidth);
  line(pin_->focal, pin_->grid, quorvex::kRayWidth);
  line(pin_->entry, pin_->exit, quorvex::kChordWidth);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(QColor(kPinRgb), quorvex::kPinMarkWidth));
  painter.setBrush(Qt::NoBrush);
  const double radius = quorvex::kPinRingRadius;
  for (const auto& hit : {pin_->entry, pin_->exit}) {
    if (hit) painter.drawEllipse(centre(*hit), radius, radius);
  }
  // Crisp, so the crosses keep their own color to the pixel.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(QColor(kRejectedRgb), quorvex::kPinMarkWidth));
  const double arm = quorvex::kRejectedCrossArm;
  for (const quorvex::Pixel& p : pinRejected_) {
    const QPointF c = centre(p);
    painter.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
    painter.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
  }
}

bool ImageView::event(QEvent* event) {
  if (event->type() == QEvent::ScreenChangeInternal) emit screenScaleChanged();
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  if (event->type() == QEvent::DevicePixelRatioChange) emit screenScaleChanged();
#endif
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<const QHelpEvent*>(event);
    emit toolTipWanted(InFrame(help->pos()), help->globalPos());
    return true;
  }
  return QWidget::event(event);
}

void ImageView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  press_ = event->position().toPoint();
  shiftAtPress_ = event->modifiers().testFlag(Qt::ShiftModifier);
  dragging_ = false;
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
  if (!press_ || !(event->buttons() & Qt::LeftButton)) {
    QWidget::mouseMoveEvent(event);
    return;
  }
  const QPoint offset = event->position().toPoint() - *press_;
  if (!dragging_) {
    // Short of the drag distance a press is still a click that trembled.
    if (offset.manhattanLength() < QApplication::startDragDistance()) return;
    dragging_ = true;
    emit dragStarted(shiftAtPress_);
  }
  emit dragMoved(offset);
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !press_) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  const QPoint at = *press_;
  const bool click = !dragging_;
  press_.reset();
  dragging_ = false;
  if (click) emit clicked(InFrame(at));
}

void ImageView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // The double-click stands in for the second press: its release is no click.
    press_.reset();
    dragging_ = false;
    emit doubleClicked();
    return;
  }
  QWidget::mouseDoubleClickEvent(event);
}

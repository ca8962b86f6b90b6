// ImageView: the picture of the window, a bitmap shown at its natural size from the
// top-left corner, and the double-click that resets the rotation.
#pragma once

#include <QImage>
#include <QWidget>

#include "render/raster_canvas.h"

class ImageView : public QWidget {
  Q_OBJECT

 public:
  explicit ImageView(QWidget* parent = nullptr);

  // The bitmap the redraw sizes and draws into; it keeps its buffer between redraws.
  quorvex::RasterCanvas& Bitmap() { return bitmap_; }
  const quorvex::RasterCanvas& Bitmap() const { return bitmap_; }

  // The bitmap as a QImage that shares its pixels (no copy); null while the bitmap has
  // no pixels. Valid until the bitmap is next resized.
  QImage Picture() const;

  // Paints the bitmap on screen now, before returning.
  void Repaint() { repaint(); }

 signals:
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  quorvex::RasterCanvas bitmap_;
};

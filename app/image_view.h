// ImageView: the picture of the window, a bitmap shown at its natural size from the
// top-left corner, with the pinned ray and its voxels drawn over it; and the mouse on it, told as
// gestures: a double-click, a drag from a press point, a click, a resting pointer. On a
// screen of device pixel ratio r the bitmap is drawn K times as fine (DeviceScale): shown
// as it is when K = r, scaled down smoothly when K > r. Zoomed Z times (Ctrl+plus), the
// frame is that of a Z times smaller picture drawn Z times as large, so that its lines and
// labels come out Z times as thick and tall; the mouse is told in the frame's pixels.
#pragma once

#include <optional>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "products/picture_hints.h"
#include "render/raster_canvas.h"
#include "render/ray_pick.h"
#include "render/voxel_wire.h"

// A bitmap as a QImage over its own pixels, not a copy: valid while the bitmap is unchanged;
// a null image for an empty bitmap.
QImage ImageOf(const quorvex::RasterCanvas& bitmap);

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

  // The scale to draw the bitmap at for this screen and size (DeviceScale).
  int DrawScale() const;

  // The zoom Z, 1 at the start: the frame is the widget's size over Z, drawn at Z times
  // DrawScale, and every point the mouse signals is divided by Z.
  int Zoom() const { return zoom_; }
  void SetZoom(int zoom) { zoom_ = zoom; }
  // The frame's pixel under a point of the widget.
  QPoint InFrame(QPoint at) const;

  // Paints the bitmap on screen now, before returning; it was drawn at this scale, K times
  // the logical picture each way.
  void Repaint(int scale = 1) {
    scale_ = scale;
    repaint();
  }
  int Scale() const { return scale_; }

  // The pinned ray, drawn over the bitmap when painted (never into it): its line and
  // chord in kPinRgb, its crossings of the cube ringed, and under them the wire boxes
  // of its voxels when a voxel grid is chosen, and over them a cross in kRejectedRgb at
  // each candidate the intersection worked out whole and turned away. Nothing to unpin.
  void SetPin(std::optional<quorvex::RayPixels> pin, std::vector<quorvex::PixelSegment> voxels = {},
              std::vector<quorvex::Pixel> rejected = {});
  const std::optional<quorvex::RayPixels>& Pin() const { return pin_; }
  const std::vector<quorvex::PixelSegment>& PinVoxels() const { return pinVoxels_; }
  const std::vector<quorvex::Pixel>& PinRejected() const { return pinRejected_; }
  // While a step of the method is shown, the frame's drawing holds the pin and the step
  // (DrawPinnedRay, as quorvex-render --step draws them), and the pin is not painted over
  // it again.
  void SetPinInBitmap(bool on) {
    pinInBitmap_ = on;
    update();
  }
  bool PinInBitmap() const { return pinInBitmap_; }

 signals:
  void doubleClicked();
  // A left press has moved the platform's drag distance from where it went down: a drag
  // begins. shift tells whether Shift was held at the press.
  void dragStarted(bool shift);
  // Every later move of that drag: the pointer's offset from the press point, in logical
  // pixels.
  void dragMoved(QPoint offset);
  // A left press released without having become a drag, at the press point.
  void clicked(QPoint at);
  // The pointer rests at this point and asks for a tooltip, to be shown at global.
  void toolTipWanted(QPoint at, QPoint global);
  // The window moved to a screen of another device pixel ratio: DrawScale may differ.
  void screenScaleChanged();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  quorvex::RasterCanvas bitmap_;
  int scale_ = 1;  // the scale the bitmap was drawn at
  int zoom_ = 1;
  std::optional<quorvex::RayPixels> pin_;
  std::vector<quorvex::PixelSegment> pinVoxels_;  // empty without a pin
  std::vector<quorvex::Pixel> pinRejected_;        // empty without a pin
  bool pinInBitmap_ = false;
  std::optional<QPoint> press_;  // a left press that may still become a click or a drag
  bool shiftAtPress_ = false;
  bool dragging_ = false;
};

// The pinned ray's colors of products/picture_hints.h as Qt takes them, opaque.
inline constexpr QRgb kPinRgb = 0xFF000000u | quorvex::kPinColor;
inline constexpr QRgb kRejectedRgb = 0xFF000000u | quorvex::kRejectedColor;

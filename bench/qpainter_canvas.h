// QPainterCanvas: the Canvas drawn with QPainter on a QImage, the way a plain Qt program
// would draw the frame. It is the baseline the benchmarks measure RasterCanvas against.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>

#include "render/canvas.h"

namespace quorvex {

// Format_RGB32, no antialiasing. The operations follow the Canvas's rules as closely
// as QPainter allows:
// - LineTo draws with a flat-capped pen, which in Qt's raster engine leaves out one end
//   pixel of a thin line: the end pixel of a line drawn rightward or downward, the start
//   pixel of one drawn leftward or upward. Where a slanted line's path passes exactly
//   between two pixels, Qt may take the other one. Wide lines are QPainter's stroked
//   rectangles, not the widened Bresenham path of RasterCanvas, so their sides may
//   differ by a pixel.
// - Rectangle and Ellipse outline with a one-pixel pen and cover the box half-open:
//   QPainter's aliased outline adds one pixel on the right and at the bottom, so the
//   shape is drawn one pixel smaller.
// - An empty box draws nothing; negative sizes count as 0.
// Pen and brush are handed to the painter when a primitive needs them, and only when
// they changed since the last one.
//
// The painter is begun by SetSize and stays active until the next SetSize or Image():
// one begin/end per frame, as in a paint event.
class QPainterCanvas final : public Canvas {
 public:
  QPainterCanvas() = default;
  ~QPainterCanvas() override;
  QPainterCanvas(const QPainterCanvas&) = delete;
  QPainterCanvas& operator=(const QPainterCanvas&) = delete;

  void SetSize(int width, int height) override;
  void SetPenColor(TColor color) override;
  void SetPenWidth(int width) override;
  void SetBrushColor(TColor color) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  // DejaVu Sans at size pixels, centred on x, its baseline on y, in the pen.
  void Text(int x, int y, int size, std::string_view text) override;

  // Ends the frame's painting and gives the picture.
  const QImage& Image();

 private:
  void UsePen(int width);
  void UseBrush();

  QImage image_;
  QPainter painter_;
  TColor pen_ = clBlack;
  TColor brush_ = clWhite;
  int penWidth_ = 1;
  // What the painter holds, so that an unchanged pen or brush is not set again.
  bool painterPenValid_ = false;
  TColor painterPen_ = 0;
  int painterPenWidth_ = 0;
  bool painterBrushValid_ = false;
  TColor painterBrush_ = 0;
  int curX_ = 0;
  int curY_ = 0;
};

// The QColor of a TColor (0x00BBGGRR).
inline QColor ToQColor(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

}  // namespace quorvex

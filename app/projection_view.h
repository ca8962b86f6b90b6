// ProjectionView: the forward projection of the current frame in a window of its own:
// each ray's chord length as the color of its cell, scaled to the window without
// smoothing, the pinned ray's cell framed, above a legend of the colors in scene units
// (from 0 or from the shortest chord, as the projection's range says).
#pragma once

#include <optional>

#include <QImage>
#include <QWidget>

#include "products/chord_projection.h"
#include "products/picture_hints.h"
#include "render/ray_pick.h"

// The cell (row, column) of an n x n projection shown as a square of side pixels whose
// top-left corner is at the origin, under the point (x, y); nothing outside the square.
std::optional<quorvex::RayCell> CellUnder(int n, int side, int x, int y);

// The frame of the pinned ray's cell: the pin's color (products/picture_hints.h), opaque.
inline constexpr QRgb kPinnedCellRgb = 0xFF000000u | quorvex::kPinColor;

class ProjectionView : public QWidget {
  Q_OBJECT

 public:
  // A window of parent's, not modal.
  explicit ProjectionView(QWidget* parent);

  // Shows this projection (kept until the next) and repaints.
  void ShowProjection(quorvex::ChordProjection projection);
  const quorvex::ChordProjection& Projection() const { return projection_; }

  // The pinned ray's cell, framed in the picture; nothing to frame none.
  void SetPinned(std::optional<quorvex::RayCell> cell);
  const std::optional<quorvex::RayCell>& Pinned() const { return pinned_; }

  // The projection as an image (a copy), null before the first.
  QImage Picture() const;

  // Where the picture is drawn: the largest square above the legend.
  QRect PictureRect() const;
  // The cell under a point of the window, nothing where no cell is drawn.
  std::optional<quorvex::RayCell> CellAt(QPoint at) const;

 signals:
  // The pointer rests on a cell and asks for its tooltip, to be shown at global.
  void toolTipWanted(quorvex::RayCell cell, QPoint global);
  // A left click on a cell.
  void cellClicked(quorvex::RayCell cell);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  quorvex::ChordProjection projection_;
  std::optional<quorvex::RayCell> pinned_;
};

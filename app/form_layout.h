// FormLayout: the controls of the main window made at their designed places (a 416 x 671
// client area) and kept anchored as the window changes size: the image follows all four
// edges, the rows below it keep their distance from the bottom, the sliders also stretch
// with the width. Beside (for a wide, low screen such as a projector's), the same block
// of controls at its designed size stands in a column right of the picture, its top
// level with the picture's, and the picture takes the rest of the window.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

#include <QRect>
#include <QSize>

#include "app/window_args.h"
#include "render/sliders.h"

class QCheckBox;
class QLabel;
class QSlider;
class QWidget;

class FormLayout {
 public:
  static constexpr QSize kDesign{416, 671};
  static constexpr QRect kImage{8, 8, 400, 300};
  // The picture never gets smaller than this, each way, through the minimum size.
  static constexpr int kMinImageSide = 64;

  explicit FormLayout(QWidget* form) : form_(form) {}

  // A control of the form, named and at its designed place. A label always takes the size
  // of its text; a slider is made as its row of kSliders describes it, at position.
  QLabel* Label(const char* name, int top, int width, const char* text);
  QSlider* Slider(const quorvex::Slider& row, int position, int top, int height);
  QCheckBox* CheckBox(const char* name, int left, int width, const char* text);

  // One style for the sliders, made after them: children are deleted in the order they
  // were made, and a slider must not outlive its style.
  void ShareSliderStyle(std::span<QSlider* const> sliders);
  // Tab goes from each control to the next of the list.
  void ChainTabOrder(std::initializer_list<QWidget*> order);

  // Every control moved and sized for the form's present size, the image too.
  void Apply(QWidget* image) const;

  // The controls beside the picture rather than below it; not beside to begin with.
  void SetBeside(bool beside) { beside_ = beside; }
  bool Beside() const { return beside_; }

  // The smallest client area at which every control lies wholly inside the window and
  // the picture keeps kMinImageSide pixels.
  QSize MinimumClientSize() const;
  // The client area that gives the picture width x height pixels in the present
  // arrangement, before the minimum size.
  QSize ClientForPicture(int width, int height) const {
    return beside_ ? QSize(width + kColumnRight, height + 2 * kImage.top()) : ClientFor(width, height);
  }

  // The client area that gives the picture width x height pixels.
  static QSize ClientFor(int width, int height) {
    return {width + kDesign.width() - kImage.width(), height + kDesign.height() - kImage.height()};
  }

  // Where the window starts: centred on the screen's free area and never larger than it,
  // at the designed size or the one that gives the start's picture its size, and never
  // below minimum.
  QRect StartGeometry(const quorvex::WindowStart& start, QSize minimum, QRect available) const;

 private:
  struct Placement {
    QWidget* control;
    int left, top, width, height;  // as designed
  };
  void Place(QWidget* control, const char* name, int left, int top, int width, int height);

  // Beside: the column's offset from the designed places. The controls move up to the
  // picture's top, and right by the picture's width and the margin between the two.
  static constexpr int kColumnRaise = kImage.height();
  static constexpr int kColumnRight = kDesign.width() + kImage.left();  // client width - picture width
  QPoint ColumnOffset() const;

  QWidget* form_;
  bool beside_ = false;
  std::array<Placement, 2 * quorvex::kSliders.size() + 2> placements_{};  // all but the image
  std::size_t placed_ = 0;
};

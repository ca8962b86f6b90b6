// FormLayout: the designed places and their anchors.
#include "app/form_layout.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>

#include "app/slider_style.h"

// Makes the form's controls at fixed designed places and works out every later position from those
// places. The control makers pass through Place, which records each designed rectangle in
// placements_. Apply and MinimumClientSize read those records, so the controls must be made before
// either is called. Apply starts from the designed numbers and not from the present geometry, so
// repeated resizes add up no error. The beside_ flag selects the arrangement for the start size,
// the minimum and Apply alike.
void FormLayout::Place(QWidget* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(left, top, width, height);
  placements_.at(placed_++) = {control, left, top, width, height};
}

QLabel* FormLayout::Label(const char* name, int top, int width, const char* text) {
  auto* l = new QLabel(QString::fromLatin1(text), form_);
  l->setTextFormat(Qt::PlainText);
  Place(l, name, 8, top, width, 13);
  l->adjustSize();  // a label always takes the size of its text
  return l;
}

QSlider* FormLayout::Slider(const quorvex::Slider& row, int position, int top, int height) {
  auto* s = new QSlider(Qt::Horizontal, form_);
  Place(s, row.control, 104, top, 311, height);
  // The range comes before the value: a new QSlider spans 0 to 99 and would cut a position of 200
  // down to 99.
  s->setRange(row.min, row.max);
  s->setValue(position);  // before any connection: construction draws nothing
  s->setTickPosition(QSlider::TicksBelow);
  s->setTickInterval(row.tickInterval);
  s->setSingleStep(1);
  s->setPageStep(row.pageStep);
  s->setTracking(true);
  s->setAccessibleName(QString::fromLatin1(row.title));
  return s;
}

QCheckBox* FormLayout::CheckBox(const char* name, int left, int width, const char* text) {
  auto* c = new QCheckBox(QString::fromLatin1(text), form_);
  Place(c, name, left, 315, width, 17);
  c->setChecked(true);
  c->setAccessibleName(QString::fromLatin1(text));
  return c;
}

void FormLayout::ShareSliderStyle(std::span<QSlider* const> sliders) {
  auto* style = new ChannelPagingStyle(QStyleFactory::create(QApplication::style()->name()));
  // QWidget::setStyle takes no ownership, so the form is made the owner.
  style->setParent(form_);
  for (QSlider* s : sliders) s->setStyle(style);
}

void FormLayout::ChainTabOrder(std::initializer_list<QWidget*> order) {
  QWidget* const* w = order.begin();
  // Written as k + 1 < size because size() - 1 would wrap round on an empty list.
  for (std::size_t k = 0; k + 1 < order.size(); ++k) QWidget::setTabOrder(w[k], w[k + 1]);
}

QRect FormLayout::StartGeometry(const quorvex::WindowStart& start, QSize minimum, QRect available) const {
  const QSize design = start.sizeGiven ? ClientForPicture(start.settings.width, start.settings.height)
                       : beside_       ? ClientForPicture(kImage.width(), kImage.height())
                                       : kDesign;
  // The bound comes last, so the screen wins over the minimum. Below, a 100 x 50 picture asks for
  // 116 x 421, which a 343 x 435 minimum raises to 343 x 435.
  const QSize client = design.expandedTo(minimum).boundedTo(available.size());
  return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, client, available);
}

// In a form 1024 wide the offset is (608, -300): a slider designed at (104, 338) lands at (712,
// 38).
QPoint FormLayout::ColumnOffset() const {
  return {form_->width() - kDesign.width(), -kColumnRaise};
}

QSize FormLayout::MinimumClientSize() const {
  if (beside_) {
    // The column at its designed size beside a picture of kMinImageSide pixels: the
    // picture's height or the column's, whichever is higher.
    return ClientForPicture(kMinImageSide, kMinImageSide)
        .expandedTo({0, kDesign.height() - kColumnRaise});
  }
  // Wide enough for the controls that keep their width (the right edge of "Draw
  // intersections"), high enough for the strip of controls below a picture of
  // kMinImageSide pixels.
  int width = kImage.left() + kMinImageSide + (kDesign.width() - kImage.right() - 1);
  // The width starts at 8 + 64 + 8 = 80. Sliders don't count since they shrink with the form; a
  // check box at 221, 122 wide, raises it to 343.
  for (const Placement& p : placements_) {
    if (p.control && !qobject_cast<QSlider*>(p.control)) width = std::max(width, p.left + p.width);
  }
  return {width, kDesign.height() - kImage.height() + kMinImageSide};
}

void FormLayout::Apply(QWidget* image) const {
  if (beside_) {
    const QPoint column = ColumnOffset();
    image->setGeometry(kImage.left(), kImage.top(), std::max(0, form_->width() - kColumnRight),
                       std::max(0, form_->height() - 2 * kImage.top()));
    for (const Placement& p : placements_) {
      // Slots not filled by Place hold a null control.
      if (!p.control) continue;
      if (qobject_cast<QSlider*>(p.control)) {
        p.control->setGeometry(p.left + column.x(), p.top + column.y(), p.width, p.height);
      } else {
        // Only moved, so a label keeps the size of its text.
        p.control->move(p.left + column.x(), p.top + column.y());
      }
    }
    return;
  }
  // No size goes below zero.
  const int dx = form_->width() - kDesign.width();
  // Negative when the form is lower than designed, which moves the rows up.
  const int dy = form_->height() - kDesign.height();
  image->setGeometry(kImage.left(), kImage.top(), std::max(0, kImage.width() + dx),
                     std::max(0, kImage.height() + dy));
  for (const Placement& p : placements_) {
    if (!p.control) continue;
    if (qobject_cast<QSlider*>(p.control)) {
      // A form 616 wide gives dx = 200 and a slider 511 wide.
      p.control->setGeometry(p.left, p.top + dy, std::max(0, p.width + dx), p.height);
    } else {
      p.control->move(p.left, p.top + dy);
    }
  }
}

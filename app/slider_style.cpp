// ChannelPagingStyle. Several styles and platform themes make a left click in the
// channel jump the thumb to the cursor; here such a click pages, by the page step, as
// Page Up and Page Down do.
#include "app/slider_style.h"

#include <QStyleOptionSlider>
#include <QWidget>

ChannelPagingStyle::ChannelPagingStyle(QStyle* base) : QProxyStyle(base) {}

int ChannelPagingStyle::styleHint(StyleHint hint, const QStyleOption* option,
                                  const QWidget* widget, QStyleHintReturn* returnData) const {
  switch (hint) {
    case SH_Slider_AbsoluteSetButtons:
      return Qt::NoButton;
    case SH_Slider_PageSetButtons:
      return Qt::LeftButton;
    default:
      return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
}

int ChannelPagingStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                    const QWidget* widget) const {
  // Each style picks its own thumb length (Fusion's follows the slider's height); the
  // window's sliders keep the 20 pixels of the design under every style.
  if (metric == PM_SliderLength) return kSliderThumbLength;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

void ChannelPagingStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                            QPainter* painter, const QWidget* widget) const {
  const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_Slider || !slider || !widget) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  // Styles such as Fusion show the cue only after a focus change by the keyboard, which a
  // click on another slider does not undo: the old slider kept its cue while the keys
  // went to the new one. Here the cue is the real focus, however it came.
  QStyleOptionSlider cued = *slider;
  const QStyle::State cue = State_HasFocus | State_KeyboardFocusChange;
  cued.state = widget->hasFocus() ? (cued.state | cue) : (cued.state & ~cue);
  // One part at a time, in the base style's order (groove, tick marks, thumb): Fusion
  // colors the tick marks with the groove's outline, which it changes to the highlight
  // whenever its cached groove is drawn anew, so a slider without the focus could get
  // the cue's tick row after a cache miss. Drawn on their own, the marks take the color
  // the cue decides.
  const SubControls wanted = cued.subControls;
  for (const SubControls part : {SubControls(SC_SliderGroove), SubControls(SC_SliderTickmarks),
                                 wanted & ~SubControls(SC_SliderGroove | SC_SliderTickmarks)}) {
    cued.subControls = wanted & part;
    if (cued.subControls) QProxyStyle::drawComplexControl(control, &cued, painter, widget);
  }
}

// ChannelPagingStyle. Several styles and platform themes make a left click in the
// channel jump the thumb to the cursor; here such a click pages, by the page step, as
// Page Up and Page Down do.
#include "app/slider_style.h"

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

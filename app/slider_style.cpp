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

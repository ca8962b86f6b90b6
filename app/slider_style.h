// ChannelPagingStyle: a slider style under which a left click in the channel moves the
// thumb by one page, whatever the underlying style would do.
#pragma once

#include <QProxyStyle>

class ChannelPagingStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // Takes ownership of base; with none, the application's desktop style is used.
  explicit ChannelPagingStyle(QStyle* base = nullptr);

  int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
};

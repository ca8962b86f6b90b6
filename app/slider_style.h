// ChannelPagingStyle: the sliders' style. A left click in the channel moves the thumb by
// one page, whatever the underlying style would do, the thumb is 20 pixels long, and the
// focus cue is drawn on the slider that has the keyboard focus, and only there.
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
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
};

// The length of a slider's thumb along its channel, in logical pixels.
inline constexpr int kSliderThumbLength = 20;

// What the window's Qt tests share: the ten sliders read and set in the order of
// quorvex::kSliders, the window shown and started from a command line, the frames the
// render library draws to compare the picture with, and a slider's channel as its style
// lays it out. They run on the offscreen platform with a 1024 x 768 screen and drive the
// window through Qt's window-system path where it matters. Each test file registers its
// test class with QUORVEX_WINDOW_TEST; the main of window_test_main.cpp runs the classes
// linked into its program.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <QImage>
#include <QObject>
#include <QSlider>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include "app/tmform.h"
#include "app/window_args.h"
#include "render/frame.h"
#include "render/raster_canvas.h"
#include "render/scene.h"
#include "render/sliders.h"

// Registers a test class for the main of its program; true, so that it can initialise a
// variable at namespace scope.
bool RegisterWindowTest(const char* name, std::unique_ptr<QObject> (*make)());
#define QUORVEX_WINDOW_TEST(Class)                                 \
  [[maybe_unused]] static const bool kRegistered##Class =          \
      RegisterWindowTest(#Class, [] { return std::unique_ptr<QObject>(new Class); })

// F1's box, in every window of the program.
inline constexpr char kHelp[] =
    "Double-click to surface to reset rotation,\nPress Enter to reset slider position.";

inline QSlider* Slider(TMForm& form, const char* name) {
  auto* s = form.findChild<QSlider*>(QString::fromLatin1(name));
  if (!s) qFatal("no slider %s", name);
  return s;
}

// The ten positions, in the order of quorvex::kSliders:
// TBfaz TBfay TBfax TBfd TBmn TBmsz TBmd TBax TBay TBaz
using Positions = std::array<int, 10>;

inline Positions Read(TMForm& form) {
  Positions p{};
  for (std::size_t k = 0; k < quorvex::kSliders.size(); ++k) {
    p[k] = Slider(form, quorvex::kSliders[k].control)->value();
  }
  return p;
}

inline int& At(Positions& p, const char* name) {
  for (std::size_t k = 0; k < quorvex::kSliders.size(); ++k) {
    if (std::strcmp(quorvex::kSliders[k].control, name) == 0) return p[k];
  }
  qFatal("no slider %s", name);
}

inline QString Describe(const Positions& p) {
  QStringList parts;
  for (std::size_t k = 0; k < p.size(); ++k) {
    parts << QStringLiteral("%1=%2").arg(QLatin1String(quorvex::kSliders[k].control)).arg(p[k]);
  }
  return parts.join(QLatin1Char(' '));
}

inline quorvex::SliderPositions ToScene(const Positions& p) {
  quorvex::SliderPositions s;
  for (std::size_t k = 0; k < p.size(); ++k) s.*quorvex::kSliders[k].position = p[k];
  return s;
}

inline void SetAll(TMForm& form, const Positions& p) {
  for (std::size_t k = 0; k < p.size(); ++k) Slider(form, quorvex::kSliders[k].control)->setValue(p[k]);
}

// Generous: on a machine busy with other builds a window can take seconds to show.
inline bool Show(TMForm& form) {
  form.show();
  return QTest::qWaitForWindowActive(&form, 30000);
}

// The window as the program starts it with these arguments, owned by form.
inline TMForm* Started(const QStringList& args, std::unique_ptr<TMForm>& form) {
  std::vector<std::string> words;
  for (const QString& a : args) words.push_back(a.toStdString());
  const quorvex::WindowArgs parsed = quorvex::ParseWindowArgs(words);
  if (!std::holds_alternative<quorvex::WindowStart>(parsed)) qFatal("not a start");
  form = std::make_unique<TMForm>(nullptr, std::get<quorvex::WindowStart>(parsed));
  return form.get();
}

// The frame the render library draws for these positions at W x H.
inline quorvex::RasterCanvas ExpectedFrame(const quorvex::SliderPositions& s, int w, int h,
                                           quorvex::CheckBoxes boxes = {}) {
  quorvex::RasterCanvas canvas;
  quorvex::DrawFrame(canvas, w, h, quorvex::MakeScene(s), boxes);
  return canvas;
}

inline bool SamePixels(const QImage& image, const quorvex::RasterCanvas& canvas) {
  if (image.width() != canvas.Width() || image.height() != canvas.Height()) return false;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
    if (std::memcmp(row, canvas.Pixels() + std::size_t(y) * canvas.Width(),
                    std::size_t(canvas.Width()) * 4) != 0) {
      return false;
    }
  }
  return true;
}

inline int CountPixels(const QImage& image, QRgb color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == color;
  }
  return n;
}

// The groove of a slider, left and right of its thumb, as its style lays it out.
struct Channel {
  QPoint beforeThumb, afterThumb;
  QRect thumb;
};
inline Channel ChannelOf(QSlider* s) {
  QStyleOptionSlider opt;
  opt.initFrom(s);
  opt.orientation = s->orientation();
  opt.state |= QStyle::State_Horizontal;
  opt.minimum = s->minimum();
  opt.maximum = s->maximum();
  opt.sliderPosition = s->sliderPosition();
  opt.sliderValue = s->value();
  opt.singleStep = s->singleStep();
  opt.pageStep = s->pageStep();
  opt.tickPosition = s->tickPosition();
  opt.tickInterval = s->tickInterval();
  opt.upsideDown = s->invertedAppearance() != (opt.direction == Qt::RightToLeft);
  const QRect groove = s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, s);
  const QRect thumb = s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
  const int y = thumb.center().y();
  return {QPoint((groove.left() + thumb.left()) / 2, y), QPoint((thumb.right() + groove.right()) / 2, y),
          thumb};
}

// Look: the dark palette is the frame's original, the light one reads on white, and a
// light frame draws in it.
#include "render/look.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include "render/frame.h"
#include "render/recording_canvas_test.h"

namespace quorvex {
namespace {

// WCAG 2's relative luminance of an sRGB color and the contrast ratio of two.
double Luminance(TColor c) {
  const auto channel = [](unsigned v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) + 0.0722 * channel((c >> 16) & 0xFF);
}

double Contrast(TColor a, TColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Palette, DarkIsTheOriginalFrame) {
  const Palette& dark = PaletteOf(Theme::Dark);
  EXPECT_EQ(dark.background, clBlack);
  EXPECT_EQ(dark.edges, clWhite);
  EXPECT_EQ(dark.rays, clLime);
  EXPECT_EQ(dark.chords, clRed);
  EXPECT_EQ(dark.marker, clAqua);
}

TEST(Palette, EveryLightColorStandsOutFromWhite) {
  const Palette& light = PaletteOf(Theme::Light);
  EXPECT_EQ(light.background, clWhite);
  // 3:1 is WCAG's least contrast for graphics and large text; the labels are small text,
  // so they need 4.5:1, the dimmed ones too, and less than the ones in front.
  struct Role {
    const char* name;
    TColor color;
    double least;
  };
  const Role roles[] = {{"edges", light.edges, 3},  {"rays", light.rays, 3},       {"chords", light.chords, 3},
                        {"marker", light.marker, 3}, {"label", light.label, 4.5}, {"hidden", light.hiddenLabel, 4.5},
                        {"x", light.axisX, 4.5},     {"y", light.axisY, 4.5},      {"z", light.axisZ, 4.5},
                        {"grid", light.grid, 3}};
  for (const Role& r : roles) EXPECT_GE(Contrast(r.color, light.background), r.least) << r.name;
  EXPECT_LT(Contrast(light.hiddenLabel, clWhite), Contrast(light.label, clWhite));
  // The rays, the chords and the marker stay apart from each other and from the edges.
  const std::set<TColor> distinct = {light.edges, light.rays, light.chords, light.marker, light.grid};
  EXPECT_EQ(distinct.size(), 5u);
}

TEST(Palette, TheDarkLabelsAndGridReadOnBlack) {
  const Palette& dark = PaletteOf(Theme::Dark);
  for (const TColor c : {dark.label, dark.hiddenLabel, dark.axisX, dark.axisY, dark.axisZ, dark.grid}) {
    EXPECT_GE(Contrast(c, clBlack), 4.5) << std::hex << c;
  }
}

TEST(Theme, NamesReadBack) {
  for (const Theme t : {Theme::Dark, Theme::Light}) EXPECT_EQ(ThemeNamed(ThemeName(t)), t);
  EXPECT_EQ(ThemeName(Theme::Dark), "dark");
  EXPECT_EQ(ThemeName(Theme::Light), "light");
  for (const char* bad : {"", "Dark", "LIGHT", "white", "dark "}) EXPECT_FALSE(ThemeNamed(bad)) << bad;
}

TEST(DrawFrame, ALightFrameDrawsEachPartInItsLightColor) {
  SliderPositions s;
  s.camXDegrees = 20;
  s.camZDegrees = 30;
  RecordingCanvas canvas;
  DrawFrame(canvas, 400, 300, MakeScene(s), {}, Look{.labels = true, .theme = Theme::Light});
  const Palette& light = PaletteOf(Theme::Light);
  // Each call that draws, with the pen (and brush) in force when it is made.
  TColor pen = 0, brush = 0;
  int width = 0;
  std::multiset<std::string> seen;
  for (const std::string& call : canvas.calls) {
    std::istringstream in(call);
    std::string name;
    in >> name;
    if (name == "PenColor") in >> pen;
    if (name == "BrushColor") in >> brush;
    if (name == "PenWidth") in >> width;
    if (name == "Rectangle") {
      EXPECT_EQ(pen, light.background);
      EXPECT_EQ(brush, light.background);
    }
    if (name == "LineTo") {
      const bool known = (pen == light.edges && width == 1) || (pen == light.rays && width == kRayWidth) ||
                         (pen == light.chords && width == kChordWidth) ||
                         ((pen == light.axisX || pen == light.axisY || pen == light.axisZ) && width == 2);
      EXPECT_TRUE(known) << std::hex << pen << " " << std::dec << width;
      if (pen == light.edges) seen.insert("edge");
      if (pen == light.chords) seen.insert("chord");
    }
    if (name == "Ellipse") {
      EXPECT_EQ(pen, light.marker);
      EXPECT_EQ(brush, light.marker);
    }
    if (name == "Text") {
      // The background's is the halo under each label.
      EXPECT_TRUE(pen == light.label || pen == light.hiddenLabel || pen == light.axisX ||
                  pen == light.axisY || pen == light.axisZ || pen == light.background);
    }
  }
  EXPECT_EQ(seen.count("edge"), 12u);
  EXPECT_GT(seen.count("chord"), 0u);
}

}  // namespace
}  // namespace quorvex

// Look: how a frame is drawn beyond its scene: the labels, the device scale, the colour
// theme, with each theme's palette, and the grid of rays. None of it moves a point: the perspective is
// that of the logical picture whatever the scale.
#pragma once

#include <optional>
#include <string_view>

#include "render/canvas.h"

namespace quorvex {

enum class Theme { Dark, Light };

// The device scale's range: a frame drawn at K is K times as fine, K = 1 the logical picture.
inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 8;

struct Look {
  bool labels = false;  // the face names and the axis triad (DrawLabels)
  int scale = 1;        // K, kMinScale .. kMaxScale
  Theme theme = Theme::Dark;
  bool grid = false;  // the grid of rays: its outline and its points (DrawRayGrid)
};

// The colours of a theme. The dark one is the frame's original: black, a white cube,
// lime rays, red chords and an aqua focal marker.
struct Palette {
  TColor background, edges, rays, chords, marker;
  TColor label;        // the name of a face turned towards the viewer
  TColor hiddenLabel;  // the name of a face turned away, dimmed
  TColor axisX, axisY, axisZ;  // the triad's axes and their letters
  TColor grid;                 // the grid of rays, its outline and points
};

const Palette& PaletteOf(Theme theme);

// "dark" and "light", the words of --theme.
std::string_view ThemeName(Theme theme);
std::optional<Theme> ThemeNamed(std::string_view name);

}  // namespace quorvex

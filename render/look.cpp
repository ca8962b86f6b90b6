// The two themes' palettes and names.
#include "render/look.h"

namespace quorvex {

namespace {

// On black, the original colours; the labels white and grey, the axes in light red,
// green and blue, the grid of rays amber (#FFC800).
constexpr Palette kDark = {clBlack,  clWhite,  clLime,   clRed,    clAqua,  0xFFFFFF,
                           0x808080, 0x6060FF, 0x60FF60, 0xFF9060, 0x00C8FF};
// On white, each colour dark enough to stand out from it by at least 3:1 in contrast
// (the checks of look_test.cpp): near-black edges and labels, a deep green for the rays,
// a strong red for the chords, a blue marker, grey hidden labels, a brown grid of rays
// (#A05A00).
constexpr Palette kLight = {clWhite,  0x202020, 0x1E8A1E, 0x1C1CD0, 0xB26B00, 0x202020,
                            0x767676, 0x0000C0, 0x007000, 0xC04000, 0x005AA0};

}  // namespace

const Palette& PaletteOf(Theme theme) { return theme == Theme::Light ? kLight : kDark; }

std::string_view ThemeName(Theme theme) { return theme == Theme::Light ? "light" : "dark"; }

std::optional<Theme> ThemeNamed(std::string_view name) {
  if (name == "dark") return Theme::Dark;
  if (name == "light") return Theme::Light;
  return std::nullopt;
}

}  // namespace quorvex

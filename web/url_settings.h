// The page's settings in its URL: quorvex-render's setting options without their dashes
// as query parameters (?focal-z=30&grid-res=9, size=WxH, no-rays, no-chords, labels,
// theme=light, show-grid) and the window's voxel grid (voxels=N), read through the
// command line's parser with a one-line notice for each parameter that cannot be used,
// and written back with only what differs from the start. Plain C++.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "render/sliders.h"

namespace quorvex {

// The most parameters left out that the page names, each on a line of its own; past
// them one more line counts the rest, so that a query of thousands of mistakes does not
// bury the picture under their notices.
inline constexpr std::size_t kShownNotices = 5;

// The most pixels of a frame the page draws, device pixels (K W x K H), 8 M: a 3840 x
// 2160 frame fits. In headless Chromium on a 2-core machine (the README's figures) the
// first frame of 2896 x 2896 took about 0.6 s, of 4096 x 4096 1.5 s and of 8192 x 8192
// 7 s, with no sign of work.
inline constexpr long long kMaxPagePixels = 8LL << 20;

// What the page starts with: the settings, the voxel grid (0 for none), whether the URL
// fixed the frame's size (else the picture fits the page, the settings' size a
// placeholder until it is laid out) and one line for each parameter left out, in the
// query's order: the first kShownNotices of them, then "and N more parameters left out"
// when there are more.
struct PageStart {
  FrameSettings settings;
  int voxels = 0;
  bool fixedSize = false;
  std::vector<std::string> notices;
};

// Reads a query (what follows '?', without it): parameters separated by '&', each
// "name=value" or a bare name, percent-encoded ('+' a space). Each is applied in order,
// so a repeated one takes its last good value; one that is unknown, out of range, not
// a number, or a flag given a value is left out, its setting keeping the last good value
// given, before or after it, else the default, with a notice that names that value:
// "focal-z=500: focal-z must be an integer from -180 to 180; the default 0 is kept", or
// "...; 30 is kept" after focal-z=30. A size of at least 1x1 and at most kMaxPagePixels
// pixels fixes the frame; without one the picture fits the page, which a size left out
// keeps ("the default, the page's width at 4:3, is kept"). Empty parameters (a trailing
// '&') are no mistake.
PageStart ReadUrlQuery(std::string_view query);

// The query of these settings, without '?': each slider that differs from its start in
// the order of kSliders, then no-rays, no-chords, labels, theme and show-grid where they
// differ from the start, size when the frame is fixed, and voxels when a grid is chosen; "" for the
// start itself. ReadUrlQuery reads it back.
std::string UrlQuery(const FrameSettings& settings, int voxels, bool fixedSize);

// Three of the parameters by name: the window's voxel grid, which is no option of
// quorvex-render's, the theme, which the page sets from a check box, and the grid of rays.
inline constexpr std::string_view kVoxelsParameter = "voxels";
inline constexpr std::string_view kThemeParameter = "theme";
inline constexpr std::string_view kShowGridParameter = "show-grid";

}  // namespace quorvex

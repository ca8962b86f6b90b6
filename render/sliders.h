// The ten sliders in one table: each one's control, range, start, page step, command-line
// option and caption, the scene value it feeds, and what Enter, a double-click and a drag
// on the picture do with it; beside them the check boxes and the picture's size, which with
// the positions choose a frame. The window builds its sliders from it, quorvex-render its
// options and --help, the redraw its scene values and captions, the window and the page
// their resets and drags, and the sweep, the fuzzers and the benchmarks walk it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "render/look.h"
#include "render/ray_cell.h"

namespace quorvex {

struct SliderPositions;
constexpr int StartPosition(int SliderPositions::*position);

// The ten slider positions, named for the value each holds; the angles are whole degrees,
// where the scene's are radians. A default-made one holds the start positions of the table
// below. (The window's sliders keep their own names, TBfaz and so on: kSliders' control.)
struct SliderPositions {
  int focalZDegrees = StartPosition(&SliderPositions::focalZDegrees);
  int focalYDegrees = StartPosition(&SliderPositions::focalYDegrees);
  int focalXDegrees = StartPosition(&SliderPositions::focalXDegrees);
  int focalDist = StartPosition(&SliderPositions::focalDist);
  int gridRes = StartPosition(&SliderPositions::gridRes);
  int gridSize = StartPosition(&SliderPositions::gridSize);
  int gridDist = StartPosition(&SliderPositions::gridDist);
  int camXDegrees = StartPosition(&SliderPositions::camXDegrees);
  int camYDegrees = StartPosition(&SliderPositions::camYDegrees);
  int camZDegrees = StartPosition(&SliderPositions::camZDegrees);
};

// The two check boxes: "Draw rays" and "Draw intersections".
struct CheckBoxes {
  bool CBray = true;
  bool CBrisc = true;
};

// The largest picture side any front end draws.
inline constexpr int kMaxImageSide = 16384;

// The most pixels a window draws however large it is made: 64 M pixels, a bitmap of
// 256 MiB (16384 x 16384 would take 1 GiB and a redraw of many seconds).
inline constexpr long long kMaxWindowPixels = 64LL << 20;

// The logical picture a window of client area width x height draws at device scale K:
// each device side (K times the logical one) at most kMaxImageSide, then, above
// kMaxWindowPixels device pixels, both sides scaled down by the same factor (rounded
// down) until they fit. Negative sides count as 0.
struct PictureSize {
  int width, height;
  friend bool operator==(PictureSize, PictureSize) = default;
};
inline PictureSize CappedPictureSize(int width, int height, int K = 1) {
  const long long side = kMaxImageSide / K, pixels = kMaxWindowPixels / (K * K);
  long long w = std::clamp<long long>(width, 0, side), h = std::clamp<long long>(height, 0, side);
  if (w * h > pixels) {
    const double scale = std::sqrt(double(pixels) / double(w * h));
    w = static_cast<long long>(double(w) * scale);
    h = static_cast<long long>(double(h) * scale);
    while (w * h > pixels) --(w > h ? w : h);  // the square root's last rounding
  }
  return {int(w), int(h)};
}

// Everything that chooses a frame: the ten positions, the check boxes, the picture's
// logical size, its look (labels, device scale, theme) and a ray pinned in its picture.
// The defaults are the window's start.
struct FrameSettings {
  SliderPositions sliders;
  CheckBoxes boxes;
  int width = 400;
  int height = 300;
  Look look;
  std::optional<PinnedRay> pin;
};

// The values one redraw works with, derived from the positions: angles in radians, all
// stored as floats.
struct SceneParams {
  float FocalZ, FocalY, FocalX;
  float FocalDist;
  int GridRes;
  float GridSize, GridDist;
  float CamX, CamY, CamZ;
  float GridCenter;  // (GridRes - 1) * 0.5, the fractional index of the grid's centre
  float GridResF;    // GridRes as a float
};

// How a position becomes its scene value, and what its caption shows of that value.
enum class SliderUnit {
  Degrees,      // DegToRad into radians; the caption shows RadToDeg of them, whole
  SceneUnits,   // the position as a float; the caption shows it whole
  RaysPerSide,  // GridRes with GridResF and GridCenter; the caption shows "n" "x" "n"
};

// Which way a drag on the picture turns a slider: not at all, or as the pointer moves
// across (right turns it up) or down (down turns it down). The window's own rule.
enum class DragAxis { None, Across, Down };

struct Slider {
  const char* control;  // the slider's name in the window, "TBfaz"
  int SliderPositions::*position;
  int min, max, start;
  int pageStep;      // one step of Page Up or Page Down, or of a click in the channel
  int tickInterval;  // positions between two tick marks
  const char* title; // what the slider sets, for screen readers: "Focal Z angle"
  const char* option;   // quorvex-render's option, "--focal-z"
  const char* metavar;  // its value in --help, "DEG"
  const char* help;     // its line in --help, "focal point's Z angle"
  SliderUnit unit;
  float SceneParams::*value;  // the scene value it feeds
  const char* label;          // the label of its caption, "LblFz"
  const char* captionHead;    // the caption is head + value + tail: "Foc. Z (" "30" " deg):"
  const char* captionTail;
  bool enterResets;      // Enter on the slider sets it back to 0
  int doubleClickTurn;   // 1st, 2nd, ... of the sliders a double-click on the picture sets
                         // back to 0, one after another; 0 for a slider it leaves alone
  DragAxis drag;         // how a drag on the picture turns it
  bool dragWithShift;    // in a drag with Shift held (the focal point's) or without (the camera's)
};

// In the order of the captions, of the fields of SliderPositions and of the options in
// --help; the window places them in its own order.
inline constexpr std::array<Slider, 10> kSliders = {{
    {"TBfaz", &SliderPositions::focalZDegrees, -180, 180, 0, 2, 4, "Focal Z angle", "--focal-z", "DEG",
     "focal point's Z angle", SliderUnit::Degrees, &SceneParams::FocalZ, "LblFz", "Foc. Z (",
     " deg):", true, 4, DragAxis::Across, true},
    {"TBfay", &SliderPositions::focalYDegrees, -180, 180, 0, 2, 4, "Focal Y angle", "--focal-y", "DEG",
     "focal point's Y angle", SliderUnit::Degrees, &SceneParams::FocalY, "LblFy", "Foc. Y (",
     " deg):", true, 5, DragAxis::Down, true},
    {"TBfax", &SliderPositions::focalXDegrees, -180, 180, 0, 2, 4, "Focal X angle", "--focal-x", "DEG",
     "focal point's X angle", SliderUnit::Degrees, &SceneParams::FocalX, "LblFx", "Foc. X (",
     " deg):", true, 6, DragAxis::None, false},
    {"TBfd", &SliderPositions::focalDist, 0, 1000, 200, 2, 10, "Focal distance", "--focal-dist", "N",
     "focal distance", SliderUnit::SceneUnits, &SceneParams::FocalDist, "LblFdst",
     "Foc. dist. (", "):", false, 0, DragAxis::None, false},
    {"TBmn", &SliderPositions::gridRes, 1, 64, 5, 2, 1, "Grid resolution", "--grid-res", "N",
     "rays along each side of the grid", SliderUnit::RaysPerSide, &SceneParams::GridResF,
     "LblGres", "Grid res. (", "):", false, 0, DragAxis::None, false},
    {"TBmsz", &SliderPositions::gridSize, 0, 1000, 200, 2, 10, "Grid size", "--grid-size", "N",
     "grid size", SliderUnit::SceneUnits, &SceneParams::GridSize, "LblGsize", "Grid size (",
     "):", false, 0, DragAxis::None, false},
    {"TBmd", &SliderPositions::gridDist, 0, 1000, 200, 2, 10, "Grid distance", "--grid-dist", "N",
     "grid distance", SliderUnit::SceneUnits, &SceneParams::GridDist, "LblGdst", "Grid dist. (",
     "):", false, 0, DragAxis::None, false},
    {"TBax", &SliderPositions::camXDegrees, -180, 180, 0, 2, 4, "Camera X angle", "--cam-x", "DEG",
     "camera X angle", SliderUnit::Degrees, &SceneParams::CamX, "LblCax", "Cam. X (", "):",
     true, 1, DragAxis::Down, false},
    {"TBay", &SliderPositions::camYDegrees, -180, 180, 0, 2, 4, "Camera Y angle", "--cam-y", "DEG",
     "camera Y angle", SliderUnit::Degrees, &SceneParams::CamY, "LblCay", "Cam. Y (", "):",
     true, 2, DragAxis::None, false},
    {"TBaz", &SliderPositions::camZDegrees, -180, 180, 0, 2, 4, "Camera Z angle", "--cam-z", "DEG",
     "camera Z angle", SliderUnit::Degrees, &SceneParams::CamZ, "LblCaz", "Cam. Z (", "):",
     true, 3, DragAxis::Across, false},
}};

// The start of the slider whose position this is. Used by SliderPositions' defaults; a
// made-up field has none, and the check below makes sure every field has its row.
constexpr int StartPosition(int SliderPositions::*position) {
  for (const Slider& s : kSliders) {
    if (s.position == position) return s.start;
  }
  return 0;
}

// Ten rows with ten different fields of a struct of ten ints: every field has its row.
constexpr bool EachRowHasItsOwnField() {
  for (std::size_t k = 0; k < kSliders.size(); ++k) {
    for (std::size_t m = 0; m < k; ++m) {
      if (kSliders[k].position == kSliders[m].position) return false;
    }
  }
  return true;
}
static_assert(EachRowHasItsOwnField() && sizeof(SliderPositions) == kSliders.size() * sizeof(int));

// How many sliders a double-click on the picture sets back to 0.
inline constexpr std::size_t kDoubleClickResets = [] {
  std::size_t n = 0;
  for (const Slider& s : kSliders) n += s.doubleClickTurn != 0;
  return n;
}();

// The rows a double-click sets back to 0, as indices into kSliders in their turn.
constexpr std::array<std::size_t, kDoubleClickResets> DoubleClickResetOrder() {
  std::array<std::size_t, kDoubleClickResets> order{};
  for (std::size_t k = 0; k < kSliders.size(); ++k) {
    const int turn = kSliders[k].doubleClickTurn;
    if (turn > 0 && std::size_t(turn) <= order.size()) order[std::size_t(turn) - 1] = k;
  }
  return order;
}

// The two rows a drag turns, as indices into kSliders: the one that follows the pointer
// across, then the one that follows it down; with Shift held or without.
struct DraggedSliders {
  std::size_t across, down;
};
constexpr DraggedSliders DraggedBy(bool shift) {
  DraggedSliders d{kSliders.size(), kSliders.size()};
  for (std::size_t k = 0; k < kSliders.size(); ++k) {
    if (kSliders[k].dragWithShift != shift) continue;
    if (kSliders[k].drag == DragAxis::Across) d.across = k;
    if (kSliders[k].drag == DragAxis::Down) d.down = k;
  }
  return d;
}

// The resets and the drags are whole: the turns run 1, 2, ... without a gap or a repeat,
// and each drag turns one angle slider across and another one down.
constexpr bool ResetsAndDragsAreWhole() {
  for (std::size_t turn = 1; turn <= kDoubleClickResets; ++turn) {
    int rows = 0;
    for (const Slider& s : kSliders) rows += std::size_t(s.doubleClickTurn) == turn;
    if (rows != 1) return false;
  }
  for (const bool shift : {false, true}) {
    int across = 0, down = 0;
    for (const Slider& s : kSliders) {
      if (s.drag == DragAxis::None || s.dragWithShift != shift) continue;
      if (s.unit != SliderUnit::Degrees) return false;
      (s.drag == DragAxis::Across ? across : down) += 1;
    }
    if (across != 1 || down != 1) return false;
  }
  return true;
}
static_assert(ResetsAndDragsAreWhole());

}  // namespace quorvex

// PageState: everything the web page shows, kept on the C++ side so that its script only
// passes events in and pixels and text out. The frame is drawn through the window's
// ShownFrame (products/ underneath), the drag turns by DragTurn, the texts are the
// window's (RayText, ExplainMethod), the downloads the products' encoders. Plain C++: the
// page's exported calls (page_api.cpp) wrap one of these.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <optional>
#include <string>
#include <vector>

#include "products/drag_turn.h"
#include "products/shown_frame.h"
#include "products/chord_projection.h"
#include "render/raster_canvas.h"
#include "render/ray_pick.h"
#include "web/url_settings.h"

namespace quorvex {

class PageState {
 public:
  explicit PageState(const PageStart& start);

  const FrameSettings& settings() const { return settings_; }
  int voxels() const { return frame_.voxelGrid(); }

  // A slider of kSliders by its index, clamped to its range; a check box (0 rays,
  // 1 chords); the look. Each returns whether anything changed; none draws.
  bool SetSlider(int index, int position);
  bool SetBox(int index, bool on);
  bool SetLabels(bool on);
  bool SetTheme(Theme theme);
  void SetVoxels(int n) { frame_.SetVoxelGrid(n); }
  // Enter on an angle slider (one of SliderUnit::Degrees): back to 0.
  bool ResetSlider(int index);
  // A double-click on the picture: all six angles back to 0.
  bool ResetAngles();

  // A drag begins (with Shift: the focal point's angles, else the camera's), and the
  // pointer is dx, dy logical pixels from its press: the two angles set as DragTurn says.
  void DragStart(bool shift);
  bool DragTo(int dx, int dy);

  // Draws the frame (with the projection while it is shown) and makes its RGBA bytes.
  void Draw();
  // The picture as ImageData wants it: width x height pixels of R, G, B, A bytes.
  const std::vector<std::uint8_t>& Rgba() const { return rgba_; }
  // The ten captions of the frame, "Foc. Z (0 deg):"..., in the order of kSliders.
  const std::array<std::string, kSliders.size()>& Captions() const { return captions_; }

  // The ray at a pixel of the picture (PickRay), and its texts.
  std::optional<RayCell> RayAt(int x, int y) const { return frame_.RayAt({x, y}); }
  std::string RayText(RayCell cell) { return frame_.RayText(cell); }
  std::string MethodText(RayCell cell) { return frame_.MethodText(cell); }

  // The pin: a ray of the grid, followed through every change while the grid has it.
  void Pin(std::optional<RayCell> cell) { pinned_ = cell; }
  std::optional<RayCell> Pinned();
  // What the page draws over the picture for the pin, as JSON: {"ray": [x1, y1, x2, y2]
  // or null, "chord": the same, "voxels": [[x1, y1, x2, y2], ...], "rejected": [[x, y],
  // ...]}, in the picture's pixels; "null" without a pin.
  std::string PinJson();

  // The projection view: shown or not, and its picture (Side() x Side() RGBA bytes) and
  // legend once drawn.
  void ShowProjection(bool on) { projectionShown_ = on; }
  const ChordProjection& Projection() const { return projection_; }
  const std::vector<std::uint8_t>& ProjectionRgba() const { return projectionRgba_; }
  // The legend's three lines, joined by "\n": "0", the longest chord, and "shortest X;
  // black: no chord"; or the one line "no ray has a chord".
  std::string ProjectionLegend() const;

  // The downloads: the SVG document and the CSV of --hits of the frame as it is shown.
  std::string Svg();
  std::string HitsCsv();

 private:
  FrameSettings settings_;
  ShownFrame frame_;
  RasterCanvas bitmap_;
  std::vector<std::uint8_t> rgba_;
  std::array<std::string, kSliders.size()> captions_;
  std::optional<RayCell> pinned_;
  bool projectionShown_ = false;
  ChordProjection projection_;
  std::vector<std::uint8_t> projectionRgba_;
  int SliderPositions::*dragged_[2] = {nullptr, nullptr};
  TurnAngles atPress_;
};

// 0xFFRRGGBB words (the raster canvas's) as R, G, B, A bytes, into out.
void RgbaOf(std::span<const std::uint32_t> pixels, std::vector<std::uint8_t>& out);

}  // namespace quorvex

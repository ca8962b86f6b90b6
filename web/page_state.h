// PageState: everything the web page shows, kept on the C++ side so that its script only
// passes events in and pixels and text out. The frame is drawn through the window's
// ShownFrame (products/ underneath), the drag turns by DragTurn, the texts are the
// window's (RayText, ExplainMethod, ExplainSlabs), the method's walk and the pin drawn
// into a picture quorvex-render's (WalkMethod, DrawPinnedRay), the downloads the
// products' encoders. Plain C++: the page's exported calls (page_api.cpp) wrap one of these.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "products/chord_projection.h"
#include "products/drag_turn.h"
#include "products/method_walk.h"
#include "products/shown_frame.h"
#include "render/raster_canvas.h"
#include "render/ray_pick.h"
#include "web/url_settings.h"

namespace quorvex {

class PageState {
 public:
  explicit PageState(const PageStart& start);

  const FrameSettings& settings() const { return settings_; }
  int voxels() const { return frame_.voxelGrid(); }

  // The frame's size. Fixed by the URL, it stays as given and is drawn at 1, one frame
  // pixel to one device pixel. Otherwise it follows the picture as the page lays it out:
  // width x height CSS pixels (at least 1 x 1) are the logical size, drawn at the window's
  // DeviceScale for this device pixel ratio, so that the canvas is quorvex-render --size
  // WxH --scale K. Where K W x K H would pass kMaxPagePixels, K is lowered, and at 1 the
  // logical size too, keeping its aspect. Whether the frame changed (none draws).
  bool Fit(int width, int height, double ratio);
  bool fixedSize() const { return fixedSize_; }
  // K: the picture is K times the logical size in each direction.
  int scale() const { return scale_; }
  // The URL's query of the settings now (UrlQuery), the size only when fixed.
  std::string Query() const;

  // A setting by its name in the page's URL and in SettingsJson, its value as text: a
  // slider's position ("focal-z", "-30") and the theme ("dark" or "light") read as the URL
  // reads them (ApplySetting), "rays", "chords" and "labels" as "true" or "false", and
  // "voxels" as "0" for none or a side the URL takes. Whether anything changed: nothing
  // does for a value the URL would refuse, for another name, or for the size, which the
  // page keeps from its start. None draws.
  bool Set(std::string_view name, std::string_view value);
  // Page Up (pages 1) or Page Down (-1) on a slider: moved by its page step, clamped to
  // its range.
  bool StepSlider(std::string_view name, int pages);
  // Enter on a slider: back to 0 where its row of kSliders says so (enterResets).
  bool ResetSlider(std::string_view name);
  // A double-click on the picture: the sliders of DoubleClickResetOrder back to 0, in turn.
  bool ResetAngles();

  // A drag begins (with Shift or without), and the pointer is dx, dy logical pixels from
  // its press: the two sliders of DraggedBy(shift) set as DragTurn says.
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
  // The ray a finger's tap at pixel (x, y) means: the one RayAt finds there, else the
  // one PickRay finds nearest from the points of a grid kPickRadius + 1 pixels apart
  // within radius pixels of (x, y), tried nearest first, so that every pixel within the
  // radius is tried within kPickRadius (the ray found lies within about radius + 3
  // pixels). None when there is none that near.
  std::optional<RayCell> RayNear(int x, int y, int radius) const;
  std::string RayText(RayCell cell) { return frame_.RayText(cell); }
  std::string MethodText(RayCell cell) { return frame_.MethodText(cell); }
  std::string SlabText(RayCell cell) { return frame_.SlabText(cell); }
  // The pinned ray's panel: its three texts line by line, each line marked a sentence or
  // not (TextLinesJson), and where the method's walk stands (WalkJson of the pin's walk):
  // {"ray":[...],"method":[...],"slabs":[...],"walk":{...}}. The walk is that of the
  // pinned ray, all 0 for another cell.
  std::string PanelJson(RayCell cell);

  // The pin: a ray of the grid, followed through every change while the grid has it.
  // Another ray pinned, or none, starts the method's walk again at step 0.
  void Pin(std::optional<RayCell> cell);
  std::optional<RayCell> Pinned();

  // The method's walk over the pinned ray (products/method_walk.h), as a lecture steps
  // through it: step 0 marks none, 1 to WalkSteps() mark the method's steps in turn. The
  // picture then holds the pin with its step, as quorvex-render --pin ROW,COLUMN --step K
  // draws it (DrawPinnedRay), instead of the page's pin drawn over it. Next (by 1) and
  // Previous (by -1) stop at both ends; whether the step changed (none draws). The step
  // goes back to 0 when the pin is lost, and stays within the walk of the ray pinned.
  int walkStep() const { return walkStep_; }
  int WalkSteps();
  bool StepWalk(int by);

  // Whether the downloads hold the pin, with its voxels and step: the PNG and the SVG
  // then are quorvex-render's with --pin ROW,COLUMN (--voxels N, --step K), as the
  // window's "Pinned ray in saves" makes them. Off at the start.
  void SetPinInDownloads(bool on) { pinInDownloads_ = on; }
  // The pin the downloads hold: none while the box is off or no ray is pinned.
  std::optional<PinnedRay> DownloadPin();
  // What the page draws over the picture for the pin, as JSON: {"ray": [x1, y1, x2, y2]
  // or null, "chord": the same, "voxels": [[x1, y1, x2, y2], ...], "rejected": [[x, y],
  // ...]}, in the picture's pixels; "null" without a pin.
  std::string PinJson();

  // The projection view: shown or not, and its picture (Side() x Side() RGBA bytes) and
  // legend once drawn.
  void ShowProjection(bool on) { projectionShown_ = on; }
  // The span of its colours by the words of --projection-range, "full" or "chords" (the
  // window's "Color range"); whether it changed. Another word changes nothing.
  bool SetProjectionRange(std::string_view name);
  ProjectionRange projectionRange() const { return frame_.projectionRange(); }
  // How many device pixels wide the page shows the projection at most: the pinned
  // cell's frame is drawn 2 of them wide, as the window draws it on its screen.
  void SetProjectionScreenSide(int devicePixels) { projectionScreenSide_ = devicePixels; }
  const ChordProjection& Projection() const { return projection_; }
  const std::vector<std::uint8_t>& ProjectionRgba() const { return projectionRgba_; }
  // The ray whose cell holds pixel (x, y) of the projection's picture; none outside it.
  std::optional<RayCell> ProjectionCellAt(int x, int y) const;
  // The legend's three lines, joined by "\n": "0", the longest chord, and "shortest X;
  // black: no chord"; with the range "chords" the shortest chord, the longest, and "from
  // the shortest chord; black: no chord"; or the one line "no ray has a chord".
  std::string ProjectionLegend() const;

  // The downloads: the SVG document and the CSV of --hits of the frame as it is shown,
  // the SVG that of its logical size (quorvex-render --svg without --scale), with the
  // DownloadPin.
  std::string Svg();
  std::string HitsCsv();
  // The PNG's pixels, as Rgba() gives the picture's, where they are not the picture's own:
  // the frame as shown drawn again at its scale with the DownloadPin (quorvex-render
  // --size WxH --scale K --pin ... --output), or without a pin where the picture holds a
  // step of the walk that the downloads leave out. Empty where the picture's pixels are
  // the PNG's: neither holds a pin.
  const std::vector<std::uint8_t>& DownloadRgba();

 private:
  bool MoveSlider(const Slider& s, int position);
  // The walk of the pinned ray in the frame shown; none without a pin.
  std::vector<WalkStep> PinnedWalk();

  FrameSettings settings_;
  bool fixedSize_ = false;
  int scale_ = 1;
  ShownFrame frame_;
  RasterCanvas bitmap_;
  std::vector<std::uint8_t> rgba_;
  std::array<std::string, kSliders.size()> captions_;
  std::optional<RayCell> pinned_;
  int walkStep_ = 0;
  bool pictureHoldsPin_ = false;  // the last Draw put the pin into the picture
  bool pinInDownloads_ = false;
  std::vector<std::uint8_t> downloadRgba_;
  bool projectionShown_ = false;
  ChordProjection projection_;
  std::vector<std::uint8_t> projectionRgba_;
  int projectionScreenSide_ = 0;
  int SliderPositions::*dragged_[2] = {nullptr, nullptr};
  TurnAngles atPress_;
};

// 0xFFRRGGBB words (the raster canvas's) as R, G, B, A bytes, into out.
void RgbaOf(std::span<const std::uint32_t> pixels, std::vector<std::uint8_t>& out);

// The width of the pinned cell's frame in the projection's pixels: 2 device pixels of
// the side x side picture shown at most screenSide device pixels wide (never enlarged),
// rounded, at least 1; 2 when screenSide is not known (0).
int PinFrameWidth(int side, int screenSide);

// The pinned cell's frame as the window draws it: a ring width pixels wide inside the
// edges of cell's k x k square, in kPinColor, over the side x side RGBA bytes of the
// projection's picture. A cell outside the picture draws nothing.
void FrameCell(std::vector<std::uint8_t>& rgba, int side, int k, RayCell cell, int width);

// Where a walk stands, as the panel shows it: {"step":K,"steps":N,"first":F,"count":C},
// step K of N (0: none), its lines the C lines from line F (from 0) of the method's text,
// which the walk steps cover from its end; C is 0 at step 0. lines is the number of
// lines of the method's text.
std::string WalkJson(const std::vector<WalkStep>& walk, int step, std::size_t lines);

// The voxel grids the page's menu offers, smallest first: kVoxelGridChoices, and the side
// the page shows when it is none of them, in its place by size.
std::vector<int> VoxelMenu(int shown);

}  // namespace quorvex

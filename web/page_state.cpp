// PageState: the page's settings by name, its frame, pin, drag and downloads.
#include "web/page_state.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "products/frame_products.h"
#include "products/hits_csv.h"
#include "products/picture_hints.h"
#include "products/picture_svg.h"
#include "products/pin_picture.h"
#include "products/ray_explanation.h"
#include "products/settings_args.h"
#include "products/voxel_side.h"
#include "render/number_text.h"
#include "render/ray_pass.h"
#include "render/scene.h"
#include "render/svg_canvas.h"
#include "web/page_json.h"

namespace quorvex {

namespace {

// Turns the page's inputs into settings, a drawn picture and the texts and JSON around it. Setters
// and drags change settings_ and report whether anything moved; Draw then builds the scene, has
// frame_ paint it and converts the pixels to RGBA. PinJson, Svg and DownloadRgba read the scene
// and settings kept by frame_ rather than settings_, so they belong with the drawn picture. The
// pin and its walk step are shared by the picture, the panel and the downloads, and Pinned drops
// both once the frame's grid no longer has the ray.
void AppendPixel(std::string& out, Pixel p) {
  AppendInt(out, p.x);
  out += ',';
  AppendInt(out, p.y);
}

// [[x,y],...]
void AppendPixels(std::string& out, const std::vector<Pixel>& points) {
  out += '[';
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (k > 0) out += ',';
    out += '[';
    AppendPixel(out, points[k]);
    out += ']';
  }
  out += ']';
}

// A segment needs both ends; with either missing it is null, so the script gets a member to test
// rather than half a line.
void AppendSegment(std::string& out, const std::optional<Pixel>& a, const std::optional<Pixel>& b) {
  if (!a || !b) {
    out += "null";
    return;
  }
  out += '[';
  AppendPixel(out, *a);
  out += ',';
  AppendPixel(out, *b);
  out += ']';
}

}  // namespace

// Spreads each 0xRRGGBB word into four bytes, always opaque: 0xff9900 becomes 255, 153, 0, 255.
// The old contents of out are replaced.
void RgbaOf(std::span<const std::uint32_t> pixels, std::vector<std::uint8_t>& out) {
  out.resize(pixels.size() * 4);
  std::uint8_t* o = out.data();
  for (const std::uint32_t w : pixels) {
    *o++ = std::uint8_t(w >> 16);
    *o++ = std::uint8_t(w >> 8);
    *o++ = std::uint8_t(w);
    *o++ = 0xFF;
  }
}

// The frame's width in picture pixels that shows as about two on the screen, rounded to the
// nearest. A side of 500 shown across 400 gives (1000 + 200) / 400 = 3; a picture no larger than
// its screen gives 2.
int PinFrameWidth(int side, int screenSide) {
  if (side <= 0 || screenSide <= 0) return 2;
  const int shown = std::min(side, screenSide);
  return std::max(1, (2 * side + shown / 2) / shown);
}

void FrameCell(std::vector<std::uint8_t>& rgba, int side, int k, RayCell cell, int width) {
  if (k <= 0 || cell.row < 0 || cell.column < 0) return;
  const int left = cell.column * k, top = cell.row * k;
  // The cell must lie whole inside the picture and the buffer must hold side x side pixels;
  // otherwise nothing is painted.
  if (left + k > side || top + k > side || rgba.size() < std::size_t(side) * std::size_t(side) * 4) return;
  for (int y = top; y < top + k; ++y) {
    for (int x = left; x < left + k; ++x) {
      // The distance to the nearest edge of the cell, 0 on the outermost pixels. With k = 8 and
      // width 2 the columns 0, 1, 6 and 7 are painted; with k = 3 and width 2 the whole cell is
      // filled.
      const int in = std::min({x - left, y - top, left + k - 1 - x, top + k - 1 - y});
      if (in >= width) continue;
      std::uint8_t* p = rgba.data() + (std::size_t(y) * std::size_t(side) + std::size_t(x)) * 4;
      p[0] = std::uint8_t(kPinColor >> 16);
      p[1] = std::uint8_t(kPinColor >> 8);
      p[2] = std::uint8_t(kPinColor);
      p[3] = 0xFF;
    }
  }
}

std::string WalkJson(const std::vector<WalkStep>& walk, int step, std::size_t lines) {
  std::size_t covered = 0;
  for (const WalkStep& w : walk) covered += w.lines.size();
  // step counts from 1, and 0 means no step. The last condition keeps the unsigned subtraction
  // below from wrapping round.
  const bool marked = step > 0 && std::size_t(step) <= walk.size() && covered <= lines;
  std::size_t first = 0, count = 0;
  if (marked) {
    // The steps cover the text's last lines; those before them (the header, the slopes)
    // belong to none.
    first = lines - covered;
    for (int k = 0; k + 1 < step; ++k) first += walk[std::size_t(k)].lines.size();
    count = walk[std::size_t(step) - 1].lines.size();
  }
  std::string out = "{\"step\":";
  AppendInt(out, marked ? step : 0);
  out += ",\"steps\":";
  AppendInt(out, int(walk.size()));
  out += ",\"first\":";
  AppendInt(out, int(first));
  out += ",\"count\":";
  AppendInt(out, int(count));
  return out + "}";
}

std::vector<int> VoxelMenu(int shown) {
  std::vector<int> menu(kVoxelGridChoices.begin(), kVoxelGridChoices.end());
  // The binary search relies on kVoxelGridChoices being in ascending order. A side missing from
  // the choices goes in at its sorted place, so the menu can always show the current one.
  const auto at = std::lower_bound(menu.begin(), menu.end(), shown);
  if (at == menu.end() || *at != shown) menu.insert(at, shown);
  return menu;
}

PageState::PageState(const PageStart& start) : settings_(start.settings), fixedSize_(start.fixedSize) {
  frame_.Start(start.voxels, start.settings.look);
}

bool PageState::Fit(int width, int height, double ratio) {
  if (fixedSize_) return false;
  // long long, so that the pixel counts below are not worked out in int.
  long long w = std::clamp(width, 1, kMaxImageSide), h = std::clamp(height, 1, kMaxImageSide);
  int K = DeviceScale(ratio, int(w), int(h));
  while (K > 1 && K * K * w * h > kMaxPagePixels) --K;
  // Only reached with K down to 1, when the size alone is over the limit. Both sides then shrink
  // by the square root of the excess, which keeps the shape: four times too many pixels halves
  // each side.
  if (w * h > kMaxPagePixels) {
    const double shrink = std::sqrt(double(kMaxPagePixels) / double(w * h));
    w = std::max(1LL, static_cast<long long>(double(w) * shrink));
    h = std::max(1LL, static_cast<long long>(double(h) * shrink));
  }
  const bool changed = w != settings_.width || h != settings_.height || K != scale_;
  settings_.width = int(w);
  settings_.height = int(h);
  scale_ = K;
  return changed;
}

std::string PageState::Query() const { return UrlQuery(settings_, voxels(), fixedSize_); }

std::optional<RayCell> PageState::RayNear(int x, int y, int radius) const {
  if (const std::optional<RayCell> cell = RayAt(x, y)) return cell;
  struct Point {
    int d2, dy, dx;
  };
  std::vector<Point> around;
  // The reach is cut to a multiple of the step so that the tried points lie evenly about the tap.
  // With a step of 4 and a radius of 10 the offsets are -8, -4, 0, 4 and 8.
  const int step = kPickRadius + 1, reach = std::max(radius, 0) / step * step;
  for (int dy = -reach; dy <= reach; dy += step) {
    for (int dx = -reach; dx <= reach; dx += step) {
      const int d2 = dx * dx + dy * dy;
      // Leaves out the tap itself, already tried above, and the corners of the square that lie
      // outside the circle.
      if (d2 > 0 && d2 <= radius * radius) around.push_back({d2, dy, dx});
    }
  }
  // Nearest first; equal distances go by the upper and then the left point, so the same tap on the
  // same picture finds the same ray.
  std::sort(around.begin(), around.end(),
            [](const Point& a, const Point& b) { return std::tie(a.d2, a.dy, a.dx) < std::tie(b.d2, b.dy, b.dx); });
  for (const Point& p : around) {
    if (const std::optional<RayCell> cell = RayAt(x + p.dx, y + p.dy)) return cell;
  }
  return std::nullopt;
}

// Whether it moved is judged after clamping, so pushing a slider further at its end reports no
// change.
bool PageState::MoveSlider(const Slider& s, int position) {
  int& at = settings_.sliders.*s.position;
  const int clamped = std::clamp(position, s.min, s.max);
  if (at == clamped) return false;
  at = clamped;
  return true;
}

// A value that cannot be read, an unknown name and a value already set all give false and leave
// the settings as they were.
bool PageState::Set(std::string_view name, std::string_view value) {
  if (name == kVoxelsParameter) {
    int side = 0;
    // Zero stands for no voxel grid and is taken here, without going through ParseVoxels.
    if (value != "0") {
      const VoxelsValue read = ParseVoxels(kVoxelsParameter, value, kMaxWindowVoxels);
      if (!read.problem.empty()) return false;
      side = read.side;
    }
    if (side == voxels()) return false;
    frame_.SetVoxelGrid(side);
    return true;
  }
  if (bool* flag = FlagNamed(settings_, name)) {
    if (value != "true" && value != "false") return false;
    const bool on = value == "true";
    if (*flag == on) return false;
    *flag = on;
    return true;
  }
  if (const Slider* s = SliderNamed(name)) {
    // Read into a copy, so that a refused value leaves settings_ alone and MoveSlider still has
    // the old position to compare with.
    FrameSettings read = settings_;
    if (ApplySetting(s->option, value, read)) return false;
    return MoveSlider(*s, read.sliders.*s->position);
  }
  if (name == kThemeParameter) {
    FrameSettings read = settings_;
    if (ApplySetting("--" + std::string(name), value, read)) return false;
    if (read.look.theme == settings_.look.theme) return false;
    settings_.look.theme = read.look.theme;
    return true;
  }
  return false;
}

bool PageState::StepSlider(std::string_view name, int pages) {
  const Slider* s = SliderNamed(name);
  // A negative count pages down. On a slider that ends at 180 with a page step of 2, a page up
  // from 179 asks for 181 and stops at 180.
  return s && MoveSlider(*s, settings_.sliders.*s->position + pages * s->pageStep);
}

bool PageState::ResetSlider(std::string_view name) {
  const Slider* s = SliderNamed(name);
  return s && s->enterResets && MoveSlider(*s, 0);
}

bool PageState::ResetAngles() {
  bool moved = false;
  // With |= each slider is moved even after one has reported a change; || would stop at the first.
  for (const std::size_t k : DoubleClickResetOrder()) moved |= MoveSlider(kSliders[k], 0);
  return moved;
}

// Which sliders turn is settled at the press, so Shift pressed or let go during the drag makes no
// difference.
void PageState::DragStart(bool shift) {
  const DraggedSliders d = DraggedBy(shift);
  dragged_[0] = kSliders[d.across].position;
  dragged_[1] = kSliders[d.down].position;
  atPress_ = {settings_.sliders.*dragged_[0], settings_.sliders.*dragged_[1]};
}

bool PageState::DragTo(int dx, int dy) {
  if (!dragged_[0]) return false;
  // Turns from the positions at the press, not from those of the last call, so dx and dy must be
  // the whole way moved since the press.
  const TurnAngles a = DragTurn(atPress_, dx, dy);
  int& h = settings_.sliders.*dragged_[0];
  int& v = settings_.sliders.*dragged_[1];
  const bool moved = h != a.horizontal || v != a.vertical;
  h = a.horizontal;
  v = a.vertical;
  return moved;
}

void PageState::Draw() {
  const Scene scene = MakeScene(settings_.sliders);
  captions_ = MakeCaptions(scene);
  // A copy, so that the device scale goes to the drawing without entering the page's settings.
  FrameSettings drawn = settings_;
  drawn.look.scale = scale_;  // the canvas holds K W x K H pixels
  frame_.Draw(drawn, scene, bitmap_, pinned_.has_value(), projectionShown_ ? &projection_ : nullptr);
  // A step of the method's walk puts the pin into the picture, drawn as quorvex-render
  // draws it, the step marked over it.
  const std::optional<RayCell> pinned = Pinned();
  // A changed scene can give the same ray a shorter method, or drop the pin and leave no steps.
  // This has to follow the frame's drawing, as the walk is traced from its rays.
  if (walkStep_ > 0) walkStep_ = std::min(walkStep_, WalkSteps());
  pictureHoldsPin_ = pinned && walkStep_ > 0;
  if (pictureHoldsPin_) {
    DrawPinnedRay(bitmap_, frame_.scene(), drawn.width, drawn.height, scale_,
                  PinnedRay{*pinned, voxels(), walkStep_});
  }
  // Converted after the pin is drawn, so that a walk step's marks are in the bytes the page shows.
  RgbaOf({bitmap_.Pixels(), std::size_t(bitmap_.Width()) * std::size_t(bitmap_.Height())}, rgba_);
  if (!projectionShown_) return;
  RgbaOf(projection_.pixels, projectionRgba_);
  if (const std::optional<RayCell> cell = Pinned()) {
    const int side = projection_.Side();
    // The frame goes onto the RGBA copy only; projection_ keeps its plain colours.
    FrameCell(projectionRgba_, side, projection_.k, *cell, PinFrameWidth(side, projectionScreenSide_));
  }
}

bool PageState::SetProjectionRange(std::string_view name) {
  const std::optional<ProjectionRange> range = ProjectionRangeNamed(name);
  if (!range || *range == frame_.projectionRange()) return false;
  frame_.SetProjectionRange(*range);
  return true;
}

std::string PageState::PanelJson(RayCell cell) {
  const std::string method = MethodText(cell);
  // Counts lines as TextLinesJson does, one more than the line breaks and none for an empty text,
  // so that WalkJson's line numbers fit the "method" array.
  const std::size_t lines =
      method.empty() ? 0 : std::size_t(std::count(method.begin(), method.end(), '\n')) + 1;
  // Only the pinned ray has a walk; the panel of another ray gets no steps and step 0.
  const bool pinned = Pinned() == cell;
  const std::vector<WalkStep> walk = pinned ? PinnedWalk() : std::vector<WalkStep>();
  return "{\"ray\":" + TextLinesJson(RayText(cell)) + ",\"method\":" + TextLinesJson(method) +
         ",\"slabs\":" + TextLinesJson(SlabText(cell)) +
         ",\"walk\":" + WalkJson(walk, pinned ? walkStep_ : 0, lines) + "}";
}

void PageState::Pin(std::optional<RayCell> cell) {
  // Pinning the same ray again keeps its place in the walk; another ray, or none, starts over.
  if (cell != pinned_) walkStep_ = 0;
  pinned_ = cell;
}

std::optional<RayCell> PageState::Pinned() {
  const int n = frame_.scene().params.GridRes;
  // Checked against the grid of the frame, not of settings_. With a grid of 5, row 4 stays and row
  // 5 is dropped, and a larger grid later does not bring it back. Use this method rather than
  // pinned_ wherever the ray has to exist.
  if (pinned_ && (pinned_->row >= n || pinned_->column >= n)) {
    pinned_.reset();
    walkStep_ = 0;
  }
  return pinned_;
}

std::vector<WalkStep> PageState::PinnedWalk() {
  const std::optional<RayCell> cell = Pinned();
  if (!cell) return {};
  // The walk is traced afresh at each call, from the frame's own record of the ray. No pin, or no
  // record for it, gives an empty walk.
  for (const RayRecord& ray : frame_.Rays()) {
    if (ray.row == cell->row && ray.column == cell->column) {
      return WalkMethod(TraceMethod(ray.focal, ray.grid));
    }
  }
  return {};
}

int PageState::WalkSteps() { return int(PinnedWalk().size()); }

bool PageState::StepWalk(int by) {
  // Without a walk both limits are 0, so the step stays at 0. The new step shows in the picture
  // after the next Draw.
  const int step = std::clamp(walkStep_ + by, 0, WalkSteps());
  if (step == walkStep_) return false;
  walkStep_ = step;
  return true;
}

std::optional<PinnedRay> PageState::DownloadPin() {
  const std::optional<RayCell> cell = Pinned();
  if (!pinInDownloads_ || !cell) return std::nullopt;
  return PinnedRay{*cell, voxels(), walkStep_};
}

std::string PageState::PinJson() {
  const std::optional<RayCell> cell = Pinned();
  if (!cell) return "null";
  // The drawn frame's size, so that the pin's pixels fit the picture even when settings_ has moved
  // on since.
  const FrameSettings& shown = frame_.settings();
  const RayPixels ray = PixelsOfRay(frame_.scene(), shown.width, shown.height, *cell);
  std::string out = "{\"ray\":";
  AppendSegment(out, ray.focal, ray.grid);
  out += ",\"chord\":";
  AppendSegment(out, ray.entry, ray.exit);
  // The hits to ring: both ends of the chord, or a single hit.
  std::vector<Pixel> hits;
  for (const std::optional<Pixel>& hit : {ray.entry, ray.exit}) {
    if (hit) hits.push_back(*hit);
  }
  out += ",\"hits\":";
  AppendPixels(out, hits);
  out += ",\"voxels\":[";
  bool first = true;
  for (const PixelSegment& e : frame_.VoxelWireOf(*cell)) {
    if (!first) out += ',';
    first = false;
    AppendSegment(out, e.a, e.b);
  }
  out += "],\"rejected\":";
  AppendPixels(out, frame_.RejectedOf(*cell));
  out += '}';
  return out;
}

std::optional<RayCell> PageState::ProjectionCellAt(int x, int y) const {
  const int side = projection_.Side();
  // An empty projection, of side 0, turns every point away here, before the divisions by k. With k
  // = 8 the point (17, 3) is row 0, column 2.
  if (x < 0 || y < 0 || x >= side || y >= side) return std::nullopt;
  return RayCell{y / projection_.k, x / projection_.k};
}

std::string PageState::ProjectionLegend() const {
  // Everything below also reads shortest unchecked, so the two must be set together.
  if (!projection_.longest) return "no ray has a chord";
  // Both ranges give three lines: the low end of the colours, the high end and a note. Here the
  // low end is the shortest chord, otherwise 0.
  if (projection_.range == ProjectionRange::Chords) {
    std::string out;
    AppendFloat(out, *projection_.shortest);
    out += '\n';
    AppendFloat(out, *projection_.longest);
    return out + "\nfrom the shortest chord; black: no chord";
  }
  std::string out = "0\n";
  AppendFloat(out, *projection_.longest);
  out += "\nshortest ";
  AppendFloat(out, *projection_.shortest);
  out += "; black: no chord";
  return out;
}

std::string PageState::Svg() {
  const FrameSettings& shown = frame_.settings();
  SvgCanvas svg;
  ProductTargets to;
  to.svg = &svg;
  Look logical = shown.look;
  // The SVG is laid out in logical pixels, whatever device scale the picture was drawn at.
  logical.scale = 1;
  DrawProducts(frame_.scene(), shown.boxes, shown.width, shown.height, to, logical, DownloadPin());
  std::string document;
  FrameProducts made;
  made.svg = &svg;
  const WriteResult written = EncodePictureSvg(made, [&](std::span<const std::byte> bytes) {
    document.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
  });
  // A failed encoding gives an empty text rather than part of a document.
  return written.ok ? document : std::string();
}

// The qualifier is needed, as the plain name would find this member and hide the free function.
std::string PageState::HitsCsv() { return quorvex::HitsCsv(frame_.Rays()); }

const std::vector<std::uint8_t>& PageState::DownloadRgba() {
  downloadRgba_.clear();
  const std::optional<PinnedRay> pin = DownloadPin();
  // An empty result means that the picture's own bytes serve. They do not when the pin is wanted,
  // nor when a walk step has drawn the pin into them and the download is to go without.
  if (!pin && !pictureHoldsPin_) return downloadRgba_;
  // Drawn for the download alone, so that its memory goes once it is made.
  RasterCanvas pinned;
  const FrameSettings& shown = frame_.settings();  // its look at the picture's scale
  ProductTargets to;
  to.picture = &pinned;
  DrawProducts(frame_.scene(), shown.boxes, shown.width, shown.height, to, shown.look, pin);
  RgbaOf({pinned.Pixels(), std::size_t(pinned.Width()) * std::size_t(pinned.Height())}, downloadRgba_);
  return downloadRgba_;
}

}  // namespace quorvex

// PageState: the page's frame, pin, drag and downloads.
#include "web/page_state.h"

#include <algorithm>
#include <vector>

#include "products/frame_products.h"
#include "products/hits_csv.h"
#include "products/picture_svg.h"
#include "render/ray_pass.h"
#include "render/scene.h"
#include "render/svg_canvas.h"
#include "render/number_text.h"

namespace quorvex {

namespace {

const Slider* Row(int index) {
  return index >= 0 && index < int(kSliders.size()) ? &kSliders[std::size_t(index)] : nullptr;
}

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

PageState::PageState(const PageStart& start) : settings_(start.settings) {
  frame_.Start(start.voxels, start.settings.look);
}

bool PageState::SetSlider(int index, int position) {
  const Slider* s = Row(index);
  if (!s) return false;
  const int clamped = std::clamp(position, s->min, s->max);
  int& at = settings_.sliders.*s->position;
  if (at == clamped) return false;
  at = clamped;
  return true;
}

bool PageState::SetBox(int index, bool on) {
  bool* box = index == 0 ? &settings_.boxes.CBray : index == 1 ? &settings_.boxes.CBrisc : nullptr;
  if (!box || *box == on) return false;
  *box = on;
  return true;
}

bool PageState::SetLabels(bool on) {
  if (settings_.look.labels == on) return false;
  settings_.look.labels = on;
  return true;
}

bool PageState::SetTheme(Theme theme) {
  if (settings_.look.theme == theme) return false;
  settings_.look.theme = theme;
  return true;
}

bool PageState::ResetSlider(int index) {
  const Slider* s = Row(index);
  return s && s->unit == SliderUnit::Degrees && SetSlider(index, 0);
}

bool PageState::ResetAngles() {
  bool moved = false;
  for (int k = 0; k < int(kSliders.size()); ++k) moved |= ResetSlider(k);
  return moved;
}

void PageState::DragStart(bool shift) {
  // As the window's drag: the camera's Z and X angles, or the focal point's Z and Y.
  if (shift) {
    dragged_[0] = &SliderPositions::focalZDegrees;
    dragged_[1] = &SliderPositions::focalYDegrees;
  } else {
    dragged_[0] = &SliderPositions::camZDegrees;
    dragged_[1] = &SliderPositions::camXDegrees;
  }
  atPress_ = {settings_.sliders.*dragged_[0], settings_.sliders.*dragged_[1]};
}

bool PageState::DragTo(int dx, int dy) {
  if (!dragged_[0]) return false;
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
  FrameSettings drawn = settings_;
  drawn.look.scale = 1;  // one frame pixel to one device pixel: the canvas's size is the frame's
  frame_.Draw(drawn, scene, bitmap_, pinned_.has_value(), projectionShown_ ? &projection_ : nullptr);
  RgbaOf({bitmap_.Pixels(), std::size_t(bitmap_.Width()) * std::size_t(bitmap_.Height())}, rgba_);
  if (projectionShown_) RgbaOf(projection_.pixels, projectionRgba_);
}

std::optional<RayCell> PageState::Pinned() {
  const int n = frame_.scene().params.GridRes;
  if (pinned_ && (pinned_->row >= n || pinned_->column >= n)) pinned_.reset();
  return pinned_;
}

std::string PageState::PinJson() {
  const std::optional<RayCell> cell = Pinned();
  if (!cell) return "null";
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

std::string PageState::ProjectionLegend() const {
  if (!projection_.longest) return "no ray has a chord";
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
  DrawProducts(frame_.scene(), shown.boxes, shown.width, shown.height, to, shown.look);
  std::string document;
  FrameProducts made;
  made.svg = &svg;
  const WriteResult written = EncodePictureSvg(made, [&](std::span<const std::byte> bytes) {
    document.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
  });
  return written.ok ? document : std::string();
}

std::string PageState::HitsCsv() { return quorvex::HitsCsv(frame_.Rays()); }

}  // namespace quorvex

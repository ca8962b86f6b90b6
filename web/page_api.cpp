// The calls the page's script makes into WebAssembly: a small C interface over one
// PageState. Texts come back as a pointer to UTF-8 and a length (qv_text_size), valid
// until the next call that returns text; pixels as a pointer to RGBA bytes.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "products/viridis.h"
#include "web/page_state.h"

namespace {

std::unique_ptr<quorvex::PageState> page;
std::string text;  // the last text handed out

const char* Give(std::string s) {
  text = std::move(s);
  return text.c_str();
}

// The table the page builds its controls from, as JSON: each slider's option without
// its dashes, title, range, start, page step, tick interval and whether it is an angle.
std::string SlidersJson() {
  std::string out = "[";
  for (const quorvex::Slider& s : quorvex::kSliders) {
    if (out.size() > 1) out += ',';
    out += "{\"name\":\"" + std::string(s.option + 2) + "\",\"title\":\"" + s.title +
           "\",\"min\":" + std::to_string(s.min) + ",\"max\":" + std::to_string(s.max) +
           ",\"start\":" + std::to_string(s.start) + ",\"pageStep\":" + std::to_string(s.pageStep) +
           ",\"tick\":" + std::to_string(s.tickInterval) +
           ",\"angle\":" + (s.unit == quorvex::SliderUnit::Degrees ? "true" : "false") + "}";
  }
  return out + "]";
}

std::string Joined(const auto& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}

int CellCode(std::optional<quorvex::RayCell> cell) { return cell ? cell->row * 65536 + cell->column : -1; }

}  // namespace

extern "C" {

// Starts the page from its URL's query; gives the notices, one a line.
EMSCRIPTEN_KEEPALIVE const char* qv_start(const char* query) {
  const quorvex::PageStart start = quorvex::ReadUrlQuery(query);
  page = std::make_unique<quorvex::PageState>(start);
  return Give(Joined(start.notices));
}

EMSCRIPTEN_KEEPALIVE int qv_text_size() { return int(text.size()); }
EMSCRIPTEN_KEEPALIVE const char* qv_sliders() { return Give(SlidersJson()); }

// The settings now: slider k's position (k < 10), then the check boxes (10, 11), labels
// (12), light theme (13), width (14), height (15), voxel grid (16).
EMSCRIPTEN_KEEPALIVE int qv_setting(int k) {
  const quorvex::FrameSettings& s = page->settings();
  if (k >= 0 && k < int(quorvex::kSliders.size())) return s.sliders.*quorvex::kSliders[std::size_t(k)].position;
  switch (k) {
    case 10: return s.boxes.CBray;
    case 11: return s.boxes.CBrisc;
    case 12: return s.look.labels;
    case 13: return s.look.theme == quorvex::Theme::Light;
    case 14: return s.width;
    case 15: return s.height;
    case 16: return page->voxels();
    default: return 0;
  }
}

EMSCRIPTEN_KEEPALIVE int qv_set_slider(int k, int position) { return page->SetSlider(k, position); }
EMSCRIPTEN_KEEPALIVE int qv_set_box(int k, int on) { return page->SetBox(k, on != 0); }
EMSCRIPTEN_KEEPALIVE int qv_set_labels(int on) { return page->SetLabels(on != 0); }
EMSCRIPTEN_KEEPALIVE int qv_set_light(int on) {
  return page->SetTheme(on ? quorvex::Theme::Light : quorvex::Theme::Dark);
}
EMSCRIPTEN_KEEPALIVE void qv_set_voxels(int n) { page->SetVoxels(n); }
EMSCRIPTEN_KEEPALIVE int qv_reset_slider(int k) { return page->ResetSlider(k); }
EMSCRIPTEN_KEEPALIVE int qv_reset_angles() { return page->ResetAngles(); }
EMSCRIPTEN_KEEPALIVE void qv_drag_start(int shift) { page->DragStart(shift != 0); }
EMSCRIPTEN_KEEPALIVE int qv_drag_to(int dx, int dy) { return page->DragTo(dx, dy); }
EMSCRIPTEN_KEEPALIVE void qv_show_projection(int on) { page->ShowProjection(on != 0); }

// Draws the frame; the picture's RGBA bytes are then at qv_pixels().
EMSCRIPTEN_KEEPALIVE void qv_draw() { page->Draw(); }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* qv_pixels() { return page->Rgba().data(); }
EMSCRIPTEN_KEEPALIVE const char* qv_captions() { return Give(Joined(page->Captions())); }
EMSCRIPTEN_KEEPALIVE const char* qv_query() {
  return Give(quorvex::UrlQuery(page->settings(), page->voxels()));
}

// The ray at pixel (x, y) as row * 65536 + column, -1 for none.
EMSCRIPTEN_KEEPALIVE int qv_ray_at(int x, int y) { return CellCode(page->RayAt(x, y)); }
EMSCRIPTEN_KEEPALIVE const char* qv_ray_text(int row, int column) {
  return Give(page->RayText({row, column}));
}
EMSCRIPTEN_KEEPALIVE const char* qv_method_text(int row, int column) {
  return Give(page->MethodText({row, column}));
}
EMSCRIPTEN_KEEPALIVE void qv_pin(int row, int column) {
  page->Pin(row < 0 ? std::nullopt : std::optional<quorvex::RayCell>({row, column}));
}
// The pinned ray as qv_ray_at gives it (after a redraw, -1 once the grid lost it).
EMSCRIPTEN_KEEPALIVE int qv_pinned() { return CellCode(page->Pinned()); }
EMSCRIPTEN_KEEPALIVE const char* qv_pin_json() { return Give(page->PinJson()); }

EMSCRIPTEN_KEEPALIVE int qv_projection_n() { return page->Projection().n; }
EMSCRIPTEN_KEEPALIVE int qv_projection_k() { return page->Projection().k; }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* qv_projection_pixels() { return page->ProjectionRgba().data(); }
// The legend's 256 colours, RGBA.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* qv_viridis() {
  static std::vector<std::uint8_t> rgba;
  quorvex::RgbaOf(quorvex::kViridis, rgba);
  return rgba.data();
}
EMSCRIPTEN_KEEPALIVE const char* qv_projection_legend() { return Give(page->ProjectionLegend()); }

EMSCRIPTEN_KEEPALIVE const char* qv_svg() { return Give(page->Svg()); }
EMSCRIPTEN_KEEPALIVE const char* qv_hits_csv() { return Give(page->HitsCsv()); }

}  // extern "C"

// The calls the page's script makes into WebAssembly: a small C interface over one
// PageState. Settings go in by their names in the page's URL, as text; texts come back as
// a pointer to UTF-8 and a length (qv_text_size), valid until the next call that returns
// text, and what is more than a text as JSON (page_json.h); pixels as a pointer to RGBA
// bytes.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "products/markdown_tables.h"
#include "products/viridis.h"
#include "web/page_json.h"
#include "web/page_keys_markdown.h"  // generated from README.md by the build
#include "web/page_state.h"

namespace {

std::unique_ptr<quorvex::PageState> page;
std::string text;  // the last text handed out

const char* Give(std::string s) {
  text = std::move(s);
  return text.c_str();
}

std::string Joined(const auto& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}

}  // namespace

extern "C" {

// Starts the page from its URL's query; gives the notices, one a line.
EMSCRIPTEN_KEEPALIVE const char* qv_start(const char* query) {
  const quorvex::PageStart start = quorvex::ReadUrlQuery(query);
  page = std::make_unique<quorvex::PageState>(start);
  return Give(Joined(start.notices));
}

EMSCRIPTEN_KEEPALIVE int qv_text_size() { return int(text.size()); }

// The slider table (SlidersJson), and the hints, colours and voxel grids the page shows
// as the window does (SharedJson), the menu's grids with the page's own side.
EMSCRIPTEN_KEEPALIVE const char* qv_sliders() { return Give(quorvex::SlidersJson()); }
EMSCRIPTEN_KEEPALIVE const char* qv_shared() {
  return Give(quorvex::SharedJson(quorvex::VoxelMenu(page->voxels())));
}

// The settings now, by the names of the page's URL (SettingsJson).
EMSCRIPTEN_KEEPALIVE const char* qv_settings() {
  return Give(quorvex::SettingsJson(page->settings(), page->voxels()));
}

// A setting by name, its value as text (PageState::Set); 1 when anything changed.
EMSCRIPTEN_KEEPALIVE int qv_set(const char* name, const char* value) { return page->Set(name, value); }
// Page Up (1) and Page Down (-1), and Enter, on the slider of this name.
EMSCRIPTEN_KEEPALIVE int qv_step_slider(const char* name, int pages) { return page->StepSlider(name, pages); }
EMSCRIPTEN_KEEPALIVE int qv_reset_slider(const char* name) { return page->ResetSlider(name); }
EMSCRIPTEN_KEEPALIVE int qv_reset_angles() { return page->ResetAngles(); }
EMSCRIPTEN_KEEPALIVE void qv_drag_start(int shift) { page->DragStart(shift != 0); }
EMSCRIPTEN_KEEPALIVE int qv_drag_to(int dx, int dy) { return page->DragTo(dx, dy); }
EMSCRIPTEN_KEEPALIVE void qv_show_projection(int on) { page->ShowProjection(on != 0); }
// The projection's colour range by its word, "full" or "chords"; 1 when it changed.
EMSCRIPTEN_KEEPALIVE int qv_set_projection_range(const char* name) { return page->SetProjectionRange(name); }
// The most device pixels the page shows the projection across.
EMSCRIPTEN_KEEPALIVE void qv_projection_screen(int devicePixels) { page->SetProjectionScreenSide(devicePixels); }

// Draws the frame; the picture's RGBA bytes are then at qv_pixels().
EMSCRIPTEN_KEEPALIVE void qv_draw() { page->Draw(); }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* qv_pixels() { return page->Rgba().data(); }
EMSCRIPTEN_KEEPALIVE const char* qv_captions() { return Give(Joined(page->Captions())); }
EMSCRIPTEN_KEEPALIVE const char* qv_query() { return Give(page->Query()); }

// The picture laid out at width x height CSS pixels on a screen of this device pixel
// ratio (PageState::Fit); 1 when the frame changed. Whether the URL fixed the frame's
// size, and the scale K it is drawn at.
EMSCRIPTEN_KEEPALIVE int qv_fit(int width, int height, double ratio) { return page->Fit(width, height, ratio); }
EMSCRIPTEN_KEEPALIVE int qv_fixed_size() { return page->fixedSize(); }
EMSCRIPTEN_KEEPALIVE int qv_scale() { return page->scale(); }

// The ray at pixel (x, y) of the picture, and of the projection's: CellJson, null for none.
EMSCRIPTEN_KEEPALIVE const char* qv_ray_at(int x, int y) { return Give(quorvex::CellJson(page->RayAt(x, y))); }
// The ray a tap at (x, y) means, within radius pixels (PageState::RayNear).
EMSCRIPTEN_KEEPALIVE const char* qv_ray_near(int x, int y, int radius) {
  return Give(quorvex::CellJson(page->RayNear(x, y, radius)));
}
EMSCRIPTEN_KEEPALIVE const char* qv_projection_cell_at(int x, int y) {
  return Give(quorvex::CellJson(page->ProjectionCellAt(x, y)));
}
EMSCRIPTEN_KEEPALIVE const char* qv_ray_text(int row, int column) {
  return Give(page->RayText({row, column}));
}
EMSCRIPTEN_KEEPALIVE const char* qv_method_text(int row, int column) {
  return Give(page->MethodText({row, column}));
}
// Both texts line by line for the pinned ray's panel (PageState::PanelJson).
EMSCRIPTEN_KEEPALIVE const char* qv_panel_lines(int row, int column) {
  return Give(page->PanelJson({row, column}));
}
EMSCRIPTEN_KEEPALIVE void qv_pin(int row, int column) { page->Pin(quorvex::RayCell{row, column}); }
EMSCRIPTEN_KEEPALIVE void qv_unpin() { page->Pin(std::nullopt); }
// The pinned ray as qv_ray_at gives it (after a redraw, null once the grid lost it).
EMSCRIPTEN_KEEPALIVE const char* qv_pinned() { return Give(quorvex::CellJson(page->Pinned())); }
EMSCRIPTEN_KEEPALIVE const char* qv_pin_json() { return Give(page->PinJson()); }
// Next (1) or Previous (-1) in the method's walk over the pinned ray; 1 when the step
// changed (PageState::StepWalk).
EMSCRIPTEN_KEEPALIVE int qv_walk(int by) { return page->StepWalk(by); }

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

// The page's help: the README's tables of the mouse, touch and keys, as HTML.
EMSCRIPTEN_KEEPALIVE const char* qv_mouse_and_keys() {
  return Give(quorvex::TablesAsHtml(kPageMouseAndKeysMarkdown));
}

// Whether the downloads hold the pinned ray (PageState::SetPinInDownloads).
EMSCRIPTEN_KEEPALIVE void qv_pin_in_downloads(int on) { page->SetPinInDownloads(on != 0); }
// The PNG's RGBA bytes with the pin, the picture's size; null when the picture's own are
// the PNG's (PageState::DownloadRgba).
EMSCRIPTEN_KEEPALIVE const std::uint8_t* qv_download_pixels() {
  const std::vector<std::uint8_t>& rgba = page->DownloadRgba();
  return rgba.empty() ? nullptr : rgba.data();
}
EMSCRIPTEN_KEEPALIVE const char* qv_svg() { return Give(page->Svg()); }
EMSCRIPTEN_KEEPALIVE const char* qv_hits_csv() { return Give(page->HitsCsv()); }

}  // extern "C"

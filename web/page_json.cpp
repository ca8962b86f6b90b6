// The page's JSON: the slider table, the settings, a cell and the shared hints and colours.
#include "web/page_json.h"

#include <utility>

#include "products/picture_hints.h"
#include "render/look.h"
#include "render/number_text.h"
#include "render/ray_pass.h"
#include "web/url_settings.h"

namespace quorvex {

namespace {

// Builds the page's JSON by appending to one string. An object is opened with a bare brace, and
// each member then goes through AppendKey, which works out the comma from the last character,
// before its value is appended; arrays write their own commas. SettingsJson takes its slider and
// flag names from the same tables that SliderNamed and FlagNamed search, so a name it writes can
// be handed back for a lookup. No state is kept between calls.
void AppendBool(std::string& out, bool b) { out += b ? "true" : "false"; }

// ,"key": — the key of an object's next member with its separator (none before the first).
void AppendKey(std::string& out, std::string_view key) {
  // The object's brace must already be in out, since back() needs a character to read. A brace
  // inside an earlier string value cannot mislead this, as such a value ends in its closing quote.
  if (out.back() != '{') out += ',';
  AppendJsonString(out, key);
  out += ':';
}

std::string_view DragName(DragAxis axis) {
  switch (axis) {
    case DragAxis::Across: return "across";
    case DragAxis::Down: return "down";
    case DragAxis::None: break;
  }
  return "none";
}

// The flag of this name in settings, const or not.
template <class Settings>
auto FlagIn(Settings& settings, std::string_view name) -> decltype(&settings.look.labels) {
  // The position in kPageFlags alone ties a name to its field, so reordering that table means
  // reordering these lines too. The result is a pointer to const when settings is const.
  if (name == kPageFlags[0]) return &settings.boxes.CBray;
  if (name == kPageFlags[1]) return &settings.boxes.CBrisc;
  if (name == kPageFlags[2]) return &settings.look.labels;
  if (name == kPageFlags[3]) return &settings.look.grid;
  return nullptr;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : s) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the test for
    // control bytes below; as unsigned it stays 195 and is copied unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string CssColor(std::uint32_t rgb) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "#";
  // Six digits from the highest four bits down, so leading zeros stay: 0x00ff00 gives "#00ff00".
  // Bits above the lower 24 are ignored.
  for (int shift = 20; shift >= 0; shift -= 4) out += kHex[(rgb >> shift) & 15];
  return out;
}

const Slider* SliderNamed(std::string_view name) {
  for (const Slider& s : kSliders) {
    // Skips the option's two dashes; the comparison is by text, not by pointer.
    if (name == s.option + 2) return &s;
  }
  return nullptr;
}

bool* FlagNamed(FrameSettings& settings, std::string_view name) { return FlagIn(settings, name); }
const bool* FlagNamed(const FrameSettings& settings, std::string_view name) { return FlagIn(settings, name); }

std::string SlidersJson() {
  std::string out = "[";
  for (const Slider& s : kSliders) {
    if (out.size() > 1) out += ',';
    out += '{';
    AppendKey(out, "name");
    AppendJsonString(out, s.option + 2);
    AppendKey(out, "title");
    AppendJsonString(out, s.title);
    for (const auto& [key, value] : {std::pair<std::string_view, int>{"min", s.min},
                                     {"max", s.max},
                                     {"start", s.start},
                                     {"pageStep", s.pageStep},
                                     {"tick", s.tickInterval}}) {
      AppendKey(out, key);
      AppendInt(out, value);
    }
    AppendKey(out, "enterResets");
    AppendBool(out, s.enterResets);
    AppendKey(out, "doubleClickTurn");
    AppendInt(out, s.doubleClickTurn);
    AppendKey(out, "drag");
    AppendJsonString(out, DragName(s.drag));
    AppendKey(out, "dragWithShift");
    AppendBool(out, s.dragWithShift);
    out += '}';
  }
  return out + "]";
}

std::string SettingsJson(const FrameSettings& settings, int voxels) {
  std::string out = "{";
  for (const Slider& s : kSliders) {
    AppendKey(out, s.option + 2);
    AppendInt(out, settings.sliders.*s.position);
  }
  for (const std::string_view flag : kPageFlags) {
    AppendKey(out, flag);
    // The pointer is followed unchecked, so every name in kPageFlags needs its own line in FlagIn.
    AppendBool(out, *FlagNamed(settings, flag));
  }
  AppendKey(out, kThemeParameter);
  AppendJsonString(out, ThemeName(settings.look.theme));
  AppendKey(out, "width");
  AppendInt(out, settings.width);
  AppendKey(out, "height");
  AppendInt(out, settings.height);
  AppendKey(out, kVoxelsParameter);
  AppendInt(out, voxels);
  return out + "}";
}

bool IsSentenceLine(std::string_view line) {
  return !line.empty() && (line.back() == '.' || line.back() == ':') &&
         line.find(' ') != std::string_view::npos;
}

std::string TextLinesJson(std::string_view text) {
  std::string out = "[";
  // Without this an empty text would come out as one empty line, because the loop writes a line
  // before it looks for the end.
  if (text.empty()) return out + "]";
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    // For "a\nb" the first turn takes one character from 0, and the second starts at 2 and takes
    // the rest. A text that ends in a line break gives an empty last line.
    const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (out.size() > 1) out += ',';
    out += '{';
    AppendKey(out, "text");
    AppendJsonString(out, line);
    AppendKey(out, "sentence");
    AppendBool(out, IsSentenceLine(line));
    out += '}';
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out + "]";
}

std::string CellJson(std::optional<RayCell> cell) {
  if (!cell) return "null";
  std::string out = "{";
  AppendKey(out, "row");
  AppendInt(out, cell->row);
  AppendKey(out, "column");
  AppendInt(out, cell->column);
  return out + "}";
}

std::string SharedJson(std::span<const int> voxelMenu) {
  std::string out = "{";
  AppendKey(out, "pinColor");
  AppendJsonString(out, CssColor(kPinColor));
  AppendKey(out, "rejectedColor");
  AppendJsonString(out, CssColor(kRejectedColor));
  // The pin's widths and sizes, as the window draws them.
  for (const auto& [key, value] : {std::pair{"rayWidth", kRayWidth}, {"chordWidth", kChordWidth},
                                   {"voxelWidth", kPinVoxelWidth}, {"ringRadius", kPinRingRadius},
                                   {"crossArm", kRejectedCrossArm}, {"markWidth", kPinMarkWidth}}) {
    AppendKey(out, key);
    AppendInt(out, value);
  }
  AppendKey(out, "hints");
  AppendJsonString(out, kPictureHints);
  AppendKey(out, "voxelGrids");
  out += '[';
  for (std::size_t k = 0; k < voxelMenu.size(); ++k) {
    if (k > 0) out += ',';
    AppendInt(out, voxelMenu[k]);
  }
  // Closes the grids' array and the object together.
  return out + "]}";
}

}  // namespace quorvex

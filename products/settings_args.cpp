// The setting options: their syntax, their ranges, their messages and their help lines,
// all from kSliders and the two flags below so that they cannot disagree.
#include "products/settings_args.h"

#include <cctype>

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

namespace quorvex {

namespace {

// The readers, the writer and the help all walk these rows, so a new row gives a working option
// everywhere. The box is a member pointer, applied to the CheckBoxes of whichever FrameSettings is
// at hand.
struct Flag {
  std::string_view name;
  bool CheckBoxes::*box;  // the box it clears
  std::string_view help;
};

// The count must match the rows. A larger one still compiles and adds a row with an empty name and
// a null box pointer, which RenderCommandLine would follow. Row order is also the order in the
// command line and the help.
constexpr std::array<Flag, 2> kFlags = {{
    {"--no-rays", &CheckBoxes::CBray, "leave out the green rays"},
    {"--no-chords", &CheckBoxes::CBrisc, "leave out the red chords through the cube"},
}};

constexpr std::string_view kSize = "--size";
// The look of the picture, beside the check boxes' flags (the scale is quorvex-render's
// own, render_args.h: the window takes its screen's).
constexpr std::string_view kLabels = "--labels";
constexpr std::string_view kTheme = "--theme";
constexpr std::string_view kShowGrid = "--show-grid";

// Compares whole names, so "--focal" doesn't find "--focal-z". The result points at the table's
// own entry, null when there is none.
const Slider* SliderOption(std::string_view name) {
  for (const Slider& s : kSliders) {
    if (name == s.option) return &s;
  }
  return nullptr;
}

const Flag* FlagOption(std::string_view name) {
  for (const Flag& f : kFlags) {
    if (name == f.name) return &f;
  }
  return nullptr;
}

// ParseInteger alone would take "-0" as 0, which is in range. Asking for a digit first keeps a
// sign out of a size.
std::optional<int> ParseSide(std::string_view s) {
  if (s.empty() || s[0] < '0' || s[0] > '9') return std::nullopt;
  return ParseInteger(s, 0, kMaxImageSide);
}

std::string RangeText(const Slider& s) {
  return "an integer from " + std::to_string(s.min) + " to " + std::to_string(s.max);
}

std::string SizeText() { return "WxH, each an integer from 0 to " + std::to_string(kMaxImageSide); }

std::string ThemeText() {
  return std::string(ThemeName(Theme::Dark)) + " or " + std::string(ThemeName(Theme::Light));
}

}  // namespace

std::optional<int> ParseInteger(std::string_view s, int lo, int hi) {
  // from_chars takes a leading '-' but no '+' and no spaces: exactly the syntax wanted.
  int value = 0;
  // A string_view need not end in a null character, so the end is passed explicitly.
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, value);
  // ptr short of end means trailing text, as in "1.5". The ec test matters on overflow: from_chars
  // then consumes all the digits but leaves value at 0, which could pass the range test.
  if (s.empty() || ec != std::errc{} || ptr != end || value < lo || value > hi) return std::nullopt;
  return value;
}

// Later '=' signs stay in the value: "--output=a=b" gives "a=b". "--size=" gives an empty value,
// which is not the same as no value. Both parts view arg's characters, so those must outlive the
// result.
OptionWord SplitOptionWord(std::string_view arg) {
  const std::size_t eq = arg.find('=');
  if (eq == std::string_view::npos) return {arg, std::nullopt};
  return {arg.substr(0, eq), arg.substr(eq + 1)};
}

// Tells a caller whether to fetch a value before it calls ApplySetting. The two choose by name
// separately, so a new option outside the tables must be added to both.
SettingKind KindOfSetting(std::string_view name) {
  if (SliderOption(name) || name == kSize || name == kTheme) return SettingKind::WithValue;
  if (FlagOption(name) || name == kLabels || name == kShowGrid) return SettingKind::Flag;
  return SettingKind::NotASetting;
}

// Nothing returned means success. Values are parsed in full before anything is stored, so a
// refused value leaves settings as they were.
std::optional<std::string> ApplySetting(std::string_view name,
                                        std::optional<std::string_view> value,
                                        FrameSettings& settings) {
  if (const Flag* flag = FlagOption(name)) {
    settings.boxes.*(flag->box) = false;
    return std::nullopt;
  }
  if (name == kLabels) {
    settings.look.labels = true;
    return std::nullopt;
  }
  if (name == kShowGrid) {
    settings.look.grid = true;
    return std::nullopt;
  }
  const std::string option(name);
  if (const Slider* slider = SliderOption(name)) {
    if (!value) return option + " needs a value: " + RangeText(*slider);
    const auto number = ParseInteger(*value, slider->min, slider->max);
    if (!number) return option + " must be " + RangeText(*slider);
    settings.sliders.*(slider->position) = *number;
    return std::nullopt;
  }
  if (name == kSize) {
    if (!value) return option + " needs a value: " + SizeText();
    const auto x = value->find('x');
    // Without an 'x', x + 1 would wrap to 0 and both halves would be the whole text, so "5" would
    // read as 5x5. With "5x5x5" the second half is "5x5", which ParseSide refuses.
    const auto w = x == std::string_view::npos ? std::nullopt : ParseSide(value->substr(0, x));
    const auto h = x == std::string_view::npos ? std::nullopt : ParseSide(value->substr(x + 1));
    // Both sides are checked before either is stored, so "640x" doesn't change the width alone.
    if (!w || !h) return option + " must be " + SizeText();
    settings.width = *w;
    settings.height = *h;
    return std::nullopt;
  }
  if (name == kTheme) {
    if (!value) return option + " needs a value: " + ThemeText();
    const std::optional<Theme> theme = ThemeNamed(*value);
    if (!theme) return option + " must be " + ThemeText();
    settings.look.theme = *theme;
    return std::nullopt;
  }
  return "unknown setting " + option;
}

std::string RenderCommandLine(const FrameSettings& settings, std::string_view output,
                              std::string_view program) {
  // Positions equal to these are left out, so the line gives the same frame only to a reader that
  // begins from the same defaults.
  const SliderPositions start;
  std::string line(program);
  for (const Slider& s : kSliders) {
    const int position = settings.sliders.*s.position;
    if (position == start.*s.position) continue;
    line += ' ';
    line += s.option;
    line += ' ';
    line += std::to_string(position);
  }
  for (const Flag& f : kFlags) {
    // No option sets a box again, so a reader must begin with both set.
    if (!(settings.boxes.*f.box)) {
      line += ' ';
      line += f.name;
    }
  }
  const Look plain;
  // --labels can only switch labels on. Writing it for a difference works because the default is
  // off, and --show-grid below relies on the same.
  if (settings.look.labels != plain.labels) {
    line += ' ';
    line += kLabels;
  }
  if (settings.look.theme != plain.theme) {
    line += ' ';
    line += kTheme;
    line += ' ';
    line += ThemeName(settings.look.theme);
  }
  if (settings.look.grid != plain.grid) {
    line += ' ';
    line += kShowGrid;
  }
  line += ' ';
  line += kSize;
  line += ' ' + std::to_string(settings.width) + 'x' + std::to_string(settings.height);
  if (settings.look.scale != plain.scale) line += " --scale " + std::to_string(settings.look.scale);
  if (const std::optional<PinnedRay>& pin = settings.pin) {
    line += " --pin " + std::to_string(pin->cell.row) + ',' + std::to_string(pin->cell.column);
    // Zero voxels or a zero step stands for none and is left out. Both are written only with a
    // pin.
    if (pin->voxels > 0) line += " --voxels " + std::to_string(pin->voxels);
    if (pin->step > 0) line += " --step " + std::to_string(pin->step);
  }
  line += " --output ";
  line += output;
  return line;
}

std::string ShellWord(std::string_view word) {
  // all_of is true for an empty word, hence the separate test: unquoted, an empty word would
  // vanish from the command. The cast is needed because isalnum is undefined for negative char
  // values.
  const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("_./-+,:=@%").find(c) != std::string_view::npos;
  });
  if (plain) return std::string(word);
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so each ' closes the quotes, adds an escaped
  // quote and opens them again: it's becomes 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string RenderProgramWord(std::string_view beside, std::string_view onPath) {
  // The paths are compared as text, so two spellings of one file count as different programs.
  if (beside.empty() || beside == onPath) return "quorvex-render";
  return ShellWord(beside);
}

std::string WhyNoCommandLine(int width, int height) {
  const std::string size = std::to_string(width) + " \u00d7 " + std::to_string(height);
  // Tested before the upper limit, so 0 by 20000 is reported as empty, not as too large.
  if (width < 1 || height < 1) {
    return "The picture is " + size +
           " pixels: quorvex-render writes no empty PNG, so no command draws it. Make the "
           "window larger.";
  }
  if (width > kMaxImageSide || height > kMaxImageSide) {
    return "The picture is " + size + " pixels: quorvex-render draws no side above " +
           std::to_string(kMaxImageSide) + ", so no command draws it.";
  }
  return "";
}

void AppendHelpLine(std::string& text, std::string option, std::string_view what) {
  // Pads to 21 characters, or to one space past a longer option so that the text never touches it.
  option.resize(std::max<std::size_t>(option.size() + 1, 21), ' ');
  text += "  " + option;
  text += what;
  text += '\n';
}

std::string SettingsHelp() {
  std::string text;
  for (const Slider& s : kSliders) {
    AppendHelpLine(text, std::string(s.option) + " " + s.metavar,
                   std::string(s.help) + ", " + std::to_string(s.min) + ".." +
                       std::to_string(s.max) + " (default " +
                       std::to_string(s.start) + ")");
  }
  for (const Flag& f : kFlags) AppendHelpLine(text, std::string(f.name), f.help);
  AppendHelpLine(text, std::string(kLabels), "name the cube's faces and draw an axis triad");
  AppendHelpLine(text, std::string(kTheme) + " NAME",
                 "dark (black background) or light (white) (default dark)");
  AppendHelpLine(text, std::string(kShowGrid), "draw the grid of rays: its outline and its n x n points");
  // The size's default is read from a fresh FrameSettings, so the help follows a change there.
  const FrameSettings defaults;
  AppendHelpLine(text, std::string(kSize) + " WxH",
                 "image size in pixels, each 0.." + std::to_string(kMaxImageSide) + " (default " +
                     std::to_string(defaults.width) + "x" + std::to_string(defaults.height) +
                     ")");
  return text;
}

}  // namespace quorvex

// quorvex's options, and the Qt options it leaves alone.
#include "app/window_args.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "io/terminal_quote.h"
#include "products/file_outputs.h"
#include "products/voxel_side.h"

namespace quorvex {

namespace {

// Qt's command-line options (QGuiApplication's and QApplication's, and those of the X11
// platform), by whether a value follows them.
constexpr std::array<std::string_view, 16> kQtWithValue = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qmljsdebugger",
    "-qwindowgeometry", "-qwindowicon", "-qwindowtitle", "-session", "-display", "-geometry",
    "-style", "-stylesheet", "-name", "-title", "-visual"};
constexpr std::array<std::string_view, 5> kQtFlags = {"-reverse", "-widgetcount", "-nograb",
                                                      "-dograb", "-sync"};

std::string Message(std::string_view text) { return "quorvex: " + std::string(text); }

// quorvex-render's option, with the window's own range.
constexpr std::string_view kVoxels = kVoxelsOption;
// The window's own: where the controls stand.
constexpr std::string_view kLayout = "--layout";

}  // namespace

WindowArgs ParseWindowArgs(const std::vector<std::string>& args) {
  WindowStart start;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string_view arg = args[k];
    // Qt reads its options with one dash or two, and takes no "=VALUE".
    std::string_view qt = arg;
    if (qt.starts_with("--")) qt.remove_prefix(1);
    if (std::find(kQtWithValue.begin(), kQtWithValue.end(), qt) != kQtWithValue.end()) {
      ++k;
      continue;
    }
    if (std::find(kQtFlags.begin(), kQtFlags.end(), qt) != kQtFlags.end()) continue;

    if (!arg.starts_with("--")) {
      if (arg.starts_with("-")) return WindowUsageError{Message("unknown option " + QuoteForTerminal(arg))};
      return WindowUsageError{Message("unexpected argument " + QuoteForTerminal(arg))};
    }
    const OptionWord word = SplitOptionWord(arg);
    const std::string_view name = word.name;
    const std::optional<std::string_view> inlineValue = word.inlineValue;
    if (name == kVoxels) {
      std::optional<std::string_view> value = inlineValue;
      if (!value && k + 1 < args.size()) value = args[++k];
      const VoxelsValue voxels = ParseVoxels(kVoxels, value, kMaxWindowVoxels);
      if (!voxels.problem.empty()) return WindowUsageError{Message(voxels.problem)};
      start.voxels = voxels.side;
      continue;
    }
    if (name == kLayout) {
      std::optional<std::string_view> value = inlineValue;
      if (!value && k + 1 < args.size()) value = args[++k];
      if (!value) return WindowUsageError{Message("--layout needs a value: below or side")};
      if (*value != "below" && *value != "side") {
        return WindowUsageError{Message("--layout must be below or side, not " + QuoteForTerminal(*value))};
      }
      start.beside = *value == "side";
      continue;
    }
    const SettingKind setting = KindOfSetting(name);
    if (setting == SettingKind::WithValue) {
      std::optional<std::string_view> value = inlineValue;
      if (!value && k + 1 < args.size()) value = args[++k];
      if (auto error = ApplySetting(name, value, start.settings)) return WindowUsageError{Message(*error)};
      if (name == "--size") start.sizeGiven = true;
      continue;
    }
    const bool known = setting == SettingKind::Flag || name == "--help" || name == "--version";
    if (!known) return WindowUsageError{Message("unknown option " + QuoteForTerminal(name))};
    if (inlineValue) return WindowUsageError{Message(std::string(name) + " takes no value")};
    if (setting == SettingKind::Flag) {
      ApplySetting(name, std::nullopt, start.settings);
    } else if (name == "--help") {
      return WindowHelp{};
    } else {
      return WindowVersion{};
    }
  }
  return start;
}

// The man page is made from this text by help2man: option lines begin with a dash,
// and a paragraph's heading ends in a colon.
std::string WindowUsage() {
  std::string text =
      "Usage: quorvex [OPTION]...\n"
      "Shows how a bundle of straight rays meets a cube: a window with the picture in\n"
      "perspective, ten sliders and two check boxes. Every change redraws at once.\n"
      "\n"
      "Start settings (those of quorvex-render; the defaults are the window's own):\n";
  text += SettingsHelp();
  text +=
      "  (--size sets the picture; the window is 16 pixels wider and 371 higher,\n"
      "   within its minimum size and the screen)\n"
      "\n"
      "Options:\n";
  AppendHelpLine(text, "--voxels N",
                 "show the pin's voxels, N x N x N, 1.." + std::to_string(kMaxWindowVoxels) + " (default none)");
  AppendHelpLine(text, "--layout NAME", "below: the controls under the picture (default);");
  AppendHelpLine(text, "", "side: in a column right of it, for a wide, low screen");
  AppendHelpLine(text, "--help", "show this help and exit");
  AppendHelpLine(text, "--version", "show the version and exit");
  text +=
      "\n"
      "Qt's own options apply as well, among them:\n";
  AppendHelpLine(text, "-platform NAME", "the window system plugin; offscreen needs no display");
  AppendHelpLine(text, "-display NAME", "the X display to open the window on");
  text +=
      "\n"
      "In the window:\n";
  AppendHelpLine(text, "Tab", "moves the focus from control to control");
  text += "  Left, Right, Up, Down, Page Up, Page Down, Home, End\n";
  AppendHelpLine(text, "", "move the slider that has the focus");
  AppendHelpLine(text, "Enter", "puts the focused angle slider back to 0");
  AppendHelpLine(text, "F1", "shows a short help text, in every window");
  AppendHelpLine(text, "drag", "on the picture turns the camera (Z across, X up, down)");
  AppendHelpLine(text, "Shift+drag", "swings the focal point instead (Z across, Y up, down)");
  AppendHelpLine(text, "click", "on a ray pins it and shows its numbers; Esc unpins");
  AppendHelpLine(text, "double-click", "on the picture puts all six angles back to 0");
  AppendHelpLine(text, "right-click", "on the picture opens its menu");
  AppendHelpLine(text, "Ctrl+S", "saves the picture (PNG or SVG)");
  AppendHelpLine(text, "Ctrl+C", "copies the picture");
  AppendHelpLine(text, "Ctrl+Shift+C", "copies the quorvex-render command that draws it");
  text +=
      "\n"
      "Without -platform or QT_QPA_PLATFORM, DISPLAY or WAYLAND_DISPLAY must name\n"
      "the display; if none can be opened, quorvex says so in one line.\n"
      "\n"
      "Exit status: 0 once the window is closed, 1 when no display can be opened,\n"
      "2 bad arguments.\n";
  return text;
}

}  // namespace quorvex

// The setting options of a command line: the ten slider options of kSliders, --no-rays,
// --no-chords, --labels, --theme, --show-grid and --size. They choose the frame to draw; quorvex-render reads them, and
// any other front end can read the same ones the same way. Pure: no I/O, no exceptions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "render/sliders.h"

namespace quorvex {

enum class SettingKind {
  NotASetting,
  Flag,       // --no-rays, --no-chords, --labels, --show-grid
  WithValue,  // a slider option, --theme or --size
};
SettingKind KindOfSetting(std::string_view name);

// A word of the command line that begins with "--", as its name and, when it is written
// "--name=VALUE", the value after the first '='. Both programs read their options so.
struct OptionWord {
  std::string_view name;
  std::optional<std::string_view> inlineValue;
};
OptionWord SplitOptionWord(std::string_view arg);

// s as an integer from lo to hi: an optional '-' and one or more decimal digits, nothing
// else (no '+', no spaces, no fraction). Nothing when it is not one or out of range. Every
// integer option of a command line reads its value so.
std::optional<int> ParseInteger(std::string_view s, int lo, int hi);

// Applies the setting option name (without "=VALUE"), with its value when it takes one;
// value is empty when the command line ended before it. A slider's value is an optional
// '-' and decimal digits within the slider's range; --size is W "x" H, each plain digits
// from 0 to kMaxImageSide; --theme is "dark" or "light". Gives the message when the value does not fit: one line,
// without the program's name ("--focal-z must be an integer from -180 to 180").
std::optional<std::string> ApplySetting(std::string_view name,
                                        std::optional<std::string_view> value,
                                        FrameSettings& settings);

// The quorvex-render command line that draws the frame of these settings into output:
// program, each slider option whose position differs from its start (a value follows as
// the next word, a negative one too), --no-rays and --no-chords when cleared, --labels,
// --theme and --show-grid when they differ from the default look, then --size WxH, --scale K when K
// is not 1, the pin as --pin ROW,COLUMN with --voxels N and --step K where it has them, and
// --output. Its options read back through ApplySetting (and --scale
// through quorvex-render's parser) give the settings again. program and output are
// taken as they are: the caller quotes what needs it.
std::string RenderCommandLine(const FrameSettings& settings, std::string_view output,
                              std::string_view program = "quorvex-render");

// A word for a POSIX shell: as it is when it holds only letters, digits and _ . / - + , :
// = @ %, else in single quotes, each ' inside written '\''.
std::string ShellWord(std::string_view word);

// The program word of a copied command: the bare "quorvex-render" when the shell's PATH
// finds the very program that stands beside the window (onPath and beside the same
// resolved path), or when none stands beside it; else the program beside the window, by
// its absolute path, quoted for the shell, so that the command runs from a build tree.
std::string RenderProgramWord(std::string_view beside, std::string_view onPath);

// Why a frame of this size has no command line (quorvex-render writes no empty PNG, and
// no side above kMaxImageSide), "" when it has one.
std::string WhyNoCommandLine(int width, int height);

// One line of a --help text: the option padded to a column, then what it does.
void AppendHelpLine(std::string& text, std::string option, std::string_view what);

// The --help lines of the setting options, slider options first.
std::string SettingsHelp();

}  // namespace quorvex

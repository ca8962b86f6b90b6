// Tests of quorvex's command line: the start settings, Qt's options left alone, the
// answers and the errors.
#include "app/window_args.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using Args = std::vector<std::string>;

// Unwraps the parse result for the tests that expect a start. ADD_FAILURE marks the test failed
// without ending it, so a wrong alternative yields a default WindowStart and the caller's
// expectations still run. The result is a copy because parsed dies with this call.
WindowStart Start(const Args& args) {
  const WindowArgs parsed = ParseWindowArgs(args);
  const auto* start = std::get_if<WindowStart>(&parsed);
  if (!start) {
    ADD_FAILURE() << "not a start";
    return {};
  }
  return *start;
}

// Gives the message of a usage error and "(no error)" for the other three alternatives. Expected
// messages begin with "quorvex: ", so that text cannot match one by accident.
std::string Error(const Args& args) {
  const WindowArgs parsed = ParseWindowArgs(args);
  const auto* error = std::get_if<WindowUsageError>(&parsed);
  return error ? error->message : "(no error)";
}

// Pins the defaults that the later tests rely on: a setting left alone there must still hold the
// value checked here.
TEST(ParseWindowArgs, NothingStartsAsDesigned) {
  const WindowStart s = Start({});
  EXPECT_FALSE(s.sizeGiven);
  EXPECT_EQ(s.settings.sliders.focalDist, 200);
  EXPECT_EQ(s.settings.sliders.gridRes, 5);
  EXPECT_TRUE(s.settings.boxes.CBray);
  EXPECT_TRUE(s.settings.boxes.CBrisc);
  EXPECT_EQ(s.voxels, 0);
  EXPECT_FALSE(s.beside);
}

TEST(ParseWindowArgs, LayoutBelowOrSide) {
  EXPECT_TRUE(Start({"--layout", "side"}).beside);
  EXPECT_TRUE(Start({"--layout=side", "--grid-res", "9"}).beside);
  // "below" has to set beside back to false, not merely leave it alone, or the earlier "side"
  // would stick.
  EXPECT_FALSE(Start({"--layout", "side", "--layout", "below"}).beside);  // the last wins
  EXPECT_FALSE(Start({"--layout=below"}).beside);
}

// Covers both ends of the range, 1 and 64, in both spellings of an option with a value; 0 and 65
// are among the errors of BadArgumentsAreOneLine.
TEST(ParseWindowArgs, VoxelsFromOneTo64) {
  struct Row {
    Args args;
    int voxels;
  };
  const Row rows[] = {
      {{"--voxels", "1"}, 1},
      {{"--voxels=64"}, 64},
      {{"--voxels", "5", "--grid-res", "9"}, 5},
      {{"--voxels", "8", "--voxels", "16"}, 16},  // the last of a repeated option
  };
  // Three rows share the first argument "--voxels", so the expected count is printed with it to
  // tell a failing row from the others.
  for (const Row& r : rows) EXPECT_EQ(Start(r.args).voxels, r.voxels) << r.args[0] << " " << r.voxels;
  // The option after --voxels must still be parsed: only "5" is taken as its value.
  EXPECT_EQ(Start({"--voxels", "5", "--grid-res", "9"}).settings.sliders.gridRes, 9);
}

TEST(ParseWindowArgs, SettingsAsQuorvexRenderReadsThem) {
  // "-10" and "-45" start with a dash but follow an option that needs a value, so they must be
  // read as numbers and not as options.
  const WindowStart s = Start({"--focal-z", "30", "--grid-res=9", "--cam-x", "-10", "--no-rays",
                               "--size", "640x480", "--focal-z", "-45"});
  EXPECT_EQ(s.settings.sliders.focalZDegrees, -45);  // the last of a repeated option
  EXPECT_EQ(s.settings.sliders.gridRes, 9);
  EXPECT_EQ(s.settings.sliders.camXDegrees, -10);
  EXPECT_FALSE(s.settings.boxes.CBray);
  EXPECT_TRUE(s.settings.boxes.CBrisc);
  EXPECT_TRUE(s.sizeGiven);
  EXPECT_EQ(s.settings.width, 640);
  EXPECT_EQ(s.settings.height, 480);
}

// Each skipped Qt option must take exactly its own arguments. Were "offscreen" or "Fusion" left
// over, it would be an unexpected argument; were "-reverse", which has no value, to take one, it
// would swallow "-display" and leave ":1" behind.
TEST(ParseWindowArgs, QtOptionsPassWithTheirValues) {
  const WindowStart s = Start({"-platform", "offscreen", "--grid-dist", "0", "--style", "Fusion",
                               "-reverse", "-display", ":1", "--no-chords"});
  EXPECT_EQ(s.settings.sliders.gridDist, 0);
  EXPECT_FALSE(s.settings.boxes.CBrisc);
  EXPECT_FALSE(s.sizeGiven);
}

TEST(ParseWindowArgs, HelpAndVersionAnswerWhenReached) {
  EXPECT_TRUE(std::holds_alternative<WindowHelp>(ParseWindowArgs({"--help"})));
  EXPECT_TRUE(std::holds_alternative<WindowVersion>(ParseWindowArgs({"--version"})));
  // Parsing stops at --help, so "--bad" after it is not reported; the "5" before it is the value
  // of --cam-z.
  EXPECT_TRUE(std::holds_alternative<WindowHelp>(ParseWindowArgs({"--cam-z", "5", "--help", "--bad"})));
  // An error before them wins.
  EXPECT_EQ(Error({"--bad", "--help"}), "quorvex: unknown option '--bad'");
}

// The expected texts separate a missing value from an empty one: "--voxels" alone needs a value,
// while "--voxels=" has one that is out of range. For an unknown option the message quotes only
// the name, so "--bogus=1" reads like "--bogus". In the escape row the single ESC byte must come
// out as the four printable characters \x1b.
TEST(ParseWindowArgs, BadArgumentsAreOneLine) {
  struct Row {
    Args args;
    const char* message;
  };
  const Row rows[] = {
      {{"--bogus"}, "quorvex: unknown option '--bogus'"},
      {{"--bogus=1"}, "quorvex: unknown option '--bogus'"},
      {{"-x"}, "quorvex: unknown option '-x'"},
      {{"picture.png"}, "quorvex: unexpected argument 'picture.png'"},
      {{"--focal-z", "181"}, "quorvex: --focal-z must be an integer from -180 to 180"},
      {{"--grid-res"}, "quorvex: --grid-res needs a value: an integer from 1 to 64"},
      {{"--size", "640"}, "quorvex: --size must be WxH, each an integer from 0 to 16384"},
      {{"--no-rays=yes"}, "quorvex: --no-rays takes no value"},
      {{"--help=1"}, "quorvex: --help takes no value"},
      {{"--trace"}, "quorvex: unknown option '--trace'"},  // quorvex-render's, not a setting
      {{"--voxels"}, "quorvex: --voxels needs a value: an integer from 1 to 64"},
      {{"--voxels", "0"}, "quorvex: --voxels must be an integer from 1 to 64"},
      {{"--voxels", "65"}, "quorvex: --voxels must be an integer from 1 to 64"},
      {{"--voxels=+4"}, "quorvex: --voxels must be an integer from 1 to 64"},
      {{"--voxels", "4x"}, "quorvex: --voxels must be an integer from 1 to 64"},
      {{"--voxels="}, "quorvex: --voxels must be an integer from 1 to 64"},
      {{"--\x1b[31mred"}, "quorvex: unknown option '--\\x1b[31mred'"},
      {{"--layout"}, "quorvex: --layout needs a value: below or side"},
      {{"--layout", "Side"}, "quorvex: --layout must be below or side, not 'Side'"},
      {{"--layout="}, "quorvex: --layout must be below or side, not ''"},
  };
  for (const Row& r : rows) {
    const std::string message = Error(r.args);
    EXPECT_EQ(message, r.message);
    // The exact comparison already implies this for a passing row; here it also shows whether a
    // wrong message broke the one-line rule.
    EXPECT_EQ(message.find('\n'), std::string::npos);
  }
}

TEST(WindowUsage, ListsEverySettingAndTheWindowsKeys) {
  const std::string usage = WindowUsage();
  // Looks for fragments only, so the wording and order of the help can change while each of these
  // entries stays present.
  for (const char* option : {"--focal-z DEG", "--grid-res N", "--cam-z DEG", "--no-rays", "--no-chords",
                             "--size WxH", "--labels", "--theme NAME", "--voxels N", "--layout NAME", "--help", "--version", "-platform NAME", "Shift+drag",
                             "Ctrl+Shift+C", "Exit status"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(usage.back(), '\n');
  // help2man and a terminal both take the text line by line: every line within 79
  // columns, the last one ended.
  EXPECT_EQ(usage.rfind("Usage: quorvex [OPTION]...\n", 0), 0u);
  // to is the index of the line break and from that of the line's first character, so to - from is
  // the length without the break: 79 passes, 80 fails. Text after the last break would not be
  // visited, which is why the text is first checked to end in one.
  for (std::size_t from = 0, to; (to = usage.find('\n', from)) != std::string::npos; from = to + 1) {
    EXPECT_LE(to - from, 79u) << usage.substr(from, to - from);
  }
}

}  // namespace
}  // namespace quorvex

/*
 * Checks the setting options in both directions: words applied to a FrameSettings, and a
 * FrameSettings written out as a command line. The round-trip test joins the two by feeding the
 * written line back through KindOfSetting and ApplySetting. Messages and help lines are spelled
 * out here instead of being built from kSliders, so a changed range, default or wording must be
 * changed here as well. The last tests cover what surrounds a copied command: shell quoting, the
 * choice of program word and the sizes that have no command.
 */
#include "products/settings_args.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvex {
namespace {

TEST(KindOfSetting, SlidersAndSizeTakeAValueTheBoxesAreFlags) {
  struct Row {
    const char* name;
    SettingKind kind;
  };
  // The refused names show that matching is exact: "--focal" is only a prefix, "focal-z" lacks the
  // dashes, and "--size=" still carries the '=' that SplitOptionWord would have cut off.
  const Row rows[] = {
      {"--focal-z", SettingKind::WithValue}, {"--grid-res", SettingKind::WithValue},
      {"--cam-z", SettingKind::WithValue},   {"--size", SettingKind::WithValue},
      {"--no-rays", SettingKind::Flag},      {"--no-chords", SettingKind::Flag},
      {"--labels", SettingKind::Flag},       {"--theme", SettingKind::WithValue},
      {"--show-grid", SettingKind::Flag},
      {"--scale", SettingKind::NotASetting},  // quorvex-render's own: the window takes its screen's
      {"--trace", SettingKind::NotASetting}, {"--output", SettingKind::NotASetting},
      {"--focal", SettingKind::NotASetting}, {"focal-z", SettingKind::NotASetting},
      {"--size=", SettingKind::NotASetting}, {"", SettingKind::NotASetting},
  };
  for (const Row& r : rows) EXPECT_EQ(KindOfSetting(r.name), r.kind) << r.name;
}

TEST(ApplySetting, ASliderOptionSetsItsPositionWithinItsRange) {
  FrameSettings s;
  EXPECT_EQ(ApplySetting("--focal-z", "-180", s), std::nullopt);
  // A leading zero is harmless: "064" is read as decimal 64, which is also the top of the range.
  // The -180 above is the bottom of its own.
  EXPECT_EQ(ApplySetting("--grid-res", "064", s), std::nullopt);
  EXPECT_EQ(s.sliders.focalZDegrees, -180);
  EXPECT_EQ(s.sliders.gridRes, 64);
  EXPECT_EQ(s.sliders.focalDist, 200);  // untouched

  struct Row {
    const char* name;
    std::optional<std::string_view> value;
    const char* message;
  };
  // Each row fails for its own reason: one past the top, one below the bottom, a plus sign, a
  // leading space, a fraction. The last two differ in kind: an empty value was given and doesn't
  // fit ("must be"), while nullopt means none was given ("needs a value").
  const Row rows[] = {
      {"--focal-z", "181", "--focal-z must be an integer from -180 to 180"},
      {"--grid-res", "0", "--grid-res must be an integer from 1 to 64"},
      {"--grid-size", "+5", "--grid-size must be an integer from 0 to 1000"},
      {"--grid-dist", " 5", "--grid-dist must be an integer from 0 to 1000"},
      {"--cam-x", "1.5", "--cam-x must be an integer from -180 to 180"},
      {"--cam-y", "", "--cam-y must be an integer from -180 to 180"},
      {"--cam-z", std::nullopt, "--cam-z needs a value: an integer from -180 to 180"},
  };
  for (const Row& r : rows) {
    FrameSettings before;
    EXPECT_EQ(ApplySetting(r.name, r.value, before), r.message) << r.name;
    // 200 is the start position. The --grid-size row is the one that could disturb it, if "+5"
    // were stored despite the message.
    EXPECT_EQ(before.sliders.gridSize, 200);
  }
}

TEST(ApplySetting, SizeIsTwoPlainNumbersJoinedByX) {
  FrameSettings s;
  EXPECT_EQ(ApplySetting("--size", "640x480", s), std::nullopt);
  EXPECT_EQ(s.width, 640);
  EXPECT_EQ(s.height, 480);
  // Both ends of the range at once. A zero side is a valid setting here, although WhyNoCommandLine
  // refuses a command for it.
  EXPECT_EQ(ApplySetting("--size", "0x16384", s), std::nullopt);
  EXPECT_EQ(s.width, 0);
  EXPECT_EQ(s.height, 16384);

  const std::string wrong = "--size must be WxH, each an integer from 0 to 16384";
  // One message serves whichever half is wrong. "5X5" has no lower-case x to split at, "5x-0" has
  // a sign although its value would be 0, and "5x5x5" leaves "5x5" as its height.
  for (const char* value : {"16385x1", "x5", "5x", "5X5", "-1x5", "+5x5", "5x-0", " 5x5", "5x5x5", ""}) {
    FrameSettings t;
    EXPECT_EQ(ApplySetting("--size", value, t), wrong) << value;
    // The start size must survive even where one half is good, as the height is in "16385x1" and
    // the width in "5x-0".
    EXPECT_EQ(t.width, 400);
    EXPECT_EQ(t.height, 300);
  }
  FrameSettings t;
  EXPECT_EQ(ApplySetting("--size", std::nullopt, t),
            "--size needs a value: WxH, each an integer from 0 to 16384");
}

TEST(ApplySetting, FlagsClearTheirBoxOnly) {
  FrameSettings s;
  EXPECT_EQ(ApplySetting("--no-chords", std::nullopt, s), std::nullopt);
  EXPECT_TRUE(s.boxes.CBray);
  EXPECT_FALSE(s.boxes.CBrisc);
  // Applied to the same settings as --no-chords, so the flags add up, in either order of the
  // table.
  EXPECT_EQ(ApplySetting("--no-rays", std::nullopt, s), std::nullopt);
  EXPECT_FALSE(s.boxes.CBray);
}

TEST(ApplySetting, LabelsThemeAndGridSetTheLookOnly) {
  FrameSettings s;
  EXPECT_EQ(ApplySetting("--labels", std::nullopt, s), std::nullopt);
  EXPECT_TRUE(s.look.labels);
  EXPECT_EQ(ApplySetting("--theme", "light", s), std::nullopt);
  EXPECT_EQ(s.look.theme, Theme::Light);
  // Going back to dark shows that --theme can restore its default, which the flags can't do.
  EXPECT_EQ(ApplySetting("--theme", "dark", s), std::nullopt);
  EXPECT_EQ(s.look.theme, Theme::Dark);
  EXPECT_EQ(s.look.scale, 1);
  EXPECT_TRUE(s.boxes.CBray && s.boxes.CBrisc);
  // Theme names match exactly: no capitals, no surrounding spaces, no list and no synonym such as
  // "white".
  for (const char* bad : {"", "Light", "white", "dark,light", " dark"}) {
    EXPECT_EQ(ApplySetting("--theme", bad, s), "--theme must be dark or light") << bad;
  }
  EXPECT_EQ(ApplySetting("--theme", std::nullopt, s), "--theme needs a value: dark or light");
  // The theme was dark before the refused values, so a "Light" taken by mistake would show here.
  EXPECT_EQ(s.look.theme, Theme::Dark);
  EXPECT_FALSE(s.look.grid);
  EXPECT_EQ(ApplySetting("--show-grid", std::nullopt, s), std::nullopt);
  EXPECT_TRUE(s.look.grid);
  EXPECT_TRUE(s.look.labels);
}

TEST(SettingsHelp, OneAlignedLinePerOptionWithRangeAndDefault) {
  const std::string help = SettingsHelp();
  // Each expected line includes its indent and newline, so the search checks the alignment too:
  // every description begins after 23 characters, two of indent and 21 of padded option.
  for (const char* line : {
           "  --focal-z DEG        focal point's Z angle, -180..180 (default 0)\n",
           "  --focal-dist N       focal distance, 0..1000 (default 200)\n",
           "  --grid-res N         rays along each side of the grid, 1..64 (default 5)\n",
           "  --cam-z DEG          camera Z angle, -180..180 (default 0)\n",
           "  --no-rays            leave out the green rays\n",
           "  --labels             name the cube's faces and draw an axis triad\n",
           "  --theme NAME         dark (black background) or light (white) (default dark)\n",
           "  --show-grid          draw the grid of rays: its outline and its n x n points\n",
           "  --size WxH           image size in pixels, each 0..16384 (default 400x300)\n",
       }) {
    EXPECT_NE(help.find(line), std::string::npos) << line;
  }
  // rfind from position 0 can match only at the very start, so this asks that the first slider
  // opens the text. The next check asks that --size closes it.
  EXPECT_EQ(help.rfind("  --focal-z ", 0), 0u);
  EXPECT_TRUE(help.ends_with("(default 400x300)\n"));
}

// "--trace" has 7 characters and gets 14 spaces to reach 21. The long name has 25, already past
// the column, and gets a single space.
TEST(AppendHelpLine, PadsTheOptionToAColumnOrOneSpace) {
  std::string text;
  AppendHelpLine(text, "--trace", "print");
  AppendHelpLine(text, "--a-very-long-option-name", "x");
  EXPECT_EQ(text, "  --trace              print\n  --a-very-long-option-name x\n");
}

TEST(RenderCommandLine, NamesWhatDiffersFromTheStartThenSizeAndOutput) {
  struct Row {
    const char* name;
    FrameSettings settings;
    const char* line;
  };
  FrameSettings start;
  FrameSettings turned;
  turned.sliders.focalZDegrees = 30;
  turned.sliders.gridRes = 9;
  turned.sliders.camXDegrees = -10;
  turned.width = 640;
  turned.height = 480;
  // Copied from turned, so its expected line differs only by the two flags.
  FrameSettings bare = turned;
  bare.boxes = {false, false};
  FrameSettings chordsOnly;
  chordsOnly.boxes.CBray = false;
  // Zero is still written out, because a position is compared with its start and not with zero.
  chordsOnly.sliders.gridDist = 0;
  chordsOnly.width = 1;
  chordsOnly.height = 1;
  FrameSettings looks = chordsOnly;
  // Designated initializers must follow the order in which Look declares its members. The grid is
  // not named and keeps its default until the copy below sets it.
  looks.look = {.labels = true, .scale = 3, .theme = Theme::Light};
  FrameSettings scaled;
  scaled.look.scale = 2;
  FrameSettings grid = looks;
  grid.look.grid = true;
  // The first row is the shortest line possible with this output: --size is written even at its
  // default. The others fix the order of the options, which doesn't depend on the order of the
  // assignments above.
  const Row rows[] = {
      {"the start", start, "quorvex-render --size 400x300 --output f.png"},
      {"labelled, light, scaled", looks,
       "quorvex-render --grid-dist 0 --no-rays --labels --theme light --size 1x1 --scale 3 --output f.png"},
      {"scaled only", scaled, "quorvex-render --size 400x300 --scale 2 --output f.png"},
      {"with the grid of rays", grid,
       "quorvex-render --grid-dist 0 --no-rays --labels --theme light --show-grid --size 1x1 --scale 3 "
       "--output f.png"},
      {"turned", turned,
       "quorvex-render --focal-z 30 --grid-res 9 --cam-x -10 --size 640x480 --output f.png"},
      {"both boxes cleared", bare,
       "quorvex-render --focal-z 30 --grid-res 9 --cam-x -10 --no-rays --no-chords --size "
       "640x480 --output f.png"},
      {"chords only", chordsOnly, "quorvex-render --grid-dist 0 --no-rays --size 1x1 --output f.png"},
  };
  for (const Row& r : rows) EXPECT_EQ(RenderCommandLine(r.settings, "f.png"), r.line) << r.name;
}

// The low pass writes --no-chords, --labels and --theme, the high pass --no-rays and --show-grid,
// so between them every setting option is written and read.
TEST(RenderCommandLine, ReadsBackToTheSameSettings) {
  // Every slider away from its start, at either end of its range.
  for (const bool low : {true, false}) {
    FrameSettings s;
    for (const Slider& slider : kSliders) s.sliders.*slider.position = low ? slider.min : slider.max;
    s.boxes = {low, !low};
    // The two sides differ in both passes, so a swapped width and height would be noticed.
    s.width = low ? 0 : 16384;
    s.height = low ? 7 : 0;
    // The scale and the pin stay at their defaults because their options are not settings:
    // KindOfSetting would refuse them in the loop below.
    s.look = {.labels = low, .theme = low ? Theme::Light : Theme::Dark, .grid = !low};
    const std::string line = RenderCommandLine(s, "out.png");
    // Split at spaces (no word holds one) and read back as quorvex-render would.
    std::vector<std::string> words;
    // The last word ends at line.size(), which moves from one past it and stops the loop.
    for (std::size_t from = 0, to; from <= line.size(); from = to + 1) {
      to = line.find(' ', from);
      if (to == std::string::npos) to = line.size();
      words.push_back(line.substr(from, to - from));
    }
    ASSERT_EQ(words.front(), "quorvex-render");
    ASSERT_EQ(words[words.size() - 2], "--output");
    EXPECT_EQ(words.back(), "out.png");
    FrameSettings back;
    // The flags can only clear a box, so both must be set before reading back.
    back.boxes = {true, true};
    // Starts after the program word and stops before --output and its file, which ApplySetting
    // doesn't know.
    for (std::size_t k = 1; k + 2 < words.size(); ++k) {
      const std::string name = words[k];
      const SettingKind kind = KindOfSetting(name);
      ASSERT_NE(kind, SettingKind::NotASetting) << name;
      std::optional<std::string_view> value;
      // Steps over the value so that it isn't taken for the next option. This is how a negative
      // position such as -180 gets through as a plain word. The view stays valid because words no
      // longer changes.
      if (kind == SettingKind::WithValue) value = words[++k];
      EXPECT_EQ(ApplySetting(name, value, back), std::nullopt) << name;
    }
    for (const Slider& slider : kSliders) {
      EXPECT_EQ(back.sliders.*slider.position, s.sliders.*slider.position) << slider.option;
    }
    EXPECT_EQ(back.boxes.CBray, s.boxes.CBray);
    EXPECT_EQ(back.boxes.CBrisc, s.boxes.CBrisc);
    EXPECT_EQ(back.width, s.width);
    EXPECT_EQ(back.height, s.height);
    EXPECT_EQ(back.look.labels, s.look.labels);
    EXPECT_EQ(back.look.theme, s.look.theme);
    EXPECT_EQ(back.look.grid, s.look.grid);
  }
}

}  // namespace
}  // namespace quorvex

namespace quorvex {
namespace {

// Single quotes keep a space in one word and stop the shell from expanding $HOME. The doubled
// backslash is C++ spelling for the one in '\''.
TEST(ShellWord, PlainWordsStayAndTheRestIsSingleQuoted) {
  const struct {
    const char* word;
    const char* shown;
  } cases[] = {
      {"quorvex-render", "quorvex-render"},
      {"/usr/bin/quorvex-render", "/usr/bin/quorvex-render"},
      {"/home/me/my build/tools/quorvex-render", "'/home/me/my build/tools/quorvex-render'"},
      {"/tmp/it's/quorvex-render", "'/tmp/it'\\''s/quorvex-render'"},
      {"/tmp/$HOME/x", "'/tmp/$HOME/x'"},
      {"", "''"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShellWord(c.word), c.shown) << c.word;
}

TEST(RenderProgramWord, TheBareNameOnlyWhereThePathFindsTheSameProgram) {
  EXPECT_EQ(RenderProgramWord("/usr/bin/quorvex-render", "/usr/bin/quorvex-render"), "quorvex-render");
  EXPECT_EQ(RenderProgramWord("", "/usr/bin/quorvex-render"), "quorvex-render");
  EXPECT_EQ(RenderProgramWord("", ""), "quorvex-render");
  // When both programs exist but differ, the one beside the window wins. The case after it shows
  // that the same holds with nothing on the PATH, and that a space in the path brings quotes.
  EXPECT_EQ(RenderProgramWord("/src/build/tools/quorvex-render", "/usr/bin/quorvex-render"),
            "/src/build/tools/quorvex-render");
  EXPECT_EQ(RenderProgramWord("/src/my build/tools/quorvex-render", ""),
            "'/src/my build/tools/quorvex-render'");
}

TEST(WhyNoCommandLine, EmptyAndOversizedPicturesHaveNone) {
  EXPECT_EQ(WhyNoCommandLine(400, 300), "");
  EXPECT_EQ(WhyNoCommandLine(1, 1), "");
  // The limit itself is allowed; 16385 in the last table is the first side refused.
  EXPECT_EQ(WhyNoCommandLine(kMaxImageSide, kMaxImageSide), "");
  for (const auto& [w, h] : {std::pair{284, 0}, std::pair{0, 300}, std::pair{0, 0}}) {
    EXPECT_NE(WhyNoCommandLine(w, h).find("writes no empty PNG"), std::string::npos) << w << "x" << h;
  }
  // Either side alone is enough: the first pair is too wide, the second too high. Only a part of
  // the message is searched for, so the wording around it may change.
  for (const auto& [w, h] : {std::pair{16984, 429}, std::pair{10, 16385}}) {
    EXPECT_NE(WhyNoCommandLine(w, h).find("no side above 16384"), std::string::npos) << w << "x" << h;
  }
}

}  // namespace
}  // namespace quorvex

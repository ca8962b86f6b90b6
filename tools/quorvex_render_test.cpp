// quorvex-render as a program: what it prints, what it writes and how it exits.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "io/png_reader_test.h"
#include "io/scratch_folder_test.h"
#include "render/frame.h"
#include "render/scene.h"
#include "render/trace_canvas.h"
#include "tools/program_run_test.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;


// The trace the render library gives for these settings, captions first as the window
// writes them: the program must pass every option through to the right slider.
std::string LibraryTrace(const SliderPositions& sliders, CheckBoxes boxes, int W, int H) {
  std::ostringstream out;
  const Scene scene = MakeScene(sliders);
  // Captions and canvas write to one stream, so the order of these calls is the order of the text.
  // The tests compare the whole string with the program's output, so a moved call fails them even
  // when each line is right.
  WriteCaptionTrace(out, MakeCaptions(scene));
  TraceCanvas canvas(out);
  DrawFrame(canvas, W, H, scene, boxes);
  return out.str();
}

// A line's kind is its first word. Drawn lines also keep their last word, the color, so that
// edges, rays and chords are counted apart: "line ... 1 #FFFFFF" counts under "line #FFFFFF".
std::map<std::string, int> CountKinds(const std::vector<std::string>& lines) {
  std::map<std::string, int> count;
  for (const auto& line : lines) {
    const std::string kind = line.substr(0, line.find(' '));
    ++count[kind == "line" ? "line " + line.substr(line.rfind(' ') + 1) : kind];
  }
  return count;
}

TEST(QuorvexRender, DefaultTrace) {
  const ToolRun run = RunRenderer({"--trace"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto lines = Lines(run.out);
  // Ten captions, one clear and twelve edges make 23; the checks below index up to lines[22], so a
  // shorter trace must stop the test here.
  ASSERT_GE(lines.size(), 23u);
  const char* const labels[] = {"LblFz",    "LblFy",   "LblFx",  "LblFdst", "LblGres",
                                "LblGsize", "LblGdst", "LblCax", "LblCay",  "LblCaz"};
  // rfind with position 0 tests for a prefix, and the space after the label keeps a longer name
  // from matching.
  for (std::size_t k = 0; k < 10; ++k) {
    EXPECT_EQ(lines[k].rfind("caption " + std::string(labels[k]) + " ", 0), 0u) << lines[k];
  }
  EXPECT_EQ(lines[0], "caption LblFz Foc. Z (0 deg):");
  EXPECT_EQ(lines[9], "caption LblCaz Cam. Z (0):");
  EXPECT_EQ(lines[10], "clear 400 300");
  // The cube's twelve edges come straight after the clear, before any ray or chord.
  for (std::size_t k = 11; k < 23; ++k) {
    EXPECT_EQ(lines[k].rfind("line ", 0), 0u) << lines[k];
    EXPECT_TRUE(lines[k].ends_with(" 1 #FFFFFF")) << lines[k];
  }
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ellipse 46 146 54 154 #00FFFF"), lines.end());
  // Comparing whole maps also fails on a kind not listed here. The 25s are the 5 x 5 rays of the
  // start grid.
  const std::map<std::string, int> expected = {{"caption", 10}, {"clear", 1},
                                               {"line #FFFFFF", 12}, {"line #00FF00", 25},
                                               {"line #FF0000", 25}, {"ellipse", 25}};
  EXPECT_EQ(CountKinds(lines), expected);
  EXPECT_EQ(run.out, LibraryTrace({}, {}, 400, 300));
}

TEST(QuorvexRender, CheckBoxesLeaveOutTheirLines) {
  struct Case {
    std::vector<std::string> args;
    int rays, chords;
  };
  for (const Case& c : {Case{{"--no-rays"}, 0, 25}, Case{{"--no-chords"}, 25, 0},
                        Case{{"--no-rays", "--no-chords"}, 0, 0}}) {
    std::vector<std::string> args = c.args;
    args.push_back("--trace");
    const ToolRun run = RunRenderer(args);
    ASSERT_EQ(run.status, 0) << run.err;
    // Not const, because operator[] adds a missing kind with count 0; that is how a left-out kind
    // reads as 0 below.
    auto count = CountKinds(Lines(run.out));
    EXPECT_EQ(count["line #00FF00"], c.rays);
    EXPECT_EQ(count["line #FF0000"], c.chords);
    EXPECT_EQ(count["line #FFFFFF"], 12);
    EXPECT_EQ(count["ellipse"], 25);
  }
}

TEST(QuorvexRender, EveryOptionReachesItsSlider) {
  const ToolRun run = RunRenderer({"--focal-z", "-30", "--focal-y=45", "--focal-x", "10", "--focal-dist",
                           "350", "--grid-res", "7", "--grid-size=150", "--grid-dist", "90",
                           "--cam-x", "20", "--cam-y", "-35", "--cam-z=5", "--size", "640x480",
                           "--no-chords", "--trace"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The values follow the member order of SliderPositions, not the names. All ten differ, so two
  // exchanged options show up in the trace.
  const SliderPositions sliders{-30, 45, 10, 350, 7, 150, 90, 20, -35, 5};
  EXPECT_EQ(run.out, LibraryTrace(sliders, {true, false}, 640, 480));
  // The comparison above would still pass if both sides ignored the slider; the literal caption
  // shows that -30 arrived.
  EXPECT_EQ(Lines(run.out)[0], "caption LblFz Foc. Z (-30 deg):");
}

TEST(QuorvexRender, EmptyImageTraces) {
  // An empty size is accepted for the trace alone; with --output or --svg the argument check
  // refuses it.
  const ToolRun run = RunRenderer({"--size", "0x0", "--trace"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[10], "clear 0 0");
}

TEST(QuorvexRender, WritesThePng) {
  ScratchFolder dir;
  // Unequal sides, so that a swapped width and height would be noticed.
  const ToolRun run = RunRenderer({"--size", "123x45", "--output", dir / "f.png"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  const auto png = ReadPng(dir / "f.png");
  ASSERT_EQ(png.error, "");
  EXPECT_EQ(png.width, 123u);
  EXPECT_EQ(png.height, 45u);
  // The default-made second iterator is the end. One entry means that no helper file is left
  // beside the picture.
  std::vector<fs::path> entries(fs::directory_iterator(dir.path()), {});
  EXPECT_EQ(entries.size(), 1u);
}

// The last marker lies over everything: the centre of its box is cyan, which also shows
// red and blue were not swapped on the way to the file.
TEST(QuorvexRender, DefaultPngShowsTheMarker) {
  ScratchFolder dir;
  const ToolRun run = RunRenderer({"--output=" + (dir / "d.png"), "--trace"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, LibraryTrace({}, {}, 400, 300));
  const auto png = ReadPng(dir / "d.png");
  ASSERT_EQ(png.error, "");
  ASSERT_EQ(png.width, 400u);
  ASSERT_EQ(png.height, 300u);
  // The last marker's box in the trace is 46 146 54 154, so its centre is ((46 + 54) / 2, (146 +
  // 154) / 2) = (50, 150). The pixel value has alpha in its top byte.
  EXPECT_EQ(png.At(50, 150), 0xFF00FFFFu);
}

TEST(QuorvexRender, HelpAndVersion) {
  const ToolRun help = RunRenderer({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: quorvex-render", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
  const ToolRun version = RunRenderer({"--version"});
  EXPECT_EQ(version.status, 0);
  // QUORVEX_VERSION is joined to its neighbours at compile time, so it must be a string literal,
  // and the same one the program was built with.
  EXPECT_EQ(version.out, "quorvex-render " QUORVEX_VERSION "\n");
  EXPECT_EQ(version.err, "");
}

TEST(QuorvexRender, ReplacesAnExistingPng) {
  ScratchFolder dir;
  const std::string path = dir / "f.png";
  // Far longer than a 20 x 10 PNG, so writing over it without truncating would leave a tail. The
  // temporary stream closes at the end of this statement, before the program starts.
  std::ofstream(path) << std::string(500000, 'z');
  const ToolRun run = RunRenderer({"--size", "20x10", "--output", path});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto png = ReadPng(path);
  ASSERT_EQ(png.error, "");  // leftovers of the old file would be data after IEND
  EXPECT_EQ(png.width, 20u);
}

// The line says why, as it does for a file.
TEST(QuorvexRender, FullStandardOutputExitsOne) {
  // Every write to /dev/full fails with "no space left", so a program that ignored failed writes
  // would exit 0 here.
  const ToolRun run = RunRenderer({"--trace"}, {.stdoutPath = "/dev/full"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "quorvex-render: cannot write the trace to standard output: No space left on device\n");
}

// An option that changes only outputs not asked for is said on standard error, and the
// run goes on as before.
TEST(QuorvexRender, AnOptionWithoutItsOutputsIsAWarning) {
  ScratchFolder dir;
  const ToolRun run =
      RunRenderer({"--size", "20x10", "--output", dir / "a.png", "--voxels", "4", "--loop"});
  EXPECT_EQ(run.status, 0);
  // Warnings come in the order of the kModifiers table, not of the command line: --loop is first
  // although --voxels was given before it. A new file output that needs voxels would lengthen the
  // second list.
  EXPECT_EQ(run.err,
            "quorvex-render: warning: --loop has no effect without --animation\n"
            "quorvex-render: warning: --voxels has no effect without --explain, --voxel-paths, "
            "--system-matrix or --line-integrals\n");
  EXPECT_EQ(ReadPng(dir / "a.png").width, 20u);
}

}  // namespace
}  // namespace quorvex

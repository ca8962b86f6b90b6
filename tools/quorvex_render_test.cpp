// quorvex-render as a program: what it prints, what it writes and how it exits.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "render/frame.h"
#include "render/scene.h"
#include "render/trace_canvas.h"
#include "tools/png_test_reader.h"

extern char** environ;

namespace quorvex {
namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "quorvex-cli-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct ToolRun {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out, err;
};

// Runs the program with its standard output going to stdoutPath (a file of the
// scratch folder when empty).
ToolRun RunTool(const std::vector<std::string>& args, const std::string& stdoutPath = "") {
  TempDir scratch;
  const std::string outPath = stdoutPath.empty() ? scratch / "stdout" : stdoutPath;
  const std::string errPath = scratch / "stderr";
  std::vector<std::string> argv = {QUORVEX_RENDER_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ToolRun run;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << cargv[0];
    return run;
  }
  int wstatus = 0;
  if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  if (stdoutPath.empty()) run.out = ReadText(outPath);
  run.err = ReadText(errPath);
  return run;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The trace the render library gives for these settings, captions first as the window
// writes them: the program must pass every option through to the right slider.
std::string LibraryTrace(const SliderPositions& sliders, CheckBoxes boxes, int W, int H) {
  std::ostringstream out;
  const Scene scene = MakeScene(sliders);
  WriteCaptionTrace(out, MakeCaptions(scene));
  TraceCanvas canvas(out);
  DrawFrame(canvas, W, H, scene, boxes);
  return out.str();
}

std::map<std::string, int> CountKinds(const std::vector<std::string>& lines) {
  std::map<std::string, int> count;
  for (const auto& line : lines) {
    const std::string kind = line.substr(0, line.find(' '));
    ++count[kind == "line" ? "line " + line.substr(line.rfind(' ') + 1) : kind];
  }
  return count;
}

TEST(QuorvexRender, DefaultTrace) {
  const ToolRun run = RunTool({"--trace"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto lines = Lines(run.out);
  ASSERT_GE(lines.size(), 23u);
  const char* const labels[] = {"LblFz",    "LblFy",   "LblFx",  "LblFdst", "LblGres",
                                "LblGsize", "LblGdst", "LblCax", "LblCay",  "LblCaz"};
  for (std::size_t k = 0; k < 10; ++k) {
    EXPECT_EQ(lines[k].rfind("caption " + std::string(labels[k]) + " ", 0), 0u) << lines[k];
  }
  EXPECT_EQ(lines[0], "caption LblFz Foc. Z (0 deg):");
  EXPECT_EQ(lines[9], "caption LblCaz Cam. Z (0):");
  EXPECT_EQ(lines[10], "clear 400 300");
  for (std::size_t k = 11; k < 23; ++k) {
    EXPECT_EQ(lines[k].rfind("line ", 0), 0u) << lines[k];
    EXPECT_TRUE(lines[k].ends_with(" 1 #FFFFFF")) << lines[k];
  }
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ellipse 46 146 54 154 #00FFFF"), lines.end());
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
    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    auto count = CountKinds(Lines(run.out));
    EXPECT_EQ(count["line #00FF00"], c.rays);
    EXPECT_EQ(count["line #FF0000"], c.chords);
    EXPECT_EQ(count["line #FFFFFF"], 12);
    EXPECT_EQ(count["ellipse"], 25);
  }
}

TEST(QuorvexRender, EveryOptionReachesItsSlider) {
  const ToolRun run = RunTool({"--focal-z", "-30", "--focal-y=45", "--focal-x", "10", "--focal-dist",
                           "350", "--grid-res", "7", "--grid-size=150", "--grid-dist", "90",
                           "--cam-x", "20", "--cam-y", "-35", "--cam-z=5", "--size", "640x480",
                           "--no-chords", "--trace"});
  ASSERT_EQ(run.status, 0) << run.err;
  const SliderPositions sliders{-30, 45, 10, 350, 7, 150, 90, 20, -35, 5};
  EXPECT_EQ(run.out, LibraryTrace(sliders, {true, false}, 640, 480));
  EXPECT_EQ(Lines(run.out)[0], "caption LblFz Foc. Z (-30 deg):");
}

TEST(QuorvexRender, EmptyImageTraces) {
  const ToolRun run = RunTool({"--size", "0x0", "--trace"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[10], "clear 0 0");
}

TEST(QuorvexRender, WritesThePng) {
  TempDir dir;
  const ToolRun run = RunTool({"--size", "123x45", "--output", dir / "f.png"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  const auto png = ReadPng(dir / "f.png");
  ASSERT_EQ(png.error, "");
  EXPECT_EQ(png.width, 123u);
  EXPECT_EQ(png.height, 45u);
  std::vector<fs::path> entries(fs::directory_iterator(dir.path()), {});
  EXPECT_EQ(entries.size(), 1u);
}

// The last marker lies over everything: the centre of its box is cyan, which also shows
// red and blue were not swapped on the way to the file.
TEST(QuorvexRender, DefaultPngShowsTheMarker) {
  TempDir dir;
  const ToolRun run = RunTool({"--output=" + (dir / "d.png"), "--trace"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, LibraryTrace({}, {}, 400, 300));
  const auto png = ReadPng(dir / "d.png");
  ASSERT_EQ(png.error, "");
  ASSERT_EQ(png.width, 400u);
  ASSERT_EQ(png.height, 300u);
  EXPECT_EQ(png.At(50, 150), 0xFF00FFFFu);
}

TEST(QuorvexRender, HelpAndVersion) {
  const ToolRun help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: quorvex-render", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
  const ToolRun version = RunTool({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "quorvex-render " QUORVEX_VERSION "\n");
  EXPECT_EQ(version.err, "");
}

TEST(QuorvexRender, BadArgumentsExitTwoAndWriteNothing) {
  TempDir dir;
  const std::string png = dir / "never.png";
  struct Case {
    std::vector<std::string> args;
    std::string firstLine;
  };
  const Case cases[] = {
      {{}, "quorvex-render: nothing to do: give --trace, --output FILE.png or both"},
      {{"--output", png, "--frobnicate"}, "quorvex-render: unknown option '--frobnicate'"},
      {{"--output", png, "--focal-z", "181"},
       "quorvex-render: --focal-z must be an integer from -180 to 180"},
      {{"--trace", "--output", png, "--grid-res", "x"},
       "quorvex-render: --grid-res must be an integer from 1 to 64"},
      {{"--trace", "--grid-dist=99999999999999999999"},
       "quorvex-render: --grid-dist must be an integer from 0 to 1000"},
      {{"--trace", "--size", "400"}, "quorvex-render: --size must be WxH, each an integer from 0 to 16384"},
      {{"--trace", "--output", png, "--cam-y"},
       "quorvex-render: --cam-y needs a value: an integer from -180 to 180"},
      {{"--trace", "--size", "0x10", "--output", png},
       "quorvex-render: --output needs a --size of at least 1x1, a PNG cannot be empty (got 0x10)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstLine);
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    const auto lines = Lines(run.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.firstLine);
    EXPECT_FALSE(fs::exists(png));
  }
  // Without any output the usage follows the message.
  EXPECT_NE(RunTool({}).err.find("Usage: quorvex-render"), std::string::npos);
}

TEST(QuorvexRender, UnwritablePngExitsOneWithNothingLeft) {
  TempDir dir;
  fs::create_directory(dir.path() / "sub");
  const std::string existing = dir / "old.png";
  std::ofstream(existing) << "old";
  struct Case {
    std::string target, reason;
  };
  const Case cases[] = {
      {dir / "missing/f.png", "the folder does not exist"},
      {dir / "sub", "it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const ToolRun run = RunTool({"--trace", "--output", c.target});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quorvex-render: cannot write '" + c.target + "': " + c.reason + "\n");
    EXPECT_EQ(run.out, "");  // no trace of a run that failed
  }
  std::vector<fs::path> entries(fs::directory_iterator(dir.path()), {});
  EXPECT_EQ(entries.size(), 2u);  // sub and old.png, nothing else
  EXPECT_TRUE(fs::is_empty(dir.path() / "sub"));
}

TEST(QuorvexRender, ReplacesAnExistingPng) {
  TempDir dir;
  const std::string path = dir / "f.png";
  std::ofstream(path) << std::string(500000, 'z');
  const ToolRun run = RunTool({"--size", "20x10", "--output", path});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto png = ReadPng(path);
  ASSERT_EQ(png.error, "");  // leftovers of the old file would be data after IEND
  EXPECT_EQ(png.width, 20u);
}

TEST(QuorvexRender, FullStandardOutputExitsOne) {
  const ToolRun run = RunTool({"--trace"}, "/dev/full");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "quorvex-render: cannot write the trace to standard output\n");
}

}  // namespace
}  // namespace quorvex

// The quorvex-render command line: every option in both forms, and every way to get it wrong.
#include "tools/render_args.h"

#include "io/terminal_quote.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quorvex {
namespace {

using Args = std::vector<std::string>;

// Parses args and returns a copy of the request, since the variant it sits in is local. When the
// answer is something else, the failure is recorded with the parser's own message and a default
// request is returned. The test then goes on, so later expectations may fail as well; the "not a
// request" line is the one to read first.
RenderRequest Request(const Args& args) {
  const RenderArgs parsed = ParseRenderArgs(args);
  const auto* request = std::get_if<RenderRequest>(&parsed);
  if (request == nullptr) {
    const auto* error = std::get_if<UsageError>(&parsed);
    ADD_FAILURE() << "not a request: " << (error ? error->message : "help or version");
    return {};
  }
  return *request;
}

// The counterpart of Request for lines that must be refused. "accepted" is reported for help and
// version too, since whatever is not a UsageError lands there, and the empty error returned then
// fails the caller's comparison of messages.
UsageError Error(const Args& args) {
  const RenderArgs parsed = ParseRenderArgs(args);
  const auto* error = std::get_if<UsageError>(&parsed);
  if (error == nullptr) {
    ADD_FAILURE() << "accepted";
    return {};
  }
  return *error;
}

// Names a case in SCOPED_TRACE. The brackets keep empty arguments and spaces visible: {"--output",
// ""} reads "[--output][]".
std::string Joined(const Args& args) {
  std::string text;
  for (const auto& a : args) text += "[" + a + "]";
  return text;
}

// One slider as the command line should treat it. The member pointer lets a single loop set and
// read whichever field of SliderPositions the option stands for; lo and hi are both accepted
// values.
struct SliderOption {
  const char* name;
  int SliderPositions::*field;
  int lo, hi;
};

// Written out by hand instead of being read from the parser's side, so a changed range or a
// swapped field fails here. The order of the rows matters: the test of the defaults pairs its
// expected values with them by index.
const SliderOption kSliderOptions[] = {
    {"--focal-z", &SliderPositions::focalZDegrees, -180, 180},
    {"--focal-y", &SliderPositions::focalYDegrees, -180, 180},
    {"--focal-x", &SliderPositions::focalXDegrees, -180, 180},
    {"--focal-dist", &SliderPositions::focalDist, 0, 1000},
    {"--grid-res", &SliderPositions::gridRes, 1, 64},
    {"--grid-size", &SliderPositions::gridSize, 0, 1000},
    {"--grid-dist", &SliderPositions::gridDist, 0, 1000},
    {"--cam-x", &SliderPositions::camXDegrees, -180, 180},
    {"--cam-y", &SliderPositions::camYDegrees, -180, 180},
    {"--cam-z", &SliderPositions::camZDegrees, -180, 180},
};

// Checks what a request holds when no setting is given. --trace is there because a line without an
// output is an error, and it leaves the sliders, the boxes and the size alone.
TEST(RenderArgs, DefaultsAreTheWindowsStartPositions) {
  const RenderRequest r = Request({"--trace"});
  // One value for each row of kSliderOptions, in the same order: 200 is the focal distance, 5 the
  // grid resolution, then 200 twice for the grid's size and distance. The loop runs over the rows,
  // so a slider added there needs its value here. Other tests lean on the 5: their ray messages
  // say "from 0 to 4".
  const int expected[] = {0, 0, 0, 200, 5, 200, 200, 0, 0, 0};
  for (std::size_t k = 0; k < std::size(kSliderOptions); ++k) {
    EXPECT_EQ(r.sliders.*(kSliderOptions[k].field), expected[k]) << kSliderOptions[k].name;
  }
  EXPECT_TRUE(r.boxes.CBray);
  EXPECT_TRUE(r.boxes.CBrisc);
  EXPECT_EQ(r.width, 400);
  EXPECT_EQ(r.height, 300);
  EXPECT_TRUE(r.trace);
  EXPECT_EQ(r.output, "");
}

// Each option sets its own slider and no other, at both ends of its range and in both
// forms; a value one past either end is refused with the option's range in the message.
TEST(RenderArgs, SliderOptionsSetTheirSliderOnly) {
  for (const SliderOption& o : kSliderOptions) {
    const std::string name = o.name;
    // Both ends and a value inside. The + 1 keeps the inner value of the angles off their default:
    // (-180 + 180) / 2 + 1 is 1, where plain halving would give 0 and an ignored option would
    // pass. For --grid-res it is 65 / 2 + 1 = 33.
    for (const int value : {o.lo, o.hi, (o.lo + o.hi) / 2 + 1}) {
      const std::string text = std::to_string(value);
      for (const Args& args : {Args{name, text, "--trace"}, Args{name + "=" + text, "--trace"}}) {
        SCOPED_TRACE(Joined(args));
        // Starts from the default positions and changes the one field, so the comparison of all
        // the rows below also notices an option that writes into a neighbour's slider.
        SliderPositions expected;
        expected.*(o.field) = value;
        const RenderRequest r = Request(args);
        for (const SliderOption& other : kSliderOptions) {
          EXPECT_EQ(r.sliders.*(other.field), expected.*(other.field)) << other.name;
        }
      }
    }
    const std::string range =
        "quorvex-render: " + name + " must be an integer from " + std::to_string(o.lo) + " to " +
        std::to_string(o.hi);
    // The nearest values outside, such as 0 and 65 for --grid-res or -181 and 181 for an angle.
    // They are well-formed integers, so what refuses them is the range check and not the reading
    // of digits.
    for (const int value : {o.lo - 1, o.hi + 1}) {
      SCOPED_TRACE(name + " " + std::to_string(value));
      EXPECT_EQ(Error({name, std::to_string(value), "--trace"}).message, range);
      EXPECT_EQ(Error({name + "=" + std::to_string(value), "--trace"}).message, range);
    }
  }
}

// A leading '-' must not make the parser take a value for an option. "-0" is a legal spelling of
// 0, since the sign is optional and the digits after it are read as usual.
TEST(RenderArgs, NegativeValuesAreValuesNotOptions) {
  EXPECT_EQ(Request({"--focal-z", "-30", "--trace"}).sliders.focalZDegrees, -30);
  EXPECT_EQ(Request({"--cam-y=-180", "--trace"}).sliders.camYDegrees, -180);
  EXPECT_EQ(Request({"--cam-x", "-0", "--trace"}).sliders.camXDegrees, 0);
  // The word after an option is its value whatever it looks like.
  EXPECT_EQ(Error({"--focal-z", "--trace"}).message,
            "quorvex-render: --focal-z must be an integer from -180 to 180");
  // The first --trace is used up as the file name and the second one is the flag, so the output is
  // a file called "--trace".
  EXPECT_EQ(Request({"--output", "--trace", "--trace"}).output, "--trace");
}

// Mixes the two forms on purpose: the later value must win whether it came as a separate word or
// after '='. The first size, 10x20, must leave nothing behind in either side. A flag given twice
// stays set; --no-rays does not toggle the rays back on.
TEST(RenderArgs, RepeatedOptionKeepsItsLastValue) {
  const RenderRequest r = Request({"--grid-res", "3", "--size", "10x20", "--output", "a.png",
                                   "--grid-res=64", "--trace", "--size=30x40", "--output=b.png",
                                   "--trace", "--no-rays", "--no-rays"});
  EXPECT_EQ(r.sliders.gridRes, 64);
  EXPECT_EQ(r.width, 30);
  EXPECT_EQ(r.height, 40);
  EXPECT_EQ(r.output, "b.png");
  EXPECT_TRUE(r.trace);
  EXPECT_FALSE(r.boxes.CBray);
}

TEST(RenderArgs, FlagsAndOutputs) {
  struct Case {
    Args args;
    bool CBray, CBrisc, trace;
    std::string output;
  };
  // --no-rays clears CBray and --no-chords clears CBrisc, each without touching the other. An
  // option ends at its first '=', so "--output=a=b.png" names the file "a=b.png". A lone "-" is
  // kept as the path of --output.
  const Case cases[] = {
      {{"--no-rays", "--trace"}, false, true, true, ""},
      {{"--no-chords", "--trace"}, true, false, true, ""},
      {{"--no-chords", "--no-rays", "--trace"}, false, false, true, ""},
      {{"--output", "f.png"}, true, true, false, "f.png"},
      {{"--output=dir/f.png"}, true, true, false, "dir/f.png"},
      {{"--output=a=b.png"}, true, true, false, "a=b.png"},
      {{"--output", "-"}, true, true, false, "-"},
      {{"--trace", "--output", "f.png"}, true, true, true, "f.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const RenderRequest r = Request(c.args);
    EXPECT_EQ(r.boxes.CBray, c.CBray);
    EXPECT_EQ(r.boxes.CBrisc, c.CBrisc);
    EXPECT_EQ(r.trace, c.trace);
    EXPECT_EQ(r.output, c.output);
  }
}

TEST(RenderArgs, DataAndVectorOutputsCombineWithTheOthers) {
  struct Case {
    Args args;
    bool trace;
    std::string output, svg, projection, hits;
  };
  // Each row lists all the paths it expects, empty ones included, so a path stored under the wrong
  // output shows up twice: once missing and once unexpected. In {"--svg", "--hits"} the second
  // word is the SVG's file name, which leaves hits empty. Clashes are judged on the last paths,
  // once the line has been read.
  const Case cases[] = {
      {{"--svg", "f.svg"}, false, "", "f.svg", "", ""},
      {{"--projection=p.png"}, false, "", "", "p.png", ""},
      {{"--hits", "h.csv"}, false, "", "", "", "h.csv"},
      {{"--hits", "-"}, false, "", "", "", "-"},
      {{"--hits=-", "--output", "f.png"}, false, "f.png", "", "", "-"},
      // To every output but --hits, "-" is a file name.
      {{"--hits", "-", "--svg", "-"}, false, "", "-", "", "-"},
      {{"--trace", "--output", "f.png", "--svg", "f.svg", "--projection", "p.png", "--hits",
        "h.csv"},
       true, "f.png", "f.svg", "p.png", "h.csv"},
      {{"--svg", "--hits"}, false, "", "--hits", "", ""},
      // A repeated output keeps its last path, so an earlier clash is no clash.
      {{"--svg", "a", "--hits", "a", "--hits", "b"}, false, "", "a", "", "b"},
      // After a symbolic link d, d/.. need not be the current folder.
      {{"--svg", "d/../f", "--hits", "f"}, false, "", "d/../f", "", "f"},
      {{"--svg", "d/f", "--hits", "f"}, false, "", "d/f", "", "f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const RenderRequest r = Request(c.args);
    EXPECT_EQ(r.trace, c.trace);
    EXPECT_EQ(r.output, c.output);
    EXPECT_EQ(r.svg, c.svg);
    EXPECT_EQ(r.projection, c.projection);
    EXPECT_EQ(r.hits, c.hits);
  }
}

// The voxel grid is a setting of the run: alone it asks for nothing, and the outputs that
// follow rays through it take it in any order; the chords' array needs no grid.
TEST(RenderArgs, VoxelOutputsAndTheirGrid) {
  struct Case {
    Args args;
    int voxels;
    std::string projectionData, voxelPaths, systemMatrix, lineIntegrals;
  };
  // voxels is 0 when no grid was given, which no accepted --voxels value can produce. "0064" is
  // decimal 64, as a leading zero does not mean octal, and of 5 and 7 the later one stays. The
  // rows put --voxels before, after and between the outputs that need it, so the need can be
  // checked only after the last argument.
  const Case cases[] = {
      {{"--projection-data", "p.npy"}, 0, "p.npy", "", "", ""},
      {{"--voxels", "1", "--voxel-paths", "v.csv"}, 1, "", "v.csv", "", ""},
      {{"--voxel-paths=-", "--voxels=1024"}, 1024, "", "-", "", ""},
      {{"--voxels", "0064", "--system-matrix", "m.mtx"}, 64, "", "", "m.mtx", ""},
      {{"--line-integrals", "l.npy", "--voxels", "5", "--voxels", "7"}, 7, "", "", "", "l.npy"},
      // "-" is a file name to every output but the two CSVs.
      {{"--voxels", "2", "--system-matrix", "-", "--line-integrals", "./-/x", "--voxel-paths",
        "-"},
       2, "", "-", "-", "./-/x"},
      {{"--voxels", "3", "--trace"}, 3, "", "", "", ""},
      {{"--voxels", "3", "--projection-data", "p.npy", "--voxel-paths", "v.csv",
        "--system-matrix", "m.mtx", "--line-integrals", "l.npy", "--hits", "-"},
       3, "p.npy", "v.csv", "m.mtx", "l.npy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const RenderRequest r = Request(c.args);
    EXPECT_EQ(r.voxels, c.voxels);
    EXPECT_EQ(r.projectionData, c.projectionData);
    EXPECT_EQ(r.voxelPaths, c.voxelPaths);
    EXPECT_EQ(r.systemMatrix, c.systemMatrix);
    EXPECT_EQ(r.lineIntegrals, c.lineIntegrals);
  }
}

TEST(RenderArgs, VoxelMistakes) {
  // The same words end three kinds of message: an output that lacks its grid, a --voxels without a
  // value and a value that is refused. Changing the limits must change all of them together.
  const std::string range = "an integer from 1 to 1024";
  struct Case {
    Args args;
    std::string message;
  };
  // In a clash the two options are named in a fixed order, not in that of the command line:
  // --voxel-paths comes first in one row, yet the message says "--hits and --voxel-paths". Between
  // two of these file outputs the path is spelled as the second one named has it, hence 'd.csv'
  // and not './d.csv'.
  std::vector<Case> cases = {
      {{"--voxel-paths", "v.csv"}, "--voxel-paths needs --voxels N: the voxel grid's side, " + range},
      {{"--system-matrix=m.mtx", "--trace"},
       "--system-matrix needs --voxels N: the voxel grid's side, " + range},
      {{"--hits", "h.csv", "--line-integrals", "l.npy"},
       "--line-integrals needs --voxels N: the voxel grid's side, " + range},
      {{"--trace", "--voxels"}, "--voxels needs a value: " + range},
      {{"--voxel-paths", ""}, "--voxel-paths needs a file name"},
      {{"--system-matrix="}, "--system-matrix needs a file name"},
      // One standard output, one file per output, the voxel grid or not.
      {{"--voxels", "4", "--trace", "--voxel-paths", "-"},
       "--trace and --voxel-paths - cannot both write to standard output"},
      {{"--voxels", "4", "--voxel-paths", "-", "--hits", "-"},
       "--hits and --voxel-paths - cannot both write to standard output"},
      {{"--voxels", "4", "--voxel-paths", "d.csv", "--hits", "./d.csv"},
       "--hits and --voxel-paths both name 'd.csv': give each output its own file"},
      {{"--voxels", "4", "--line-integrals", "a.npy", "--projection-data", "a.npy"},
       "--projection-data and --line-integrals both name 'a.npy': give each output its own file"},
  };
  // Anything but plain digits from 1 to 1024 is refused, in both forms.
  for (const char* value : {"0", "1025", "-1", "-0", "", "+4", " 4", "4 ", "4.0", "1e3", "0x10",
                            "four", "99999999999999999999"}) {
    // An empty word is still a value, so it is answered with "must be"; "needs a value" is for a
    // --voxels that ends the line. The twenty nines do not fit in 64 bits and must be refused like
    // any other number that is too large, not wrapped into the range.
    cases.push_back({{"--voxels", value, "--trace"}, "--voxels must be " + range});
    cases.push_back({{std::string("--voxels=") + value, "--trace"}, "--voxels must be " + range});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const UsageError e = Error(c.args);
    EXPECT_EQ(e.message, "quorvex-render: " + c.message);
    EXPECT_FALSE(e.showUsage);
  }
}

TEST(RenderArgs, AnimationOptions) {
  struct Case {
    Args args;
    const char* slider;  // the swept slider's option
    int from, to, step, fps;
    bool loop;
    std::string animation, output;
  };
  // The command line names the slider without dashes, while the parsed sweep points to an entry
  // whose option has them: "focal-z" is compared with "--focal-z". The first row gives no --fps
  // and so fixes the default of 25. "cam-x=0:0:5" has equal ends and is still a valid sweep, and
  // 64:1:-1 runs downwards with a negative step.
  const Case cases[] = {
      {{"--sweep", "focal-z=-30:30:10", "--animation", "a.png"}, "--focal-z", -30, 30, 10, 25, false,
       "a.png", ""},
      {{"--sweep=grid-res=64:1:-1", "--animation=a.png", "--fps=100", "--loop"}, "--grid-res", 64, 1,
       -1, 100, true, "a.png", ""},
      // The swept slider may be set too: it decides the other outputs' frame.
      {{"--focal-z", "90", "--output", "o.png", "--animation", "-", "--fps", "1", "--sweep",
        "cam-x=0:0:5"},
       "--cam-x", 0, 0, 5, 1, false, "-", "o.png"},
      // The last of a repeated option wins, as everywhere.
      {{"--sweep", "cam-y=1:2:1", "--sweep", "cam-z=3:1:-1", "--animation", "b.png", "--animation",
        "c.png", "--fps", "10", "--fps", "0012"},
       "--cam-z", 3, 1, -1, 12, false, "c.png", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const RenderRequest r = Request(c.args);
    // Must be an ASSERT: the lines after it read through r.sweep, which is empty if the line was
    // refused and Request returned its default.
    ASSERT_TRUE(r.sweep.has_value());
    EXPECT_STREQ(r.sweep->slider->option, c.slider);
    EXPECT_EQ(r.sweep->from, c.from);
    EXPECT_EQ(r.sweep->to, c.to);
    EXPECT_EQ(r.sweep->step, c.step);
    EXPECT_EQ(r.timing.fps, c.fps);
    EXPECT_EQ(r.timing.loop, c.loop);
    EXPECT_EQ(r.animation, c.animation);
    EXPECT_EQ(r.output, c.output);
  }
  // Without them, no animation: the request of today.
  const RenderRequest plain = Request({"--output", "o.png", "--fps", "5", "--loop"});
  // --fps and --loop by themselves must neither start an animation nor turn the line into an
  // error; the PNG output is made as if they were absent.
  EXPECT_FALSE(plain.sweep.has_value());
  EXPECT_EQ(plain.animation, "");
}

TEST(RenderArgs, AnimationMistakes) {
  const std::string fps = "an integer from 1 to 100";
  struct Case {
    Args args;
    std::string message;
  };
  // --sweep and --animation are checked as a pair, so either one alone is an error even when
  // another output was given. FROM and TO are each held to the swept slider's range, and STEP must
  // be non-zero and point from FROM to TO: 10:0:1 would move away from 0. When an animation
  // clashes with another output, the path is spelled as that output has it: './a.png' from
  // --output, not 'a.png'.
  std::vector<Case> cases = {
      {{"--sweep", "focal-z=0:10:1"}, "--sweep needs --animation FILE.png: the file of its frames"},
      {{"--sweep", "focal-z=0:10:1", "--output", "o.png"},
       "--sweep needs --animation FILE.png: the file of its frames"},
      {{"--animation", "a.png"}, "--animation needs --sweep SLIDER=FROM:TO:STEP: the slider it moves"},
      {{"--animation", "a.png", "--trace"},
       "--animation needs --sweep SLIDER=FROM:TO:STEP: the slider it moves"},
      {{"--animation"}, "--animation needs a file name"},
      {{"--sweep", "focal-z=0:1:1", "--animation="}, "--animation needs a file name"},
      {{"--animation", "a.png", "--sweep"}, "--sweep needs a value: SLIDER=FROM:TO:STEP"},
      {{"--sweep", "focal-z", "--animation", "a.png"},
       "--sweep must be SLIDER=FROM:TO:STEP, as in focal-z=-30:30:10"},
      {{"--sweep", "--focal-z=0:1:1", "--animation", "a.png"},
       "--sweep has no slider '--focal-z': one of focal-z, focal-y, focal-x, focal-dist, grid-res, "
       "grid-size, grid-dist, cam-x, cam-y, cam-z"},
      {{"--sweep", "grid-res=0:5:1", "--animation", "a.png"},
       "--sweep grid-res: FROM must be an integer from 1 to 64"},
      {{"--sweep", "focal-dist=0:1001:1", "--animation", "a.png"},
       "--sweep focal-dist: TO must be an integer from 0 to 1000"},
      {{"--sweep", "cam-x=0:10:0", "--animation", "a.png"}, "--sweep cam-x: STEP must be a non-zero integer"},
      {{"--sweep", "cam-x=10:0:1", "--animation", "a.png"},
       "--sweep cam-x: STEP must be negative to go from 10 to 0"},
      {{"--sweep", "cam-x=0:10:1", "--animation", "a.png", "--fps"}, "--fps needs a value: " + fps},
      {{"--loop=yes", "--sweep", "cam-x=0:10:1", "--animation", "a.png"}, "--loop takes no value"},
      {{"--size", "0x10", "--sweep", "cam-x=0:10:1", "--animation", "a.png"},
       "--animation needs a --size of at least 1x1, a PNG cannot be empty (got 0x10)"},
      {{"--sweep", "cam-x=0:10:1", "--animation", "a.png", "--output", "./a.png"},
       "--output and --animation both name './a.png': give each output its own file"},
      {{"--sweep", "cam-x=0:10:1", "--animation", "x", "--voxels", "2", "--voxel-paths", "x"},
       "--voxel-paths and --animation both name 'x': give each output its own file"},
  };
  // The limits are 1 and 100, so 0 and 101 are the nearest refused values. "25fps" begins with a
  // good number but is refused, because the whole word has to be digits.
  for (const char* value : {"0", "101", "-1", "+5", " 5", "5.0", "25fps", ""}) {
    cases.push_back({{"--sweep", "cam-x=0:10:1", "--animation", "a.png", "--fps", value}, "--fps must be " + fps});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const UsageError e = Error(c.args);
    EXPECT_EQ(e.message, "quorvex-render: " + c.message);
    EXPECT_FALSE(e.showUsage);
  }
  // "-" names standard output for the CSV only: beside an animation called "-" it is no file.
  EXPECT_EQ(Request({"--sweep", "cam-x=0:1:1", "--animation", "-", "--hits", "-"}).hits, "-");
}

TEST(RenderArgs, ProjectionRange) {
  // No option and "full" give the same range, so the default has to be tested without the option.
  EXPECT_EQ(Request({"--projection", "p.png"}).projectionRange, ProjectionRange::Full);
  EXPECT_EQ(Request({"--projection", "p.png", "--projection-range", "chords"}).projectionRange,
            ProjectionRange::Chords);
  EXPECT_EQ(Request({"--projection-range=chords", "--projection-range=full", "--trace"}).projectionRange,
            ProjectionRange::Full);
  const std::string message = "quorvex-render: --projection-range must be full or chords";
  EXPECT_EQ(Error({"--trace", "--projection-range"}).message, message);
  // The names are matched exactly: no capitals, no trimming of the trailing space. A refused value
  // is quoted after the message, even the empty one, whereas the missing value tested above has
  // nothing to quote.
  for (const char* bad : {"Chords", "", "min", "chords "}) {
    EXPECT_EQ(Error({"--trace", "--projection-range", bad}).message,
              message + " (got " + QuoteForTerminal(bad) + ")");
  }
}

TEST(RenderArgs, ExplainTakesOneRayOfTheGrid) {
  // Row 4 is the last one of the default grid of 5, as rows and columns count from 0. The next
  // line gives --explain before the --grid-res 64 that makes 63,63 valid, so the ray can be held
  // against the grid only after the whole line is read.
  EXPECT_EQ(Request({"--explain", "4,0"}).explain, (RayCell{4, 0}));
  EXPECT_EQ(Request({"--explain=63,63", "--grid-res", "64"}).explain, (RayCell{63, 63}));
  EXPECT_EQ(Request({"--explain", "0,0", "--hits", "h.csv", "--voxels", "3"}).explain,
            (RayCell{0, 0}));
  EXPECT_FALSE(Request({"--trace"}).explain.has_value());
  EXPECT_EQ(Request({"--explain-slabs", "2,3"}).explainSlabs, (RayCell{2, 3}));
  EXPECT_FALSE(Request({"--explain-slabs", "2,3"}).explain.has_value());
  EXPECT_FALSE(Request({"--explain", "2,3"}).explainSlabs.has_value());
  // The message for a ray that cannot be read at all. A ray that reads well but lies beyond the
  // grid gets the "outside the grid" message instead, so that the user learns which --grid-res was
  // in force.
  const std::string form = "--explain needs ROW,COLUMN: two integers from 0, a ray's row and column";
  struct Case {
    Args args;
    std::string message;
  };
  // With --grid-res 2 the rows and columns run from 0 to 1, so 0,2 is already outside. In the
  // pairs that share standard output, the CSVs appear with their "-" because they use it only when
  // told to, while --trace and the two explanations are named bare.
  std::vector<Case> cases = {
      {{"--explain"}, form},
      {{"--explain", "5,0"}, "--explain 5,0 is outside the grid: rows and columns run from 0 to 4 (--grid-res 5)"},
      {{"--explain", "0,2", "--grid-res", "2"},
       "--explain 0,2 is outside the grid: rows and columns run from 0 to 1 (--grid-res 2)"},
      {{"--explain", "1,1", "--trace"}, "--trace and --explain cannot both write to standard output"},
      {{"--explain", "1,1", "--hits", "-"}, "--hits - and --explain cannot both write to standard output"},
      {{"--voxels", "2", "--voxel-paths", "-", "--explain", "1,1"},
       "--voxel-paths - and --explain cannot both write to standard output"},
      // --explain-slabs reads its ray as --explain does, and shares standard output with none.
      {{"--explain-slabs"},
       "--explain-slabs needs ROW,COLUMN: two integers from 0, a ray's row and column"},
      {{"--explain-slabs", "1;1"},
       "--explain-slabs needs ROW,COLUMN: two integers from 0, a ray's row and column (got '1;1')"},
      {{"--explain-slabs", "0,5"},
       "--explain-slabs 0,5 is outside the grid: rows and columns run from 0 to 4 (--grid-res 5)"},
      {{"--hits", "h.csv", "--explain-slabs", "0099999999999999999999,0"},
       "--explain-slabs 99999999999999999999,0 is outside the grid: rows and columns run from 0 to 4 "
       "(--grid-res 5)"},
      {{"--explain-slabs", "1,1", "--trace"}, "--trace and --explain-slabs cannot both write to standard output"},
      {{"--explain-slabs", "1,1", "--hits", "-"},
       "--hits - and --explain-slabs cannot both write to standard output"},
      {{"--explain-slabs", "1,1", "--explain", "1,1"},
       "--explain and --explain-slabs cannot both write to standard output"},
  };
  // These fail on their form, and the value is quoted as it was typed. "0,-99999999999" belongs
  // here and not with the rays outside the grid: a minus sign is no part of a ray, whatever the
  // number behind it.
  for (const char* value : {"3", "3,", ",3", "-1,0", "0,-1", "1,2,3", "a,b", " 1,1", "1;1", "+1,0",
                            "1e3,0", "0,-99999999999"}) {
    cases.push_back({{"--explain", value}, form + " (got '" + value + "')"});
  }
  // Beyond the largest grid, however large, a ray is outside this one, shown without
  // leading zeros.
  const std::string outside =
      " is outside the grid: rows and columns run from 0 to 4 (--grid-res 5)";
  for (const auto& [value, shown] : std::vector<std::pair<std::string, std::string>>{
           {"64,0", "64,0"},
           {"2147483647,0", "2147483647,0"},
           {"0,2147483648", "0,2147483648"},
           {"99999999999999999999,3", "99999999999999999999,3"},
           {"123456789012345678901,3", "1234567890\u20262345678901,3"},
           {"0064,0007", "64,7"},
           {"1" + std::string(5000, '0') + "9,0", "1000000000\u20260000000009,0"}}) {
    cases.push_back({{"--explain", value}, "--explain " + shown + outside});
  }
  // 4294967296 is 2 to the power 32. Cut to 32 bits it would be 0, and 0,0 is a ray of this grid,
  // so this row fails if the number is ever narrowed before it is checked.
  cases.push_back({{"--explain", "4294967296,0", "--grid-res", "2"},
                   "--explain 4294967296,0 is outside the grid: rows and columns run from 0 to 1 "
                   "(--grid-res 2)"});
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    EXPECT_EQ(Error(c.args).message, "quorvex-render: " + c.message);
  }
}

// --pin takes its ray as --explain does; the pin carries the voxel grid and the step.
TEST(RenderArgs, PinAndStep) {
  struct Good {
    Args args;
    PinnedRay pin;
  };
  // The expected pin is its cell, then voxels, then step, where 0 stands for an option that was
  // not given. One row has --step ahead of --pin, so the parts are put together after the whole
  // line is read. --voxels raises no warning here, as the pin's boxes are an output's use of it.
  const Good good[] = {
      {{"--pin", "4,0", "--output", "a.png"}, {{4, 0}, 0, 0}},
      {{"--pin=1,2", "--voxels", "8", "--svg", "a.svg"}, {{1, 2}, 8, 0}},
      {{"--step", "7", "--pin", "0,3", "--trace"}, {{0, 3}, 0, 7}},
      {{"--pin", "2,2", "--step=1", "--voxels", "3", "--sweep", "cam-x=0:2:1", "--animation", "a.png"}, {{2, 2}, 3, 1}},
  };
  for (const Good& g : good) {
    SCOPED_TRACE(Joined(g.args));
    const RenderRequest request = Request(g.args);
    // Stops the test before request.pin is read through when it is empty.
    ASSERT_TRUE(request.pin.has_value());
    EXPECT_EQ(request.pin->cell, g.pin.cell);
    EXPECT_EQ(request.pin->voxels, g.pin.voxels);
    EXPECT_EQ(request.pin->step, g.pin.step);
    EXPECT_TRUE(request.warnings.empty());
  }
  EXPECT_FALSE(Request({"--output", "a.png"}).pin.has_value());
  struct Bad {
    Args args;
    std::string message;
  };
  // --pin takes the next word as its value like every option with a value, so in the first row
  // "--output" is what fails to read as a ray and is quoted. Steps run from 1 to 7, with 0 and 8
  // refused on either side. A --step that ends the line has no value, so its message has no "got".
  const Bad bad[] = {
      {{"--pin", "--output", "a.png"},
       "--pin needs ROW,COLUMN: two integers from 0, a ray's row and column (got '--output')"},
      {{"--output", "a.png", "--pin", "5,0"},
       "--pin 5,0 is outside the grid: rows and columns run from 0 to 4 (--grid-res 5)"},
      {{"--output", "a.png", "--step", "2"}, "--step needs --pin ROW,COLUMN: the ray whose step it marks"},
      {{"--output", "a.png", "--pin", "1,1", "--step", "8"}, "--step needs K: a step of the method, 1..7 (got '8')"},
      {{"--output", "a.png", "--pin", "1,1", "--step", "0"}, "--step needs K: a step of the method, 1..7 (got '0')"},
      {{"--output", "a.png", "--pin", "1,1", "--step"}, "--step needs K: a step of the method, 1..7"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(Joined(b.args));
    EXPECT_EQ(Error(b.args).message, "quorvex-render: " + b.message);
  }
}

// An option that changes only outputs that are not asked for is a warning, once, in the
// order of --help, naming the outputs it changes.
TEST(RenderArgs, OptionsWithoutTheirOutputsAreWarnings) {
  // The outputs stand in the order of the usage text, not of the command line. A voxel grid used
  // by a drawn pin gives no warning either, as the rows with --pin below show, although the text
  // does not list it.
  const std::string voxels =
      "--voxels has no effect without --explain, --voxel-paths, --system-matrix or "
      "--line-integrals";
  const std::string range = "--projection-range has no effect without --projection";
  const std::string fps = "--fps has no effect without --animation";
  const std::string loop = "--loop has no effect without --animation";
  struct Case {
    Args args;
    std::vector<std::string> warnings;
  };
  // What counts is that the option was given, not what it changed: "--projection-range=full"
  // repeats the default and still warns. A repeated option warns once. The row with --voxels,
  // --loop and --projection-range expects range, loop, voxels, so the warnings come in their own
  // fixed order.
  const Case cases[] = {
      {{"--output", "a.png", "--voxels", "4"}, {voxels}},
      {{"--voxels", "4", "--hits", "h.csv", "--voxels=5"}, {voxels}},
      {{"--trace", "--projection-range", "chords"}, {range}},
      {{"--projection-range=full", "--projection-data", "p.npy"}, {range}},
      {{"--trace", "--fps", "3", "--loop"}, {fps, loop}},
      {{"--voxels", "2", "--loop", "--trace", "--loop", "--projection-range", "full"},
       {range, loop, voxels}},
      // With the outputs they change, nothing to say.
      {{"--voxels", "4", "--explain", "0,0"}, {}},
      {{"--voxels", "4", "--system-matrix", "m.mtx"}, {}},
      {{"--projection", "p.png", "--projection-range", "chords"}, {}},
      {{"--fps", "3", "--loop", "--sweep", "cam-x=0:1:1", "--animation", "a.png"}, {}},
      {{"--trace", "--grid-res", "9", "--labels"}, {}},
      // A pin is drawn into the pictures, the trace and the animation, with its voxels.
      {{"--pin", "1,1", "--hits", "h.csv"}, {"--pin has no effect without --trace, --output, --svg or --animation"}},
      {{"--pin", "1,1", "--voxels", "4", "--output", "a.png"}, {}},
      {{"--pin", "1,1", "--sweep", "cam-x=0:1:1", "--animation", "a.png"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    std::vector<std::string> expected;
    for (const std::string& w : c.warnings) expected.push_back("quorvex-render: warning: " + w);
    // Comparing the whole vectors also checks the order and the number of warnings, so a duplicate
    // or an extra one fails.
    EXPECT_EQ(Request(c.args).warnings, expected);
  }
}

// /dev/null keeps nothing, so any number of outputs may go there; any other path is
// one output's alone.
TEST(RenderArgs, DevNullTakesAnyNumberOfOutputs) {
  const RenderRequest r =
      Request({"--output", "/dev/null", "--svg", "//dev/./null", "--hits", "/dev/null", "--sweep",
               "cam-x=0:1:1", "--animation", "/dev/null"});
  // The paths come back as they were typed. "//dev/./null" is reduced only to compare it, and the
  // request still holds the original spelling.
  EXPECT_EQ(r.output, "/dev/null");
  EXPECT_EQ(r.svg, "//dev/./null");
  EXPECT_EQ(r.animation, "/dev/null");
  // Near misses, each given to two outputs: one letter short, relative instead of absolute, and
  // with a suffix. They are plain files, so the usual rule of one file per output applies to them.
  for (const char* path : {"/dev/nul", "dev/null", "/dev/null.png"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Error({"--output", path, "--svg", path}).message,
              "quorvex-render: --output and --svg both name " + QuoteForTerminal(path) +
                  ": give each output its own file");
  }
  // Calls the helper itself: repeated slashes and "." components do not matter, but the rest must
  // match as a whole, so neither a longer name nor the last component alone is enough.
  EXPECT_TRUE(SpellsDevNull("/dev/null"));
  EXPECT_TRUE(SpellsDevNull("/./dev//null"));
  EXPECT_FALSE(SpellsDevNull("/dev/null2"));
  EXPECT_FALSE(SpellsDevNull("null"));
}

// --trace draws any size, 0x0 included, and so do the outputs that are not pictures;
// only the PNG and the SVG need pixels.
TEST(RenderArgs, OnlyThePicturesNeedPixels) {
  EXPECT_EQ(Request({"--size", "0x0", "--trace"}).width, 0);
  // The height is read back to show that the zero width did not make the parser drop the other
  // side.
  EXPECT_EQ(Request({"--size", "0x9", "--hits", "h.csv", "--projection", "p.png"}).height, 9);
  EXPECT_EQ(Request({"--size", "1x1", "--svg", "f.svg"}).width, 1);
}

TEST(RenderArgs, SizeForms) {
  struct Case {
    Args args;
    int width, height;
  };
  // Both ends of the allowed range, 0 and 16384, are accepted for each side. "0x7" is zero by
  // seven and not a hexadecimal number, and "007x010" is 7 by 10 since leading zeros do not mean
  // octal.
  const Case cases[] = {
      {{"--size", "640x480"}, 640, 480},
      {{"--size=1x1"}, 1, 1},
      {{"--size", "16384x16384"}, 16384, 16384},
      {{"--size", "0x0"}, 0, 0},
      {{"--size", "0x7"}, 0, 7},
      {{"--size", "007x010"}, 7, 10},
  };
  for (const Case& c : cases) {
    Args args = c.args;
    // --trace is an output that accepts sizes with a zero side, so the rows 0x0 and 0x7 can be
    // parsed without meeting the pictures' rule.
    args.push_back("--trace");
    SCOPED_TRACE(Joined(args));
    const RenderRequest r = Request(args);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
  }
}

TEST(RenderArgs, ScaleDrawsKTimesAsFineWithinTheSizeLimit) {
  struct Case {
    Args args;
    int scale;  // 0: refused with the message
    std::string message;
  };
  const std::string range = "quorvex-render: --scale must be an integer from 1 to 8";
  // The limit applies to each side times the scale, whichever option comes first. 2048 * 8 is
  // exactly 16384 and passes; 2049 * 8 is 16392 and 8193 * 2 is 16386, and both are refused
  // although the sizes alone are allowed. With no --scale the answer is 1.
  const Case cases[] = {
      {{}, 1, ""},
      {{"--scale", "1"}, 1, ""},
      {{"--scale=8"}, 8, ""},
      {{"--scale", "02"}, 2, ""},
      {{"--scale", "3", "--scale", "5"}, 5, ""},
      {{"--size", "2048x100", "--scale", "8"}, 8, ""},  // 16384 wide: the limit itself
      {{"--scale", "2", "--size", "8192x8192"}, 2, ""},
      {{"--scale", "0"}, 0, range},
      {{"--scale", "9"}, 0, range},
      {{"--scale", "-1"}, 0, range},
      {{"--scale", "2.0"}, 0, range},
      {{"--scale="}, 0, range},
      {{"--scale"}, 0, "quorvex-render: --scale needs a value: an integer from 1 to 8"},
      {{"--size", "2049x1", "--scale", "8"}, 0,
       "quorvex-render: --size 2049x1 at --scale 8 would draw 16392x8 pixels: each side may be at most 16384"},
      {{"--scale", "2", "--size", "100x8193"}, 0,
       "quorvex-render: --size 100x8193 at --scale 2 would draw 200x16386 pixels: each side may be at most 16384"},
  };
  for (const Case& c : cases) {
    Args args = {"--trace"};  // first, so that a --scale at the end has no value
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(Joined(args));
    if (c.scale == 0) {
      EXPECT_EQ(Error(args).message, c.message);
    } else {
      EXPECT_EQ(Request(args).look.scale, c.scale);
    }
  }
}

// The words of a command line after its program, split at its spaces.
Args CommandWords(const std::string& line) {
  Args words;
  // Starts behind the first space, which drops the program's name. For "p --a b", 7 characters
  // long, from is 2 and to is 5, giving "--a"; then from is 6, find returns npos and min turns
  // that into 7, giving "b"; then from is 8 and the loop ends. Quotes are not understood, so this
  // suits only commands whose arguments contain no spaces.
  for (std::size_t from = line.find(' ') + 1, to; from <= line.size(); from = to + 1) {
    to = std::min(line.find(' ', from), line.size());
    words.push_back(line.substr(from, to - from));
  }
  return words;
}

// A round trip: settings are written out by RenderCommandLine, split into words and parsed again.
// The angle, the size and the scale differ from the parser's defaults, so an option left out of
// the written line shows up as a wrong value here.
TEST(RenderArgs, TheWindowsCommandLineReadsBackWithItsLook) {
  FrameSettings s;
  s.sliders.camXDegrees = 20;
  s.width = 300;
  s.height = 200;
  s.look = {.labels = true, .scale = 4, .theme = Theme::Light};
  const RenderRequest r = Request(CommandWords(RenderCommandLine(s, "quorvex.png")));
  EXPECT_EQ(r.sliders.camXDegrees, 20);
  EXPECT_EQ(r.width, 300);
  EXPECT_EQ(r.height, 200);
  EXPECT_TRUE(r.look.labels);
  EXPECT_EQ(r.look.scale, 4);
  EXPECT_EQ(r.look.theme, Theme::Light);
  EXPECT_EQ(r.output, "quorvex.png");
  EXPECT_FALSE(r.pin.has_value());
  // A pin in the saves comes back with its voxels and step, and without them.
  for (const PinnedRay& pin : {PinnedRay{{3, 1}, 16, 4}, PinnedRay{{0, 2}, 0, 0}}) {
    // Only the pin changes between the two rounds; the other settings stay. In the second one
    // voxels and step are 0, which must be written as no option at all, because the parser refuses
    // --voxels 0 and --step 0.
    s.pin = pin;
    const std::string pinned = RenderCommandLine(s, "quorvex.png");
    const RenderRequest p = Request(CommandWords(pinned));
    ASSERT_TRUE(p.pin.has_value()) << pinned;
    EXPECT_EQ(p.pin->cell, pin.cell);
    EXPECT_EQ(p.pin->voxels, pin.voxels);
    EXPECT_EQ(p.pin->step, pin.step);
    // A warning here would mean that the written command asks for something that has no effect on
    // its picture.
    EXPECT_TRUE(p.warnings.empty()) << pinned;
  }
}

TEST(RenderArgs, BadSizes) {
  const std::string message = "quorvex-render: --size must be WxH, each an integer from 0 to 16384";
  // A wrong form and a side out of range share one message. 16385 is one past the limit on either
  // side, a capital X or a '*' does not separate the sides, and neither signs nor spaces are
  // allowed. "0x10x" starts with a complete size, so it fails only if the rest of the word is
  // checked too.
  for (const char* size : {"", "x", "1x", "x1", "1", "16385x1", "1x16385", "1X1", "1*1", "1x2x3",
                           "-1x5", "5x-1", "+1x5", "1x+5", " 1x5", "1x5 ", "1 x5", "1.0x5",
                           "99999999999999999999x1", "1x99999999999999999999", "0x10x"}) {
    SCOPED_TRACE(std::string("'") + size + "'");
    EXPECT_EQ(Error({"--size", size, "--trace"}).message, message);
    EXPECT_EQ(Error({std::string("--size=") + size, "--trace"}).message, message);
  }
}

// Anything but an optional '-' and decimal digits is not an integer.
TEST(RenderArgs, NonIntegersAreRefused) {
  const std::string message = "quorvex-render: --grid-dist must be an integer from 0 to 1000";
  // The last three sit just past 32-bit limits. 4294967296 is the telling one: cut to 32 bits it
  // becomes 0, which --grid-dist accepts, so a narrowing conversion would let it through. "0x10"
  // shows that there is no hexadecimal form, and "-" that a sign needs digits after it.
  for (const char* value : {"", "abc", "+5", " 5", "5 ", "5x", "1.5", "1e2", "0x10", "-", "--",
                            "- 5", "--5", "99999999999999999999", "-99999999999999999999",
                            "2147483648", "-2147483649", "4294967296"}) {
    SCOPED_TRACE(std::string("'") + value + "'");
    EXPECT_EQ(Error({"--grid-dist", value, "--trace"}).message, message);
    EXPECT_EQ(Error({std::string("--grid-dist=") + value, "--trace"}).message, message);
  }
}

TEST(RenderArgs, Mistakes) {
  struct Case {
    Args args;
    std::string message;
  };
  // An unknown option is shown up to its '=', so "--frobnicate=3" is reported without the 3 and
  // "--=" as '--'. Names must match in full and in case: "--focal" is not completed to a longer
  // option. Words that do not begin with '-' are unexpected arguments, the empty one too. When
  // both pictures meet a zero side, --output is the one reported, though --svg stands first on the
  // line.
  const Case cases[] = {
      {{"--trace", "--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--trace", "--frobnicate=3"}, "unknown option '--frobnicate'"},
      {{"--trace", "--Focal-z", "3"}, "unknown option '--Focal-z'"},
      {{"--trace", "--focal", "3"}, "unknown option '--focal'"},
      {{"--trace", "--focal-z5"}, "unknown option '--focal-z5'"},
      {{"--trace", "-h"}, "unknown option '-h'"},
      {{"--trace", "-"}, "unknown option '-'"},
      {{"--trace", "--"}, "unknown option '--'"},
      {{"--trace", "--="}, "unknown option '--'"},
      {{"--trace", "picture.png"}, "unexpected argument 'picture.png'"},
      {{"--trace", ""}, "unexpected argument ''"},
      {{"--trace", "--focal-z"}, "--focal-z needs a value: an integer from -180 to 180"},
      {{"--trace", "--grid-res"}, "--grid-res needs a value: an integer from 1 to 64"},
      {{"--trace", "--size"}, "--size needs a value: WxH, each an integer from 0 to 16384"},
      {{"--output"}, "--output needs a file name"},
      {{"--svg"}, "--svg needs a file name"},
      {{"--projection="}, "--projection needs a file name"},
      {{"--hits", ""}, "--hits needs a file name"},
      // One standard output, one file per output.
      {{"--trace", "--hits", "-"}, "--trace and --hits - cannot both write to standard output"},
      {{"--hits=-", "--svg", "f.svg", "--trace"},
       "--trace and --hits - cannot both write to standard output"},
      {{"--output", "a.png", "--projection", "a.png"},
       "--output and --projection both name 'a.png': give each output its own file"},
      {{"--svg", "./d/x", "--hits", "d//x"},
       "--svg and --hits both name 'd//x': give each output its own file"},
      {{"--svg", "-", "--output", "-"},
       "--output and --svg both name '-': give each output its own file"},
      {{"--hits", "./h.csv", "--projection", "h.csv", "--trace"},
       "--projection and --hits both name './h.csv': give each output its own file"},
      {{"--hits", "/tmp/./h.csv", "--svg", "//tmp/h.csv"},
       "--svg and --hits both name '/tmp/./h.csv': give each output its own file"},
      {{"--output="}, "--output needs a file name"},
      {{"--output", ""}, "--output needs a file name"},
      {{"--trace", "--no-rays=x"}, "--no-rays takes no value"},
      {{"--trace", "--no-chords="}, "--no-chords takes no value"},
      {{"--trace=yes"}, "--trace takes no value"},
      {{"--help=1"}, "--help takes no value"},
      {{"--version="}, "--version takes no value"},
      // The first mistake is the one reported.
      {{"--grid-res", "0", "--frobnicate"}, "--grid-res must be an integer from 1 to 64"},
      // A PNG has no empty images, whichever side is zero and wherever --size stands.
      {{"--size", "0x0", "--output", "f.png"},
       "--output needs a --size of at least 1x1, a PNG cannot be empty (got 0x0)"},
      {{"--output", "f.png", "--size", "5x0", "--trace"},
       "--output needs a --size of at least 1x1, a PNG cannot be empty (got 5x0)"},
      {{"--size=0x5", "--output=f.png"},
       "--output needs a --size of at least 1x1, a PNG cannot be empty (got 0x5)"},
      // Nor has an SVG that anything draws.
      {{"--size", "0x0", "--svg", "f.svg"},
       "--svg needs a --size of at least 1x1, an SVG of no width or height is never drawn (got "
       "0x0)"},
      {{"--svg", "f.svg", "--size", "0x300", "--trace"},
       "--svg needs a --size of at least 1x1, an SVG of no width or height is never drawn (got "
       "0x300)"},
      {{"--size", "300x0", "--svg", "f.svg", "--output", "f.png"},
       "--output needs a --size of at least 1x1, a PNG cannot be empty (got 300x0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const UsageError e = Error(c.args);
    EXPECT_EQ(e.message, "quorvex-render: " + c.message);
    // In these cases the message already says what is wrong, so the full usage text must not
    // follow it.
    EXPECT_FALSE(e.showUsage);
  }
}

TEST(RenderArgs, NothingToDoAsksForTheUsage) {
  // An empty line and lines of settings alone are treated alike: each is valid up to its end but
  // chooses no output.
  for (const Args& args : {Args{}, Args{"--focal-z", "30"}, Args{"--no-rays", "--size", "9x9"}}) {
    SCOPED_TRACE(Joined(args));
    const UsageError e = Error(args);
    EXPECT_EQ(e.message,
              "quorvex-render: nothing to do: give --trace, --explain, --explain-slabs, --output, --svg, "
              "--projection, --hits, --projection-data, --voxel-paths, --system-matrix, --line-integrals or "
              "--animation");
    // The one kind of mistake that asks for the usage text, since the user has not yet said what
    // to make.
    EXPECT_TRUE(e.showUsage);
  }
}

TEST(RenderArgs, HelpAndVersionAnswerWhereTheyStand) {
  // These call ParseRenderArgs directly because Request and Error both record a failure when the
  // answer is help or version. Reading stops at the first of the two, so the --bad after --help is
  // never looked at, while a --bad before it is an error.
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(ParseRenderArgs({"--help"})));
  EXPECT_TRUE(std::holds_alternative<ShowVersion>(ParseRenderArgs({"--version"})));
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(ParseRenderArgs({"--trace", "--help", "--bad"})));
  EXPECT_TRUE(std::holds_alternative<ShowVersion>(ParseRenderArgs({"--version", "--help"})));
  EXPECT_TRUE(std::holds_alternative<UsageError>(ParseRenderArgs({"--bad", "--help"})));
  // "--help" as the value of --output is a file name.
  EXPECT_EQ(Request({"--output", "--help"}).output, "--help");
}

// Whatever bytes an argument holds, the message stays one short line.
TEST(RenderArgs, MessagesStayOnOneLine) {
  // The NUL is appended as a char because a string literal converted to std::string ends at its
  // first NUL. The rest covers line breaks, a tab, DEL and an escape sequence that would clear a
  // terminal.
  const std::string nasty = std::string("--x\n\r\t") + '\0' + "\x7f\x1b[2J";
  // Each control byte becomes a backslash, an x and two hex digits. What follows the ESC, "[2J",
  // is printable and stays, harmless without the byte before it.
  EXPECT_EQ(Error({nasty, "--trace"}).message,
            "quorvex-render: unknown option '--x\\x0a\\x0d\\x09\\x00\\x7f\\x1b[2J'");
  // A long one keeps its start and its end.
  const std::string longName = "--" + std::string(10000, 'a') + "z";
  const std::string message = Error({longName}).message;
  // Forty characters are kept on each side of the "…": the two dashes and 38 letters at the start,
  // 39 letters and the z at the end. The end is kept so that long names that differ only there can
  // be told apart.
  EXPECT_EQ(message, "quorvex-render: unknown option '--" + std::string(38, 'a') + "\u2026" +
                         std::string(39, 'a') + "z'");
  // The cap counts what is shown, escapes included, and never cuts one.
  std::string escapes;
  // A shown escape takes four characters, so ten of them fill the forty of one side exactly. The
  // doubled backslash puts the four visible characters in the string, not the control byte itself.
  for (int k = 0; k < 10; ++k) escapes += "\\x06";
  EXPECT_EQ(Error({std::string(100, '\x06')}).message,
            "quorvex-render: unexpected argument '" + escapes + "\u2026" + escapes + "'");
}

TEST(RenderArgs, UsageListsEveryOption) {
  const std::string usage = RenderUsage();
  for (const SliderOption& o : kSliderOptions) {
    // The space after the name makes sure that it is matched whole and not as the beginning of a
    // longer option.
    EXPECT_NE(usage.find(o.name + std::string(" ")), std::string::npos) << o.name;
  }
  // Names are listed with their placeholders and the ranges as the usage text writes them, so a
  // changed limit or value name has to be changed here too. The search only asks that each text
  // occurs somewhere; it checks neither the order nor which option a range stands beside.
  for (const char* name : {"--no-rays", "--no-chords", "--size WxH", "--trace", "--output FILE.png",
                           "--svg FILE.svg", "--projection FILE.png", "--hits FILE",
                           "--projection-data FILE.npy", "--voxel-paths FILE",
                           "--system-matrix FILE.mtx", "--line-integrals FILE.npy", "--voxels N",
                           "--sweep SLIDER=FROM:TO:STEP", "--animation FILE.png", "--fps N",
                           "--loop", "1..100",
                           "1..1024", "--help", "--labels", "--theme NAME", "--scale K", "1..8",
                           "--projection-range RANGE", "--explain ROW,COLUMN",
                           "--explain-slabs ROW,COLUMN", "--show-grid", "--pin ROW,COLUMN", "--step K",
                           "--version", "-180..180", "1..64", "0..1000", "0..16384"}) {
    EXPECT_NE(usage.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(usage.back(), '\n');
}

}  // namespace
}  // namespace quorvex

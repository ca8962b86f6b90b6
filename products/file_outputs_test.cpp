// The file outputs' table and one run of outputs: each file holds what its product is,
// standard output takes the CSV, and a file that cannot be written stops no other.
#include "products/file_outputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "io/png_reader_test.h"
#include "io/scratch_folder_test.h"
#include "products/chord_projection.h"
#include "products/frame_products.h"
#include "products/hits_csv.h"
#include "products/line_integrals.h"
#include "products/projection_files.h"
#include "products/system_matrix.h"
#include "products/voxel_paths_csv.h"
#include "render/raster_canvas.h"
#include "render/svg_canvas.h"

namespace quorvex {
namespace {

// Checks the table of file outputs, the list made from a request, and whole runs that write into
// scratch folders or a string stream. OutputRun holds a request, the captured standard output and
// the reported lines; a test fills the request, calls Go once and then reads the rest. Turned
// supplies the small frame that most runs share. Expected contents come largely from drawing the
// same scene again and calling the canvases or encoders directly, so a change in a format does not
// need stored files to be renewed.
TEST(FileOutputs, EachRowIsAnOptionOfItsOwnWithAFileType) {
  std::set<std::string_view> options;
  for (const FileOutput& o : kFileOutputs) {
    SCOPED_TRACE(std::string(o.option));
    EXPECT_TRUE(o.option.starts_with("--"));
    // The second member is false when the set already holds the option, so a repeated option fails
    // here.
    EXPECT_TRUE(options.insert(o.option).second);
    // Comparing addresses shows that the lookup returns the table's own row and that no earlier
    // row answers to the same option.
    EXPECT_EQ(FindFileOutput(o.option), &o);
    // For ".png" the filter must contain "(*.png)", which keeps a row's suffix and its dialog
    // filter in step.
    EXPECT_NE(o.filter.find("(*" + std::string(o.extension) + ")"), std::string_view::npos);
    EXPECT_NE(o.needs, 0u);
    EXPECT_NE(o.encode, nullptr);
  }
  // The trace is an option without a row, and a name without its dashes matches nothing.
  EXPECT_EQ(FindFileOutput("--trace"), nullptr);
  EXPECT_EQ(FindFileOutput("output"), nullptr);
}

TEST(FileOutputs, OnlyTheCsvsTakeStandardOutput) {
  for (const FileOutput& o : kFileOutputs) {
    // Each row is tried with "-", so a new row that accepts standard output must be added to this
    // condition.
    EXPECT_EQ(WritesStandardOutput(o, "-"), o.option == "--hits" || o.option == "--voxel-paths")
        << o.option;
    EXPECT_FALSE(WritesStandardOutput(o, "./-")) << o.option;
  }
}

// The one list of outputs: every one once, in the order of --help, with what the
// request asks of it.
TEST(FileOutputs, OutputsOfListEveryOutputWithWhereItGoes) {
  OutputRequest request;
  request.explain = RayCell{1, 2};
  request.explainSlabs = RayCell{0, 0};
  // The paths cover the different cases: a plain file, "-" where the row takes it, a file for a
  // row that could take "-", and "-" for the animation.
  request.svg = "f.svg";
  request.hits = "-";
  request.voxelPaths = "v.csv";
  request.animation = "-";
  const std::vector<RequestOutput> outputs = OutputsOf(request);
  std::vector<std::string_view> options;
  for (const RequestOutput& o : outputs) options.push_back(o.option);
  // The trace is expected although this request does not ask for it, since the list also holds
  // unasked outputs.
  std::vector<std::string_view> expected = {"--trace", "--explain", "--explain-slabs"};
  for (const FileOutput& o : kFileOutputs) expected.push_back(o.option);
  expected.push_back("--animation");
  EXPECT_EQ(options, expected);
  // The defaulted comparison lets one check cover all three facts about an output.
  struct Seen {
    bool asked;
    std::string_view path;
    bool standardOutput;
    bool operator==(const Seen&) const = default;
  };
  const std::map<std::string_view, Seen> asked = {
      {"--explain", {true, "", true}},  {"--explain-slabs", {true, "", true}},
      {"--svg", {true, "f.svg", false}},
      {"--hits", {true, "-", true}},    {"--voxel-paths", {true, "v.csv", false}},
      {"--animation", {true, "-", false}},  // "-" is a file name to the animation
  };
  for (const RequestOutput& o : outputs) {
    SCOPED_TRACE(std::string(o.option));
    // An option missing from the map must come back unasked, with no path and no standard output.
    const auto it = asked.find(o.option);
    const Seen seen{o.asked, o.path, o.standardOutput};
    const Seen unasked{false, "", false};
    EXPECT_EQ(seen, it == asked.end() ? unasked : it->second);
    // For the trace, the explanations and the animation both sides are nullptr.
    EXPECT_EQ(o.row, FindFileOutput(o.option));
  }
}

// One run and all it leaves behind. The stream and the reported lines only grow, so each run gets
// an object of its own.
struct OutputRun {
  OutputRequest request;
  std::ostringstream out;
  std::vector<std::string> reported;
  bool ok = false;

  void Go() {
    ok = ProduceOutputs(request, out, [&](const std::string& line) { reported.push_back(line); }, {});
  }
};

// A 7 x 7 grid gives 49 rays, and the 120 x 90 size is repeated as plain numbers in the tests that
// draw the frame again.
OutputRequest Turned() {
  OutputRequest r;
  r.sliders.focalZDegrees = 30;
  r.sliders.gridRes = 7;
  r.sliders.camXDegrees = 20;
  r.width = 120;
  r.height = 90;
  return r;
}

TEST(ProduceOutputs, EveryFileHoldsItsProductOfOneFrame) {
  ScratchFolder dir;
  OutputRun run;
  run.request = Turned();
  run.request.output = dir / "f.png";
  run.request.svg = dir / "f.svg";
  run.request.projection = dir / "p.png";
  run.request.hits = dir / "h.csv";
  run.Go();
  ASSERT_TRUE(run.ok);
  EXPECT_TRUE(run.reported.empty());
  EXPECT_EQ(run.out.str(), "");

  const Scene scene = MakeScene(run.request.sliders);
  RasterCanvas picture;
  SvgCanvas svg;
  std::vector<RayRecord> rays;
  ChordProjection projection;
  // The second drawing fills all four targets in one call, as the run does, and serves as the
  // reference for the files.
  DrawProducts(scene, {}, 120, 90, {.picture = &picture, .svg = &svg, .rays = &rays, .projection = &projection});

  const DecodedPng png = ReadPng(dir / "f.png");
  ASSERT_EQ(png.error, "");
  ASSERT_EQ(png.width, 120u);
  ASSERT_EQ(png.height, 90u);
  for (std::size_t k = 0; k < png.pixels.size(); ++k) {
    // The top byte is forced to FF, so the canvas counts only by its lower 24 bits while the
    // decoded pixel must be opaque. ASSERT stops at the first difference instead of reporting up
    // to 10800 pixels.
    ASSERT_EQ(png.pixels[k], picture.Pixels()[k] | 0xFF000000u) << "pixel " << k;
  }
  EXPECT_EQ(ReadText(dir / "f.svg"), svg.Document());
  EXPECT_EQ(ReadText(dir / "h.csv"), HitsCsv(rays));
  const DecodedPng cells = ReadPng(dir / "p.png");
  ASSERT_EQ(cells.error, "");
  // Only the projection's dimensions are compared, not its colors.
  EXPECT_EQ(cells.width, std::uint32_t(projection.Side()));
  EXPECT_EQ(cells.pixels.size(), projection.pixels.size());
}

// The voxel outputs and the chords' array hold what their encoders make of the rays of
// the one drawing, on the request's grid; the voxel paths go to standard output as well.
TEST(ProduceOutputs, TheVoxelOutputsFollowTheDrawnRaysOnTheRequestsGrid) {
  ScratchFolder dir;
  OutputRun run;
  run.request = Turned();
  run.request.voxels = 6;
  run.request.projectionData = dir / "p.npy";
  run.request.voxelPaths = dir / "v.csv";
  run.request.systemMatrix = dir / "m.mtx";
  run.request.lineIntegrals = dir / "l.npy";
  run.Go();
  ASSERT_TRUE(run.ok);
  EXPECT_TRUE(run.reported.empty());

  std::vector<RayRecord> rays;
  DrawProducts(MakeScene(run.request.sliders), {}, 120, 90, {.rays = &rays});
  ASSERT_EQ(rays.size(), 49u);
  // Rays and the grid's side are all that the four encoders below are given; the other products
  // stay null.
  const FrameProducts made{.rays = rays, .voxels = 6};
  // Appends each piece, as an encoder may call the sink more than once, and returns true so that
  // it goes on.
  const auto encoded = [&](WriteResult (*encode)(const FrameProducts&, const ByteSink&)) {
    std::string bytes;
    EXPECT_TRUE(encode(made, [&](std::span<const std::byte> b) {
                  bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
                  return true;
                }).ok);
    return bytes;
  };
  const std::string csv = encoded(EncodeVoxelPathsCsv);
  EXPECT_EQ(ReadText(dir / "p.npy"), encoded(EncodeProjectionNpy));
  EXPECT_EQ(ReadText(dir / "v.csv"), csv);
  EXPECT_EQ(ReadText(dir / "m.mtx"), encoded(EncodeSystemMatrix));
  EXPECT_EQ(ReadText(dir / "l.npy"), encoded(EncodeLineIntegralsNpy));
  // A turned 7 x 7 bundle crosses the cube: the paths are not all empty.
  EXPECT_GT(std::count(csv.begin(), csv.end(), '\n'), 49);

  OutputRun toStandardOutput;
  toStandardOutput.request = Turned();
  toStandardOutput.request.voxels = 6;
  toStandardOutput.request.voxelPaths = "-";
  toStandardOutput.Go();
  ASSERT_TRUE(toStandardOutput.ok);
  EXPECT_EQ(toStandardOutput.out.str(), csv);
}

// Called without a grid side, the voxel outputs fail with the reason and stop no other.
TEST(ProduceOutputs, AVoxelOutputWithoutAGridFailsAlone) {
  ScratchFolder dir;
  OutputRun run;
  run.request = Turned();
  // The grid's side is left at 0, which the reported reason repeats as "got 0".
  run.request.systemMatrix = dir / "m.mtx";
  run.request.projectionData = dir / "p.npy";
  run.Go();
  EXPECT_FALSE(run.ok);
  ASSERT_EQ(run.reported.size(), 1u);
  EXPECT_EQ(run.reported[0], "cannot write '" + (dir / "m.mtx") +
                                 "': the voxel grid's side must be from 1 to 1024 (got 0)");
  // The refused matrix leaves no file behind, not even a partial one.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"p.npy"});
}

TEST(ProduceOutputs, StandardOutputTakesTheCsvAndTheTraceItsLines) {
  ScratchFolder dir;
  OutputRun csv;
  csv.request = Turned();
  csv.request.hits = "-";
  csv.Go();
  ASSERT_TRUE(csv.ok);
  OutputRun file;
  file.request = Turned();
  file.request.hits = dir / "h.csv";
  file.Go();
  EXPECT_EQ(csv.out.str(), ReadText(dir / "h.csv"));

  OutputRun trace;
  trace.request = Turned();
  trace.request.trace = true;
  // The trace ends in a projection line only when a projection is made, so the run asks for one as
  // well.
  trace.request.projection = dir / "p.png";
  trace.Go();
  ASSERT_TRUE(trace.ok);
  const std::string text = trace.out.str();
  // The 30 degrees are the focal Z angle from Turned, and the captions precede the first drawing
  // call.
  EXPECT_TRUE(text.starts_with("caption LblFz Foc. Z (30 deg):\n")) << text.substr(0, 80);
  EXPECT_NE(text.find("\nclear 120 90\n"), std::string::npos);
  EXPECT_NE(text.rfind("\nprojection 7 73 "), std::string::npos);
}

// The start frame's middle ray runs along the x axis from (-200, 0, 0) to (200, 0, 0):
// it crosses x = -100 a quarter of the way and x = 100 three quarters, a chord of 200.
TEST(ProduceOutputs, TheSlabsOfARayGoToStandardOutputAfterItsNumbers) {
  OutputRun run;
  run.request.explainSlabs = RayCell{2, 2};
  run.Go();
  EXPECT_TRUE(run.ok);
  EXPECT_TRUE(run.reported.empty());
  const std::string text = run.out.str();
  EXPECT_TRUE(text.starts_with("Ray row 2, column 2\nFocal point (-200, 0, 0)\nGrid point (200, 0, 0)\n")) << text;
  // The focal and grid points are 400 apart, so the chord is (0.75 - 0.25) * 400 = 200.
  for (const char* line : {"\nThe slab method, axis by axis\n",
                           "\nx: x = -100 at t 0.25, the entry; x = 100 at t 0.75, the exit\n",
                           "\nLargest entry t 0.25 (x), smallest exit t 0.75 (x)\n",
                           "\nChord (0.75 - 0.25) |G - F| = 200\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  EXPECT_TRUE(text.ends_with(".\n"));
  // The step-by-step account of the method belongs to --explain, which this request leaves unset.
  EXPECT_EQ(text.find("How the method found the hits"), std::string::npos);
}

TEST(ProduceOutputs, AFileThatCannotBeWrittenStopsNoOther) {
  ScratchFolder dir;
  OutputRun run;
  run.request = Turned();
  run.request.svg = dir / "missing/f.svg";
  // The SVG's row precedes this one in the table, so the CSV is written after the failure, not
  // before it.
  run.request.hits = dir / "h.csv";
  run.Go();
  EXPECT_FALSE(run.ok);
  ASSERT_EQ(run.reported.size(), 1u);
  EXPECT_EQ(run.reported[0],
            "cannot write '" + (dir / "missing/f.svg") + "': the folder does not exist");
  EXPECT_FALSE(ReadText(dir / "h.csv").empty());
}

TEST(WriteOutput, AnEmptyPictureIsRefusedAndLeavesTheFileAsItWas) {
  ScratchFolder dir;
  const std::string path = dir / "keep.png";
  {
    std::vector<std::byte> old(3, std::byte{'x'});
    // Gives the path earlier content, so the last check can tell an untouched file from a replaced
    // or emptied one.
    ASSERT_TRUE(WriteFileSafely(path, old).ok);
  }
  RasterCanvas empty;
  // The canvas was never given a size, so the encoder refuses it. The temporary FrameProducts
  // lives to the end of this statement, long enough for the encoder that refers to it.
  const WriteResult written = WriteOutput(*FindFileOutput("--output"), path, {.picture = &empty});
  EXPECT_FALSE(written.ok);
  EXPECT_EQ(written.reason, "a PNG needs a width and height of at least 1");
  EXPECT_EQ(ReadText(path), "xxx");
}

}  // namespace
}  // namespace quorvex

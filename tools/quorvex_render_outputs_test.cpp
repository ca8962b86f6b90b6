// quorvex-render's data and vector outputs: --hits, --projection, --svg and the voxel
// paths, alone and together with the picture and the trace, and each output failing on
// its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "io/png_reader_test.h"
#include "io/scratch_folder_test.h"
#include "render/frame.h"
#include "render/scene.h"
#include "render/trace_canvas.h"
#include "tools/program_run_test.h"

extern char** environ;

namespace quorvex {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

// In the start frame every ray runs from (-200, 0, 0) to (200, 40 (j - 2), 40 (i - 2)),
// enters through x = -100 a quarter of the way along and leaves through x = +100 three
// quarters of the way along: ray (0, 0) from (-100, -20, -20) to (100, -60, -60), a chord
// of sqrt(43200), the longest; ray (2, 2) straight along the x axis, 200.
TEST(QuorvexRenderHits, StartFrameEntersAtXMinusAndLeavesAtXPlus) {
  const ToolRun run = RunRenderer({"--hits", "-"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_TRUE(run.out.ends_with('\n'));
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines[0],
            "row,column,focal_x,focal_y,focal_z,grid_x,grid_y,grid_z,count,"
            "hit0_x,hit0_y,hit0_z,hit0_face,hit1_x,hit1_y,hit1_z,hit1_face,chord");
  EXPECT_EQ(lines[1], "0,0,-200,0,0,200,-80,-80,2,-100,-20,-20,x-,100,-60,-60,x+,207.8461");
  EXPECT_EQ(lines[13], "2,2,-200,0,0,200,0,0,2,-100,0,0,x-,100,0,0,x+,200");
  const std::string longest = Fields(lines[1])[17];
  for (std::size_t k = 1; k < lines.size(); ++k) {
    SCOPED_TRACE(lines[k]);
    const std::vector<std::string> f = Fields(lines[k]);
    ASSERT_EQ(f.size(), 18u);
    EXPECT_EQ(f[0], std::to_string((k - 1) / 5));
    EXPECT_EQ(f[1], std::to_string((k - 1) % 5));
    EXPECT_EQ(f[8], "2");
    EXPECT_EQ(f[12], "x-");
    EXPECT_EQ(f[16], "x+");
    const bool corner = k == 1 || k == 5 || k == 21 || k == 25;
    if (corner) { EXPECT_EQ(f[17], longest); }
    else EXPECT_LT(std::stof(f[17]), std::stof(longest));
  }
}

// With the grid through the cube's centre the four corner rays leave through an edge that
// only one face accepts: one hit, its fields and the chord's empty.
// The corner rays of a grid through the centre leave the cube exactly through an edge:
// their exit is the second hit, and their chords are alike.
TEST(QuorvexRenderHits, CornerRaysOfAGridThroughTheCentreHaveTheirChords) {
  const ToolRun run = RunRenderer({"--grid-dist", "0", "--hits", "-", "--no-rays"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 26u);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    SCOPED_TRACE(lines[k]);
    const std::vector<std::string> f = Fields(lines[k]);
    ASSERT_EQ(f.size(), 18u);
    EXPECT_EQ(f[8], "2");
    EXPECT_FALSE(f[17].empty());
    // From (-100, -40, -40) to (50, -100, -100) and its mirror images: sqrt(29700).
    const bool corner = k == 1 || k == 5 || k == 21 || k == 25;
    if (corner) { EXPECT_EQ(f[17], "172.33687"); }
  }
}

std::string LibraryTrace(const SliderPositions& sliders, int W, int H) {
  std::ostringstream out;
  const Scene scene = MakeScene(sliders);
  WriteCaptionTrace(out, MakeCaptions(scene));
  TraceCanvas canvas(out);
  DrawFrame(canvas, W, H, scene, {});
  return out.str();
}

int CountStarting(const std::vector<std::string>& lines, const std::string& head) {
  int n = 0;
  for (const std::string& l : lines) n += l.starts_with(head);
  return n;
}

// Every output at once comes from one drawing: the trace is the library's, ending in the
// projection's line; the SVG has an element per primitive; the files are those each
// output gives alone.
TEST(QuorvexRenderOutputs, AllCombineInOneRun) {
  ScratchFolder dir;
  const ToolRun run = RunRenderer({"--size", "320x240", "--grid-res", "7", "--trace", "--output",
                                   dir / "o.png", "--svg", dir / "s.svg", "--projection",
                                   dir / "p.png", "--hits", dir / "h.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  SliderPositions sliders;
  sliders.gridRes = 7;
  const std::string library = LibraryTrace(sliders, 320, 240);
  ASSERT_TRUE(run.out.starts_with(library));
  const std::string last = run.out.substr(library.size());
  EXPECT_TRUE(last.starts_with("projection 7 73 200 ")) << last;
  EXPECT_EQ(Lines(last).size(), 1u);

  const ToolRun alone = RunRenderer({"--grid-res", "7", "--hits", "-"});
  EXPECT_EQ(ReadText(dir / "h.csv"), alone.out);

  const std::vector<std::string> trace = Lines(library);
  const std::vector<std::string> svg = Lines(ReadText(dir / "s.svg"));
  EXPECT_EQ(CountStarting(svg, "<rect "), CountStarting(trace, "clear "));
  EXPECT_EQ(CountStarting(svg, "<line "), CountStarting(trace, "line "));
  EXPECT_EQ(CountStarting(svg, "<ellipse "), CountStarting(trace, "ellipse "));

  const auto picture = ReadPng(dir / "o.png");
  ASSERT_EQ(picture.error, "");
  EXPECT_EQ(picture.width, 320u);
  EXPECT_EQ(picture.height, 240u);
  const auto projection = ReadPng(dir / "p.png");
  ASSERT_EQ(projection.error, "");
  EXPECT_EQ(projection.width, 7u * 73u);
  EXPECT_EQ(projection.height, 7u * 73u);
}

// The start frame's projection: 5 x 5 cells of 102 pixels, the corners in viridis's top
// entry (the longest chords), the centre (200 of 207.85) in entry 246; with the grid
// through the centre the corner rays have no chord and their cells are black.
// The start frame's centre ray runs along the x axis, in the planes y = 0 and z = 0 that
// part the 4-grid's voxels 1 and 2, so it belongs to voxels (0..3, 2, 2), 50 in each. Every
// ray crosses the cube from x = -100 to x = 100, so each has a path, its steps from 0.
TEST(QuorvexRenderVoxels, StartFramePathsOnStandardOutputAsInTheFile) {
  const ToolRun run = RunRenderer({"--voxels", "4", "--voxel-paths", "-"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_GT(lines.size(), 25u * 4);
  EXPECT_EQ(lines[0], "row,column,step,i,j,k,length");
  const std::string centre = "2,2,0,0,2,2,50\n2,2,1,1,2,2,50\n2,2,2,2,2,2,50\n2,2,3,3,2,2,50\n";
  const std::size_t at = run.out.find("\n2,2,");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(run.out.substr(at + 1, centre.size() + 5), centre + "2,3,0");

  int rays = 0;
  std::string ray;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::vector<std::string> f = Fields(lines[k]);
    ASSERT_EQ(f.size(), 7u) << lines[k];
    const std::string thisRay = f[0] + "," + f[1];
    if (thisRay != ray) {
      EXPECT_EQ(f[2], "0") << lines[k];
      ray = thisRay;
      ++rays;
    }
  }
  EXPECT_EQ(rays, 25);

  ScratchFolder dir;
  ASSERT_EQ(RunRenderer({"--voxels=4", "--voxel-paths", dir / "v.csv"}).status, 0);
  EXPECT_EQ(ReadText(dir / "v.csv"), run.out);
}

// --explain tells each hit as --hits writes it: for every ray of frames with misses, single
// hits through edges and swung focal points, the accepted faces and their coordinates, in
// the CSV's text, are the explanation's, and it accepts as many as the CSV counts.
TEST(QuorvexRenderExplain, AgreesWithTheHitsOfEveryRay) {
  const std::vector<std::vector<std::string>> frames = {
      {"--grid-res", "4", "--grid-size", "500", "--grid-dist", "0"},
      {"--grid-res", "3", "--focal-z", "45", "--focal-y", "30", "--grid-size", "340"},
      {"--grid-res", "3", "--focal-dist", "50", "--grid-dist", "0", "--grid-size", "0"},
  };
  for (const std::vector<std::string>& frame : frames) {
    std::vector<std::string> hitsArgs = frame;
    hitsArgs.insert(hitsArgs.end(), {"--hits", "-"});
    const ToolRun hits = RunRenderer(hitsArgs);
    ASSERT_EQ(hits.status, 0) << hits.err;
    const std::vector<std::string> rows = Lines(hits.out);
    for (std::size_t r = 1; r < rows.size(); ++r) {
      const std::vector<std::string> f = Fields(rows[r]);
      ASSERT_EQ(f.size(), 18u) << rows[r];
      std::vector<std::string> explainArgs = frame;
      explainArgs.insert(explainArgs.end(), {"--explain", f[0] + "," + f[1]});
      const ToolRun run = RunRenderer(explainArgs);
      ASSERT_EQ(run.status, 0) << run.err;
      SCOPED_TRACE(rows[r] + "\n" + run.out);
      const int count = std::stoi(f[8]);
      // The ray's own lines hold the hits of --hits.
      for (int k = 0; k < count; ++k) {
        const std::string line = "\nHit " + std::to_string(k + 1) + " on " + f[12 + 4 * k] +
                                 " at (" + f[9 + 4 * k] + ", " + f[10 + 4 * k] + ", " +
                                 f[11 + 4 * k] + ")\n";
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
      }
      // Where the method's own hits are the result, its steps accept exactly them.
      if (run.out.find("\nThe method stops with 2 hits:") == std::string::npos &&
          run.out.find("\nThe method stops with 1 hit, so") == std::string::npos &&
          run.out.find("\nThe method stops with no hit:") == std::string::npos) {
        EXPECT_NE(run.out.find(", but "), std::string::npos);
        continue;
      }
      for (int k = 0; k < count; ++k) {
        const std::string x = f[9 + 4 * k], y = f[10 + 4 * k], z = f[11 + 4 * k], face = f[12 + 4 * k];
        // The face's own coordinate is its plane; the other two follow in the method's order.
        const std::string free = face[0] == 'x' ? "y " + y + ", z " + z
                                 : face[0] == 'y' ? "x " + x + ", z " + z
                                                  : "x " + x + ", y " + y;
        const std::string line = face + " (" + face.substr(0, 1) + " = " +
                                 (face[1] == '-' ? "-100" : "100") + "): " + free +
                                 ": on the face, hit " + std::to_string(k + 1) + "\n";
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
      }
      std::size_t accepted = 0;
      for (std::size_t at = run.out.find(": on the face, hit "); at != std::string::npos;
           at = run.out.find(": on the face, hit ", at + 1)) {
        ++accepted;
      }
      EXPECT_EQ(accepted, std::size_t(count));
    }
  }
}

TEST(QuorvexRenderOutputs, ProjectionPngShowsTheChordLengths) {
  ScratchFolder dir;
  ASSERT_EQ(RunRenderer({"--projection", dir / "p.png"}).status, 0);
  // A far focal point and a wide grid: only the centre ray meets the cube.
  ASSERT_EQ(RunRenderer({"--focal-dist", "1000", "--grid-dist", "0", "--grid-size", "1000",
                         "--projection", dir / "q.png"}).status,
            0);
  const auto p = ReadPng(dir / "p.png");
  const auto q = ReadPng(dir / "q.png");
  ASSERT_EQ(p.error, "");
  ASSERT_EQ(q.error, "");
  ASSERT_EQ(p.width, 510u);
  ASSERT_EQ(p.height, 510u);
  EXPECT_EQ(p.At(0, 0), 0xFFFDE725u);
  EXPECT_EQ(p.At(509, 509), 0xFFFDE725u);
  EXPECT_EQ(p.At(4 * 102, 101), 0xFFFDE725u);
  EXPECT_EQ(p.At(2 * 102 + 51, 2 * 102 + 51), 0xFFE7E419u);
  EXPECT_EQ(q.At(0, 0), 0xFF000000u);
  EXPECT_EQ(q.At(509, 0), 0xFF000000u);
  EXPECT_NE(q.At(2 * 102 + 51, 2 * 102 + 51), 0xFF000000u);
}

// A program run for its status alone, standard output and error discarded.
int Status(std::vector<std::string> argv) {
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// librsvg reads the document with a strict XML parser and draws it: a file it refuses,
// or draws at another size, fails here. The PNG it writes has an alpha channel, so its
// size is read from the header.
TEST(QuorvexRenderOutputs, RsvgConvertRendersTheSvg) {
  ScratchFolder dir;
  ASSERT_EQ(RunRenderer({"--grid-res", "64", "--cam-x", "20", "--cam-z", "30", "--size",
                         "640x480", "--svg", dir / "s.svg"})
                .status,
            0);
  ASSERT_EQ(Status({"rsvg-convert", "--output", dir / "s.png", dir / "s.svg"}), 0)
      << "rsvg-convert (Debian's librsvg2-bin) is missing or refused the document";
  const std::vector<std::uint8_t> png = ReadBytes(dir / "s.png");
  ASSERT_GE(png.size(), 24u);
  const auto word = [&](std::size_t at) {
    return std::uint32_t(png[at]) << 24 | std::uint32_t(png[at + 1]) << 16 |
           std::uint32_t(png[at + 2]) << 8 | png[at + 3];
  };
  EXPECT_EQ(word(16), 640u);
  EXPECT_EQ(word(20), 480u);
  // One element per primitive: 12 edges and 4,096 each of rays, chords and markers.
  EXPECT_GT(Lines(ReadText(dir / "s.svg")).size(), 12000u);
}

// An output that cannot be written gets its line and exit status 1; the others are
// written all the same.
TEST(QuorvexRenderOutputs, AFailedOutputDoesNotStopTheOthers) {
  ScratchFolder dir;
  const ToolRun run = RunRenderer({"--svg", dir / "missing/s.svg", "--hits", dir / "h.csv",
                                   "--projection", dir / "nowhere/p.png", "--output",
                                   dir / "o.png"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  const std::vector<std::string> errors = Lines(run.err);
  ASSERT_EQ(errors.size(), 2u) << run.err;
  EXPECT_NE(errors[0].find("s.svg"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("p.png"), std::string::npos) << errors[1];
  EXPECT_TRUE(fs::is_regular_file(dir / "o.png"));
  EXPECT_EQ(Lines(ReadText(dir / "h.csv")).size(), 26u);
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

// The look of the picture: labels, a light theme and a scale of 2 reach the PNG, the SVG
// and the trace; the ray data and the projection do not change with any of them.
TEST(QuorvexRenderLook, LabelledLightScaledPictureAndUnchangedData) {
  ScratchFolder dir;
  const std::vector<std::string> frame = {"--cam-x", "20", "--cam-z", "30", "--size", "200x150"};
  const auto run = [&](const std::string& name, std::vector<std::string> look) {
    std::vector<std::string> args = frame;
    args.insert(args.end(), look.begin(), look.end());
    for (const char* o : {"--output", "--svg", "--hits", "--projection"}) {
      args.push_back(o);
      args.push_back(dir / (name + o));
    }
    const ToolRun r = RunRenderer(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
  };
  run("plain", {});
  run("look", {"--labels", "--theme", "light", "--scale", "2"});

  const DecodedPng png = ReadPng(dir / "look--output");
  ASSERT_EQ(png.error, "");
  EXPECT_EQ(png.width, 400u);
  EXPECT_EQ(png.height, 300u);
  EXPECT_EQ(png.At(0, 0), 0xFFFFFFFFu);      // the white background
  EXPECT_EQ(png.At(399, 299), 0xFFFFFFFFu);
  // The labels' dark ink: near-black pixels beyond the cube's edges alone. The plain
  // picture, scaled to the same size and made light, has only the edges.
  const ToolRun lightOnly = RunRenderer({"--cam-x", "20", "--cam-z", "30", "--size", "200x150",
                                         "--theme", "light", "--scale", "2", "--output", dir / "light.png"});
  ASSERT_EQ(lightOnly.status, 0) << lightOnly.err;
  const DecodedPng plainLight = ReadPng(dir / "light.png");
  const auto dark = [](const DecodedPng& p) {
    int n = 0;
    for (const std::uint32_t px : p.pixels) n += (px & 0xFFFFFF) == 0x202020;
    return n;
  };
  EXPECT_GT(dark(png), dark(plainLight));

  const std::vector<std::uint8_t> svg = ReadBytes(dir / "look--svg");
  const std::string text(svg.begin(), svg.end());
  EXPECT_NE(text.find("width=\"400\" height=\"300\" viewBox=\"0 0 400 300\""), std::string::npos);
  EXPECT_NE(text.find("<rect x=\"0\" y=\"0\" width=\"400\" height=\"300\" fill=\"#FFFFFF\"/>"),
            std::string::npos);
  int texts = 0;
  for (std::size_t at = text.find("<text "); at != std::string::npos; at = text.find("<text ", at + 1)) ++texts;
  EXPECT_EQ(texts, 9 * 17);  // six faces, three axes, each on a halo of two rings of eight copies
  EXPECT_NE(text.find("fill=\"#FFFFFF\">x"), std::string::npos);  // the halo, in the background

  const ToolRun trace = RunRenderer({"--cam-x", "20", "--cam-z", "30", "--size", "200x150", "--labels",
                                     "--scale", "2", "--trace"});
  ASSERT_EQ(trace.status, 0) << trace.err;
  int textLines = 0;
  for (const std::string& line : Lines(trace.out)) textLines += line.starts_with("text ");
  EXPECT_EQ(textLines, 9 * 17);
  EXPECT_NE(trace.out.find("clear 400 300\n"), std::string::npos);

  for (const char* data : {"--hits", "--projection"}) {
    EXPECT_EQ(ReadBytes(dir / (std::string("look") + data)), ReadBytes(dir / (std::string("plain") + data)))
        << data;
  }
}

// --show-grid adds the grid of rays to every picture output, as kinds of its own in the
// trace and the SVG, and leaves the data alone; --explain-slabs prints a ray's slabs.
TEST(QuorvexRenderLook, TheGridOfRaysInEveryPictureAndTheSlabsOfARay) {
  ScratchFolder dir;
  const auto run = [&](const std::string& name, std::vector<std::string> args) {
    for (const char* o : {"--output", "--svg", "--hits"}) {
      args.push_back(o);
      args.push_back(dir / (name + o));
    }
    args.push_back("--trace");
    const ToolRun r = RunRenderer(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return r.out;
  };
  const std::string plain = run("plain", {});
  const std::string grid = run("grid", {"--show-grid"});
  const auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(plain, "grid-"), 0);
  EXPECT_EQ(count(grid, "\ngrid-edge "), 4);
  EXPECT_EQ(count(grid, "\ngrid-point "), 25);
  // Ray (0, 0) ends at pixel (376, 79): its point's box is around it.
  EXPECT_NE(grid.find("\ngrid-point 375 78 378 81 #FFC800\n"), std::string::npos);
  const std::vector<std::uint8_t> svgBytes = ReadBytes(dir / "grid--svg");
  const std::string svg(svgBytes.begin(), svgBytes.end());
  EXPECT_EQ(count(svg, "<line class=\"grid-edge\" "), 4);
  EXPECT_EQ(count(svg, "<rect class=\"grid-point\" x=\"375\" y=\"78\" width=\"3\" height=\"3\" fill=\"#FFC800\"/>"), 1);
  EXPECT_EQ(count(svg, "<rect class=\"grid-point\" "), 25);
  const DecodedPng png = ReadPng(dir / "grid--output");
  ASSERT_EQ(png.error, "");
  EXPECT_EQ(png.At(376, 79), 0xFFFFC800u);
  EXPECT_NE(ReadPng(dir / "plain--output").At(376, 79), 0xFFFFC800u);
  EXPECT_EQ(ReadBytes(dir / "grid--hits"), ReadBytes(dir / "plain--hits"));

  const ToolRun slabs = RunRenderer({"--explain-slabs", "2,2"});
  ASSERT_EQ(slabs.status, 0) << slabs.err;
  EXPECT_TRUE(slabs.out.starts_with("Ray row 2, column 2\n")) << slabs.out;
  EXPECT_NE(slabs.out.find("\nChord (0.75 - 0.25) |G - F| = 200\n"), std::string::npos) << slabs.out;
}

}  // namespace
}  // namespace quorvex

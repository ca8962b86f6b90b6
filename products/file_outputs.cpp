// The file outputs' table, their writers and one run of them.
#include "products/file_outputs.h"

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

#include "io/descriptor_stream.h"
#include "products/chord_projection.h"
#include "products/hits_csv.h"
#include "products/line_integrals.h"
#include "products/picture_png.h"
#include "products/picture_svg.h"
#include "products/projection_files.h"
#include "products/ray_explanation.h"
#include "products/ray_text.h"
#include "products/slab_method.h"
#include "products/system_matrix.h"
#include "products/voxel_paths_csv.h"
#include "render/raster_canvas.h"
#include "render/scene.h"
#include "render/svg_canvas.h"
#include "text/glyph_font.h"

namespace quorvex {

namespace {

// Turns one request into written outputs. A table row ties an option to the request member holding
// its path, to the bits for what the drawing must make and to an encoder. ProduceOutputs ORs the
// bits of the rows asked for, draws once into the targets they call for, then walks the rows again
// so that their encoders read the same FrameProducts. Text for the stream goes out before the
// first file output, and the animation comes last. FindFileOutput and OutputsOf read the same
// table, so its order is also the order of listing and writing.
constexpr FileOutput kRows[] = {
    {"--output", &OutputRequest::output, "FILE.png",
     "write the picture as a PNG (needs a size of at least 1x1)", ".png", "PNG image (*.png)", "",
     kNeedsPicture, EncodePicturePng},
    {"--svg", &OutputRequest::svg, "FILE.svg", "write the picture as an SVG 1.1 document", ".svg",
     "SVG image (*.svg)", "", kNeedsSvg, EncodePictureSvg},
    {"--projection", &OutputRequest::projection, "FILE.png",
     "write the chord lengths as a PNG, one viridis cell per ray", ".png", "PNG image (*.png)", "",
     kNeedsProjection, EncodeProjectionPng},
    {"--hits", &OutputRequest::hits, "FILE",
     "write every ray's crossings as CSV (- for standard output)", ".csv", "CSV (*.csv)",
     "the ray data", kNeedsRays, EncodeHitsCsv},
    {"--projection-data", &OutputRequest::projectionData, "FILE.npy",
     "write the chord lengths as an n x n float32 NumPy array", ".npy", "NumPy array (*.npy)", "",
     kNeedsRays, EncodeProjectionNpy},
    {"--voxel-paths", &OutputRequest::voxelPaths, "FILE",
     "write each ray's voxels and lengths as CSV (- for standard output)", ".csv", "CSV (*.csv)",
     "the voxel paths", kNeedsRays | kNeedsVoxels, EncodeVoxelPathsCsv},
    {"--system-matrix", &OutputRequest::systemMatrix, "FILE.mtx",
     "write the ray x voxel lengths as a Matrix Market matrix", ".mtx",
     "Matrix Market (*.mtx)", "", kNeedsRays | kNeedsVoxels, EncodeSystemMatrix},
    {"--line-integrals", &OutputRequest::lineIntegrals, "FILE.npy",
     "write each ray's length through the voxels as a NumPy array", ".npy",
     "NumPy array (*.npy)", "", kNeedsRays | kNeedsVoxels, EncodeLineIntegralsNpy},
};

constexpr std::string_view kStandardOutput = "-";

constexpr const char* kNoMemory = "not enough memory";

}  // namespace

// The pointers handed out by FindFileOutput and OutputsOf point into this static table, so they
// stay valid for the whole run.
const std::span<const FileOutput> kFileOutputs(kRows);

const FileOutput* FindFileOutput(std::string_view option) {
  for (const FileOutput& o : kFileOutputs) {
    if (o.option == option) return &o;
  }
  return nullptr;
}

bool WritesStandardOutput(const FileOutput& output, std::string_view path) {
  // Both conditions matter: "--svg -" writes a file named "-", and "./-" is a file for every
  // output.
  return !output.standardOutput.empty() && path == kStandardOutput;
}

std::vector<RequestOutput> OutputsOf(const OutputRequest& request) {
  std::vector<RequestOutput> outputs;
  // The trace has no file, so its path stays empty and one flag answers both whether it is asked
  // for and whether it uses standard output.
  outputs.push_back({kTraceOption, nullptr, request.trace, {}, request.trace});
  outputs.push_back(
      {kExplainOption, nullptr, request.explain.has_value(), {}, request.explain.has_value()});
  outputs.push_back({kExplainSlabsOption, nullptr, request.explainSlabs.has_value(), {},
                     request.explainSlabs.has_value()});
  for (const FileOutput& o : kFileOutputs) {
    // A reference, not a copy: the entry keeps a view of this string, which must outlive the loop
    // and lasts only as long as the request.
    const std::string& path = request.*o.path;
    outputs.push_back({o.option, &o, !path.empty(), path, WritesStandardOutput(o, path)});
  }
  outputs.push_back(
      {kAnimationOption, nullptr, !request.animation.empty(), request.animation, false});
  return outputs;
}

// The bound encoder refers to made instead of copying it, so made must live until WriteFileSafely
// returns.
WriteResult WriteOutput(const FileOutput& output, const std::string& path,
                        const FrameProducts& made, WriteOptions options) {
  // The encoder itself is what the write calls for the bytes.
  return WriteFileSafely(path, std::bind_front(output.encode, std::cref(made)), options);
}

// Failures are reported and remembered while the later outputs still run; only a drawing that runs
// out of memory returns at once, which leaves the animation unwritten too.
bool ProduceOutputs(const OutputRequest& request, std::ostream& out,
                    const std::function<void(const std::string&)>& report, WriteOptions options) {
  const Scene scene = MakeScene(request.sliders);
  const int W = request.width, H = request.height;
  // The bitmap's own size: K times the logical one (the parser keeps it within the limit).
  const int K = request.look.scale;
  bool failed = false;
  const auto fail = [&](const std::string& line) {
    report(line);
    failed = true;
  };

  // Asking for --hits and --system-matrix gives 4 | (4 | 16) = 20. The voxel bit selects no
  // drawing target; the grid's side reaches the encoders through FrameProducts.
  unsigned needs = 0;
  for (const FileOutput& o : kFileOutputs) {
    if (!(request.*o.path).empty()) needs |= o.needs;
  }
  RasterCanvas raster;
  SvgCanvas svg;
  std::vector<RayRecord> rays;
  ChordProjection projection;
  // Set before the drawing, because DrawProducts reads the range from its target and then replaces
  // the whole projection.
  projection.range = request.projectionRange;
  ProductTargets to;
  if (needs & kNeedsPicture) {
    // The bitmap first, so that a size beyond the memory fails the PNG alone.
    try {
      raster.SetSize(K * W, K * H);
      // Set only once the size is in place, so a null picture later means that the bitmap could
      // not be made.
      to.picture = &raster;
    } catch (const std::bad_alloc&) {
      fail("not enough memory for a " + std::to_string(K * W) + "x" + std::to_string(K * H) + " image");
    }
    if (to.picture != nullptr && request.look.labels) {
      // Without its font the PNG cannot have its labels: it alone fails.
      try {
        // DrawProducts would load a missing font itself, but its runtime_error would get past the
        // bad_alloc handler around the drawing and end the whole run.
        raster.SetGlyphs(LabelGlyphs());
      } catch (const std::runtime_error& e) {
        fail(std::string("cannot draw the picture: ") + e.what());
        to.picture = nullptr;
      }
    }
  }
  if (needs & kNeedsSvg) to.svg = &svg;
  if (request.trace) to.trace = &out;
  const bool explains = request.explain || request.explainSlabs;
  // The explanations look their ray up in this record, so they need it even when no file output
  // does.
  if ((needs & (kNeedsRays | kNeedsProjection)) || explains) to.rays = &rays;
  if (needs & kNeedsProjection) to.projection = &projection;
  // The drawing holds the SVG text and every ray's record; without the memory for them
  // no output can be made. An animation alone draws its own frames, not this one.
  try {
    if (needs != 0 || request.trace || explains) DrawProducts(scene, request.boxes, W, H, to, request.look, request.pin);
  } catch (const std::bad_alloc&) {
    fail("not enough memory to draw the frame");
    return false;
  }
  // A failure on standard output says why where the stream knows ("Broken pipe").
  const auto onStandardOutput = [&](std::string_view what) {
    std::string line = "cannot write " + std::string(what) + " to standard output";
    if (const std::string why = WriteFailureOf(out); !why.empty()) line += ": " + why;
    return line;
  };
  if (request.trace) {
    // Buffered text may fail only when it is pushed out, so the stream is flushed before its state
    // is tested.
    out.flush();
    if (!out) fail(onStandardOutput("the trace"));
  }
  const int n = request.sliders.gridRes;
  // Rays lie row by row: with n = 7, row 1, column 2 is index 1 * 7 + 2 = 9. The cell must lie
  // within the n x n grid.
  const auto rayAt = [&](RayCell cell) -> const RayRecord& {
    return rays[std::size_t(cell.row) * std::size_t(n) + std::size_t(cell.column)];
  };
  if (request.explain) {
    const RayRecord& ray = rayAt(*request.explain);
    out << RayText(ray, request.voxels) << '\n'
        << ExplainMethod(TraceMethod(ray.focal, ray.grid)) << '\n';
    out.flush();
    if (!out) fail(onStandardOutput("the explanation"));
  }
  if (request.explainSlabs) {
    const RayRecord& ray = rayAt(*request.explainSlabs);
    out << RayText(ray) << '\n' << ExplainSlabsOf(ray.focal, ray.grid) << '\n';
    out.flush();
    if (!out) fail(onStandardOutput("the slabs"));
  }

  // A voxel side of 0 is passed on as it is; the voxel encoders refuse it with their own reason.
  const FrameProducts made{to.picture, to.svg, rays, to.projection, request.voxels};
  for (const FileOutput& o : kFileOutputs) {
    const std::string& path = request.*o.path;
    // A picture that failed above has already been reported, so its row is skipped without a
    // second message.
    if (path.empty() || ((o.needs & kNeedsPicture) && to.picture == nullptr)) continue;
    // An encoder that runs out of memory fails its own output; the next may need less.
    if (WritesStandardOutput(o, path)) {
      WriteResult produced;
      try {
        // Returning the stream's state tells the encoder whether its bytes were taken.
        produced = o.encode(made, [&](std::span<const std::byte> bytes) {
          out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
          return bool(out);
        });
      } catch (const std::bad_alloc&) {
        produced = WriteFailure(kNoMemory);
      }
      out.flush();
      // With the stream still good, the encoder itself failed and its reason is added, as in
      // "cannot write the ray data to standard output: not enough memory". With a failed stream,
      // the reason comes from the stream instead.
      if (!produced.ok && out) {
        fail(onStandardOutput(o.standardOutput) + ": " + produced.reason);
      } else if (!out) {
        fail(onStandardOutput(o.standardOutput));
      }
      continue;
    }
    WriteResult written;
    try {
      written = WriteOutput(o, path, made, options);
    } catch (const std::bad_alloc&) {
      written = WriteFailure(kNoMemory);
    }
    if (!written.ok) fail(CannotWriteMessage(path, written.reason));
  }
  if (!request.animation.empty() && request.sweep) {
    const WriteResult written =
        WriteAnimation(request.animation, request, *request.sweep, request.timing, options);
    if (!written.ok) fail(CannotWriteMessage(request.animation, written.reason));
  }
  return !failed;
}

}  // namespace quorvex

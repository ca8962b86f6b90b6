// The file outputs of a frame in one table: each one's option, its value in --help, what
// it writes, its file type for a file dialog, what the drawing must make for it and the
// writer, which goes through WriteFileSafely. quorvex-render's command line and --help,
// the window's Save and Export and the fuzzer's dictionary all read it, and one run of
// outputs (ProduceOutputs) draws the frame once for all of them.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/write_file.h"
#include "products/animation_png.h"
#include "products/chord_projection.h"
#include "products/frame_products.h"
#include "products/sweep.h"
#include "render/ray_cell.h"
#include "render/sliders.h"

namespace quorvex {

// One frame and where its outputs go. An empty path asks for no such output.
struct OutputRequest : FrameSettings {
  bool trace = false;      // the trace on standard output
  std::string output;      // the picture as a PNG
  std::string svg;         // the picture as an SVG document
  std::string projection;  // the chords' forward projection as a PNG
  std::string hits;        // every ray's numbers as CSV; "-" for standard output
  std::string projectionData;  // the chord lengths as a NumPy array
  std::string voxelPaths;      // every ray's voxel path as CSV; "-" for standard output
  std::string systemMatrix;    // the rays' voxel paths as a Matrix Market matrix
  std::string lineIntegrals;   // each ray's length through the voxels as a NumPy array
  // The side of the voxel grid over the cube (kVoxelsOption); 0 when not given, which
  // the outputs with kNeedsVoxels cannot do without.
  int voxels = 0;
  // One ray whose text and intersection, step by step, go to standard output.
  std::optional<RayCell> explain;
  // One ray whose slabs, set beside the method, go to standard output (ExplainSlabs).
  std::optional<RayCell> explainSlabs;
  // The span of the --projection picture's colors (kProjectionRangeOption).
  ProjectionRange projectionRange = ProjectionRange::Full;
  // The frames of a sweep of one slider as an animated PNG, every other setting as
  // above; the animation needs its sweep and the sweep its file.
  std::string animation;
  std::optional<Sweep> sweep;
  AnimationTiming timing;
};

// The option of OutputRequest::voxels: a setting of the run, not an output.
inline constexpr std::string_view kVoxelsOption = "--voxels";
// The option of OutputRequest::projectionRange, "--projection-range full|chords".
inline constexpr std::string_view kProjectionRangeOption = "--projection-range";
// The option of OutputRequest::explain, "--explain ROW,COLUMN".
inline constexpr std::string_view kExplainOption = "--explain";
// The option of OutputRequest::explainSlabs, "--explain-slabs ROW,COLUMN".
inline constexpr std::string_view kExplainSlabsOption = "--explain-slabs";
// The options of OutputRequest::trace and OutputRequest::animation.
inline constexpr std::string_view kTraceOption = "--trace";
inline constexpr std::string_view kAnimationOption = "--animation";

// What an output needs the drawing to make, as bits.
enum ProductNeed : unsigned {
  kNeedsPicture = 1,
  kNeedsSvg = 2,
  kNeedsRays = 4,
  kNeedsProjection = 8,
  kNeedsVoxels = 16,  // the voxel grid's side: the output follows each ray through it
};

struct FileOutput {
  std::string_view option;           // "--output"
  std::string OutputRequest::*path;  // where the request keeps its file name
  std::string_view metavar;          // its value in --help, "FILE.png"
  std::string_view help;             // its line in --help
  std::string_view extension;        // the file type's suffix, ".png"
  std::string_view filter;           // a file dialog's filter, "PNG image (*.png)"
  // What it is called in "cannot write <it> to standard output" when "-" may name
  // standard output; empty when "-" is a file name like any other.
  std::string_view standardOutput;
  unsigned needs;  // ProductNeed bits
  // The encoder: hands the output's bytes to the sink. It lives beside its format
  // (hits_csv.h, projection_files.h, picture_png.h, picture_svg.h, voxel_paths_csv.h,
  // system_matrix.h, line_integrals.h); WriteOutput takes its bytes to a file.
  WriteResult (*encode)(const FrameProducts& made, const ByteSink& sink);
};

// In the order of --help and of the writes.
extern const std::span<const FileOutput> kFileOutputs;

// The row of an option ("--svg"), nullptr when no output has it.
const FileOutput* FindFileOutput(std::string_view option);

// Whether path names standard output for this output ("-" where it may).
bool WritesStandardOutput(const FileOutput& output, std::string_view path);

// One output of a request, asked for or not.
struct RequestOutput {
  std::string_view option;          // "--trace", "--hits", "--animation"
  const FileOutput* row = nullptr;  // its row of kFileOutputs; nullptr for the others
  bool asked = false;
  std::string_view path;        // its file; empty when not asked or without one
  bool standardOutput = false;  // asked and written to standard output
};

// Every output a request can ask for, in the order of --help: the trace and the
// explanations (on standard output), the rows of kFileOutputs ("-" standard output where
// the row takes it), then the animation. What has to know every output -- one writer
// of standard output, one file per output, something to do -- reads this list, so a new
// output joins all of them here. The paths point into request.
std::vector<RequestOutput> OutputsOf(const OutputRequest& request);

// Writes the output to path through WriteFileSafely: whole or not at all.
WriteResult WriteOutput(const FileOutput& output, const std::string& path,
                        const FrameProducts& made, WriteOptions options = {});

// Draws the request's frame once, into what its outputs need, then writes each one: the
// trace to out, then the explained ray's text and the method's steps (RayText,
// ExplainMethod), that of --explain-slabs with its slabs (RayText,
// ExplainSlabs), every file through its writer, standard output through out's
// descriptor; then the animation, frame after frame. An output that cannot be written
// gives one line to report ("cannot write 'a.png': No space left on device") and does
// not stop the others. Returns true when all were written.
bool ProduceOutputs(const OutputRequest& request, std::ostream& out,
                    const std::function<void(const std::string&)>& report, WriteOptions options);

}  // namespace quorvex

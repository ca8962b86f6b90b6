// The command line of quorvex-render, parsed without any I/O.
//
// The parser is a pure function of the argument list so that tests and the fuzzer can
// drive it directly: it never prints, never exits and never throws on any input.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "products/file_outputs.h"
#include "products/settings_args.h"

namespace quorvex {

// One frame to draw (the setting options) and where it goes.
struct RenderRequest : OutputRequest {
  // Lines to print on standard error before the outputs are made, each beginning with
  // "quorvex-render: warning: ": what the command line asks for that changes nothing.
  std::vector<std::string> warnings;
};

struct ShowHelp {};
struct ShowVersion {};

// A command line that cannot be run. message is one line beginning with
// "quorvex-render: " and never contains a line break, whatever the arguments held.
// showUsage asks for the full usage text after it (when no output was chosen at all).
struct UsageError {
  std::string message;
  bool showUsage = false;
};

using RenderArgs = std::variant<RenderRequest, ShowHelp, ShowVersion, UsageError>;

// Parses the arguments after the program name, left to right:
// - The setting options of settings_args.h, then --trace, the file outputs of
//   kFileOutputs (--output, --svg, --projection, --hits, --projection-data,
//   --voxel-paths, --system-matrix, --line-integrals) and --voxels, then --help and
//   --version.
// - "--opt VALUE" and "--opt=VALUE"; the word after an option is its value even when it
//   starts with '-', so "--focal-z -30" works and "--output --trace" names a file.
// - An integer is an optional '-' and one or more decimal digits, nothing else: no '+',
//   no spaces, no fraction. Leading zeros are allowed. --size is W "x" H, both plain
//   digits (lower-case x).
// - A repeated option keeps its last value.
// - --help and --version answer as soon as they are reached; an error before them wins.
// - At least one output must be given; any of them combine. A file output needs a
//   non-empty name. The CSV outputs --hits and --voxel-paths take "-" for standard
//   output, which no other output can then share, --trace, --explain and --explain-slabs included; to
//   the other outputs "-" is a file name like any other. Two file outputs naming the same path are an error; "."
//   components and repeated slashes do not make another path ("a.png", "./a.png" and
//   ".//a.png" are one), ".." does. Paths that differ more but reach one file are
//   found where the files can be looked at (shared_output_file.h). /dev/null is the
//   exception: it takes any number of outputs (whether it is the device that discards
//   is also seen there).
// - The animation options of animation_args.h: --sweep SLIDER=FROM:TO:STEP and
//   --animation FILE.png, each an error without the other, --fps N and --loop. The
//   animation is an output like the others and, as they do, needs its own file and a
//   --size of at least 1x1.
// - --scale K draws the frame on a bitmap K times as large each way (Look::scale), K from
//   kMinScale to kMaxScale; K W and K H may not pass kMaxImageSide.
// - --voxels N sets the voxel grid's side, an integer from kMinVoxels to kMaxVoxels; the
//   outputs that follow rays through the grid (kNeedsVoxels) are an error without it.
// - --explain ROW,COLUMN and --explain-slabs ROW,COLUMN take two integers from 0, however
//   large; a ray beyond the frame's grid is an error of its own, after the checks of
//   standard output. The two cannot both write to standard output either.
// - --pin ROW,COLUMN takes a ray as --explain does, a ray beyond the grid an error of its
//   own; the pictures, the trace and the animation draw it (FrameSettings::pin), with the
//   boxes of its voxels when --voxels is given. --step K, 1 to 7, marks that step of the
//   method over it and is an error without --pin.
// - An option that changes only some outputs (--voxels, --projection-range, --fps,
//   --loop, --pin), given without any of them, is no error but a warning in the request.
// - A picture cannot have a zero width or height (a PNG has no such image, and an SVG of
//   that size is never drawn), so --output or --svg with such a --size is an error too
//   (--trace draws it).
RenderArgs ParseRenderArgs(const std::vector<std::string>& args);

// The --help text, ending in a line break.
std::string RenderUsage();

// A line of the program's own: "quorvex-render: " and text.
std::string ProgramMessage(std::string_view text);

// Whether path is /dev/null by its spelling alone ("." components and repeated slashes
// aside), the one path any number of outputs may share.
bool SpellsDevNull(std::string_view path);

}  // namespace quorvex

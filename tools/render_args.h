// The command line of quorvex-render, parsed without any I/O.
//
// The parser is a pure function of the argument list so that tests and the fuzzer can
// drive it directly: it never prints, never exits and never throws on any input.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "render/settings_args.h"

namespace quorvex {

// One frame to draw (the setting options) and where it goes.
struct RenderRequest : FrameSettings {
  bool trace = false;   // the trace on standard output
  std::string output;   // the PNG's path; empty when no PNG is wanted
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
// - The setting options of settings_args.h, then --trace, --output, --help, --version.
// - "--opt VALUE" and "--opt=VALUE"; the word after an option is its value even when it
//   starts with '-', so "--focal-z -30" works and "--output --trace" names a file.
// - An integer is an optional '-' and one or more decimal digits, nothing else: no '+',
//   no spaces, no fraction. Leading zeros are allowed. --size is W "x" H, both plain
//   digits (lower-case x).
// - A repeated option keeps its last value.
// - --help and --version answer as soon as they are reached; an error before them wins.
// - At least one of --trace and --output must be given. A PNG cannot have a zero width
//   or height, so --output with such a --size is an error too (--trace alone draws it).
RenderArgs ParseRenderArgs(const std::vector<std::string>& args);

// The --help text, ending in a line break.
std::string RenderUsage();

}  // namespace quorvex

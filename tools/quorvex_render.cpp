// quorvex-render: draws the window's frame without a window, as a trace, a PNG, an SVG
// document, the chords' forward projection and every ray's numbers, in any combination.
#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "io/descriptor_stream.h"
#include "products/file_outputs.h"
#include "tools/render_args.h"
#include "tools/shared_output_file.h"

#ifndef QUORVEX_VERSION
#error "QUORVEX_VERSION must be defined by the build"
#endif

namespace {

using namespace quorvex;

constexpr int kBadArguments = 2;
constexpr int kCannotWrite = 1;

// The program ends on an interrupt, so no output may leave its temporary file behind.
constexpr WriteOptions kWriteOptions{.removeTemporaryOnSignal = true};

}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away (a closed pipe, "| head") and a file size limit fail the
  // write they stop, with its reason, instead of ending the program with the outputs
  // still to come unwritten.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  // A trace runs to thousands of lines: let cout buffer them instead of passing each
  // through stdio.
  std::ios::sync_with_stdio(false);

  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const RenderArgs parsed = ParseRenderArgs(args);

  const auto refuse = [](const UsageError& error) {
    std::cerr << error.message << '\n';
    if (error.showUsage) {
      std::cerr << '\n' << RenderUsage();
    } else {
      std::cerr << "Try 'quorvex-render --help'.\n";
    }
    return kBadArguments;
  };
  if (const auto* error = std::get_if<UsageError>(&parsed)) return refuse(*error);
  if (std::holds_alternative<ShowHelp>(parsed)) {
    std::cout << RenderUsage() << std::flush;
    return std::cout ? 0 : kCannotWrite;
  }
  if (std::holds_alternative<ShowVersion>(parsed)) {
    std::cout << "quorvex-render " QUORVEX_VERSION "\n" << std::flush;
    return std::cout ? 0 : kCannotWrite;
  }
  // The parser compares the paths as text; here the files they reach.
  const RenderRequest& request = std::get<RenderRequest>(parsed);
  if (const auto shared = SharedOutputFile(request)) return refuse(*shared);
  for (const std::string& warning : request.warnings) std::cerr << warning << '\n';
  // Every output of one run comes from one drawing of the frame; a file that cannot be
  // written gets its line and does not stop the others. Standard output goes through a
  // stream that can tell why it failed.
  DescriptorBuffer standardOutput(STDOUT_FILENO);
  std::ostream out(&standardOutput);
  const bool written = ProduceOutputs(
      request, out,
      [](const std::string& line) { std::cerr << "quorvex-render: " << line << '\n'; },
      kWriteOptions);
  return written ? 0 : kCannotWrite;
}

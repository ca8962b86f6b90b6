// quorvex-render: draws the window's frame without a window, as a trace, a PNG or both.
#include <cstdint>
#include <iostream>
#include <new>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "render/frame.h"
#include "render/raster_canvas.h"
#include "render/ray_pass.h"
#include "render/scene.h"
#include "render/trace_canvas.h"
#include "io/png_writer.h"
#include "tools/render_args.h"

#ifndef QUORVEX_VERSION
#error "QUORVEX_VERSION must be defined by the build"
#endif

namespace {

using namespace quorvex;

constexpr int kBadArguments = 2;
constexpr int kCannotWrite = 1;

int Render(const RenderRequest& request) {
  const SceneParams params = MakeSceneParams(request.sliders);
  const RayPassPrep prep = PrepareRayPass(params);
  const auto captions = MakeCaptions(params);

  // The PNG comes first so that a file that cannot be written fails the run before any
  // trace has gone out.
  if (!request.output.empty()) {
    RasterCanvas raster;
    try {
      DrawFrame(raster, request.width, request.height, params, prep, request.boxes);
    } catch (const std::bad_alloc&) {
      std::cerr << "quorvex-render: not enough memory for a " << request.width << 'x'
                << request.height << " image\n";
      return kCannotWrite;
    }
    const std::span<const std::uint32_t> pixels(
        raster.Pixels(), std::size_t(raster.Width()) * std::size_t(raster.Height()));
    std::string error;
    // The program ends on an interrupt, so it must not leave the temporary file behind.
    if (!WritePng(request.output, pixels, raster.Width(), raster.Height(), error,
                  {.removeTemporaryOnSignal = true})) {
      std::cerr << "quorvex-render: " << error << '\n';
      return kCannotWrite;
    }
  }

  if (request.trace) {
    // Captions first, as the window sets its labels before it draws.
    WriteCaptionTrace(std::cout, captions);
    TraceCanvas trace(std::cout);
    DrawFrame(trace, request.width, request.height, params, prep, request.boxes);
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "quorvex-render: cannot write the trace to standard output\n";
      return kCannotWrite;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A trace runs to thousands of lines: let cout buffer them instead of passing each
  // through stdio.
  std::ios::sync_with_stdio(false);

  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const RenderArgs parsed = ParseRenderArgs(args);

  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    std::cerr << error->message << '\n';
    if (error->show_usage) {
      std::cerr << '\n' << RenderUsage();
    } else {
      std::cerr << "Try 'quorvex-render --help'.\n";
    }
    return kBadArguments;
  }
  if (std::holds_alternative<ShowHelp>(parsed)) {
    std::cout << RenderUsage() << std::flush;
    return std::cout ? 0 : kCannotWrite;
  }
  if (std::holds_alternative<ShowVersion>(parsed)) {
    std::cout << "quorvex-render " QUORVEX_VERSION "\n" << std::flush;
    return std::cout ? 0 : kCannotWrite;
  }
  return Render(std::get<RenderRequest>(parsed));
}

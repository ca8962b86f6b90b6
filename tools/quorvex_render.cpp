// quorvex-render: draws the window's frame without a window, as a trace, a PNG, an SVG
// document, the chords' forward projection and every ray's numbers, in any combination.
#include <cstdint>
#include <iostream>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "io/png_writer.h"
#include "io/write_file.h"
#include "render/canvas_fan_out.h"
#include "render/chord_projection.h"
#include "render/frame.h"
#include "render/hits_csv.h"
#include "render/raster_canvas.h"
#include "render/ray_pass.h"
#include "render/scene.h"
#include "render/svg_canvas.h"
#include "render/trace_canvas.h"
#include "tools/render_args.h"

#ifndef QUORVEX_VERSION
#error "QUORVEX_VERSION must be defined by the build"
#endif

namespace {

using namespace quorvex;

constexpr int kBadArguments = 2;
constexpr int kCannotWrite = 1;

// The program ends on an interrupt, so no output may leave its temporary file behind.
constexpr WriteOptions kWriteOptions{.removeTemporaryOnSignal = true};

// Every output of one run comes from one drawing of the frame: the canvases of the
// outputs that show the picture receive its calls together, and the ray pass records
// the numbers of every ray when an output needs them. Each file is then written on its
// own; one that cannot be written gets its line and does not stop the others.
int Render(const RenderRequest& request) {
  const Scene scene = MakeScene(request.sliders);
  const int W = request.width, H = request.height;
  bool failed = false;
  const auto fail = [&](const std::string& line) {
    std::cerr << "quorvex-render: " << line << '\n';
    failed = true;
  };

  CanvasFanOut canvases;
  RasterCanvas raster;
  bool png = !request.output.empty();
  if (png) {
    // The bitmap first, so that a size beyond the memory fails the PNG alone.
    try {
      raster.SetSize(W, H);
      canvases.Add(raster);
    } catch (const std::bad_alloc&) {
      fail("not enough memory for a " + std::to_string(W) + "x" + std::to_string(H) + " image");
      png = false;
    }
  }
  SvgCanvas svg;
  if (!request.svg.empty()) canvases.Add(svg);
  TraceCanvas trace(std::cout);
  if (request.trace) {
    // Captions first, as the window sets its labels before it draws.
    WriteCaptionTrace(std::cout, MakeCaptions(scene));
    canvases.Add(trace);
  }
  const bool wantRays = !request.projection.empty() || !request.hits.empty();
  std::vector<RayRecord> rays;
  DrawFrame(canvases, W, H, scene, request.boxes, wantRays ? &rays : nullptr);

  std::optional<ChordProjection> projection;
  if (!request.projection.empty()) {
    projection = ProjectChords(rays, scene.params.GridRes);
    if (request.trace) std::cout << ProjectionTraceLine(*projection);
  }
  if (request.trace) {
    std::cout.flush();
    if (!std::cout) fail("cannot write the trace to standard output");
  }

  std::string error;
  if (png && !WritePng(request.output, {raster.Pixels(), std::size_t(W) * std::size_t(H)}, W, H,
                       error, kWriteOptions)) {
    fail(error);
  }
  const auto writeText = [&](const std::string& path, std::string_view text) {
    const WriteResult written = WriteFileSafely(path, std::as_bytes(std::span(text)), kWriteOptions);
    if (!written.ok) fail(CannotWriteMessage(path, written.reason));
  };
  if (!request.svg.empty()) writeText(request.svg, svg.Document());
  if (projection && !WritePng(request.projection, projection->pixels, projection->Side(),
                              projection->Side(), error, kWriteOptions)) {
    fail(error);
  }
  if (!request.hits.empty()) {
    const std::string csv = HitsCsv(rays);
    if (request.hits == "-") {
      std::cout << csv << std::flush;
      if (!std::cout) fail("cannot write the ray data to standard output");
    } else {
      writeText(request.hits, csv);
    }
  }
  return failed ? kCannotWrite : 0;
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
    if (error->showUsage) {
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

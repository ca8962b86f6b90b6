// The file outputs' table, their writers and one run of them.
#include "products/file_outputs.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>

#include "io/png_writer.h"
#include "products/frame_products.h"
#include "products/hits_csv.h"
#include "render/scene.h"

namespace quorvex {

namespace {

WriteResult ProduceText(std::string_view text, const ByteSink& sink) {
  sink(std::as_bytes(std::span(text)));
  return {};
}

// A PNG cannot be empty: refused before any byte is made.
WriteResult ProducePng(std::span<const std::uint32_t> pixels, int width, int height,
                       const ByteSink& sink) {
  if (width <= 0 || height <= 0) return WriteFailure("a PNG needs a width and height of at least 1");
  return EncodePng(pixels, width, height, sink);
}

WriteResult ProducePicturePng(const FrameProducts& made, const ByteSink& sink) {
  const RasterCanvas& bitmap = *made.picture;
  const std::size_t pixels = std::size_t(bitmap.Width()) * std::size_t(bitmap.Height());
  return ProducePng({bitmap.Pixels(), pixels}, bitmap.Width(), bitmap.Height(), sink);
}

WriteResult ProduceSvg(const FrameProducts& made, const ByteSink& sink) {
  return ProduceText(made.svg->Document(), sink);
}

WriteResult ProduceProjectionPng(const FrameProducts& made, const ByteSink& sink) {
  const ChordProjection& p = *made.projection;
  return ProducePng(p.pixels, p.Side(), p.Side(), sink);
}

WriteResult ProduceHitsCsv(const FrameProducts& made, const ByteSink& sink) {
  return ProduceText(HitsCsv(made.rays), sink);
}

constexpr FileOutput kRows[] = {
    {"--output", &OutputRequest::output, "FILE.png",
     "write the picture as a PNG (needs a size of at least 1x1)", ".png", "PNG image (*.png)", "",
     kNeedsPicture, ProducePicturePng},
    {"--svg", &OutputRequest::svg, "FILE.svg", "write the picture as an SVG 1.1 document", ".svg",
     "SVG image (*.svg)", "", kNeedsSvg, ProduceSvg},
    {"--projection", &OutputRequest::projection, "FILE.png",
     "write the chord lengths as a PNG, one viridis cell per ray", ".png", "PNG image (*.png)", "",
     kNeedsProjection, ProduceProjectionPng},
    {"--hits", &OutputRequest::hits, "FILE",
     "write every ray's crossings as CSV (- for standard output)", ".csv", "CSV (*.csv)",
     "the ray data", kNeedsRays, ProduceHitsCsv},
};

constexpr std::string_view kStandardOutput = "-";

}  // namespace

const std::span<const FileOutput> kFileOutputs(kRows);

const FileOutput* FindFileOutput(std::string_view option) {
  for (const FileOutput& o : kFileOutputs) {
    if (o.option == option) return &o;
  }
  return nullptr;
}

bool WritesStandardOutput(const FileOutput& output, std::string_view path) {
  return !output.standardOutput.empty() && path == kStandardOutput;
}

WriteResult WriteOutput(const FileOutput& output, const std::string& path,
                        const FrameProducts& made, WriteOptions options) {
  return WriteFileSafely(
      path, [&](const ByteSink& sink) { return output.produce(made, sink); }, options);
}

bool ProduceOutputs(const OutputRequest& request, std::ostream& out,
                    const std::function<void(const std::string&)>& report, WriteOptions options) {
  const Scene scene = MakeScene(request.sliders);
  const int W = request.width, H = request.height;
  bool failed = false;
  const auto fail = [&](const std::string& line) {
    report(line);
    failed = true;
  };

  unsigned needs = 0;
  for (const FileOutput& o : kFileOutputs) {
    if (!(request.*o.path).empty()) needs |= o.needs;
  }
  RasterCanvas raster;
  SvgCanvas svg;
  std::vector<RayRecord> rays;
  ChordProjection projection;
  ProductTargets to;
  if (needs & kNeedsPicture) {
    // The bitmap first, so that a size beyond the memory fails the PNG alone.
    try {
      raster.SetSize(W, H);
      to.picture = &raster;
    } catch (const std::bad_alloc&) {
      fail("not enough memory for a " + std::to_string(W) + "x" + std::to_string(H) + " image");
    }
  }
  if (needs & kNeedsSvg) to.svg = &svg;
  if (request.trace) to.trace = &out;
  if (needs & (kNeedsRays | kNeedsProjection)) to.rays = &rays;
  if (needs & kNeedsProjection) to.projection = &projection;
  DrawProducts(scene, request.boxes, W, H, to);
  if (request.trace) {
    out.flush();
    if (!out) fail("cannot write the trace to standard output");
  }

  const FrameProducts made{to.picture, to.svg, rays, to.projection};
  for (const FileOutput& o : kFileOutputs) {
    const std::string& path = request.*o.path;
    if (path.empty() || ((o.needs & kNeedsPicture) && to.picture == nullptr)) continue;
    if (WritesStandardOutput(o, path)) {
      const WriteResult produced = o.produce(made, [&](std::span<const std::byte> bytes) {
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return bool(out);
      });
      out.flush();
      if (!produced.ok || !out) {
        fail("cannot write " + std::string(o.standardOutput) + " to standard output");
      }
      continue;
    }
    const WriteResult written = WriteOutput(o, path, made, options);
    if (!written.ok) fail(CannotWriteMessage(path, written.reason));
  }
  return !failed;
}

}  // namespace quorvex

// The picture as an SVG document.
#include "products/picture_svg.h"

#include <span>
#include <string>

#include "render/svg_canvas.h"

namespace quorvex {

WriteResult EncodePictureSvg(const FrameProducts& made, const ByteSink& sink) {
  const std::string& document = made.svg->Document();
  sink(std::as_bytes(std::span(document)));
  return {};
}

}  // namespace quorvex

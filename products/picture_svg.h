// The picture as an SVG document: the encoder of quorvex-render --svg and of the window's
// Save picture… in SVG.
#pragma once

#include "io/write_file.h"
#include "products/frame_products.h"

namespace quorvex {

// The document of made.svg (SvgCanvas::Document), closed.
WriteResult EncodePictureSvg(const FrameProducts& made, const ByteSink& sink);

}  // namespace quorvex

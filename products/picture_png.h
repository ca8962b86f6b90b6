// The picture as a PNG: the encoder of quorvex-render --output and of the window's Save
// picture… in PNG.
#pragma once

#include "io/write_file.h"
#include "products/frame_products.h"

namespace quorvex {

// The bitmap of made.picture as an 8-bit RGB PNG (EncodePng). A bitmap without pixels is
// refused: PNG has no empty images.
WriteResult EncodePicturePng(const FrameProducts& made, const ByteSink& sink);

}  // namespace quorvex

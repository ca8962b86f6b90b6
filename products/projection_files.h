// The chords' forward projection as files: the encoders of quorvex-render --projection
// (the picture) and --projection-data (the numbers), over what a frame made.
#pragma once

#include "io/write_file.h"
#include "products/frame_products.h"

namespace quorvex {

// The pixels of made.projection as a PNG.
WriteResult EncodeProjectionPng(const FrameProducts& made, const ByteSink& sink);

// ChordLengthGrid (chord_projection.h) of made.rays as an n x n float32 .npy array.
WriteResult EncodeProjectionNpy(const FrameProducts& made, const ByteSink& sink);

}  // namespace quorvex

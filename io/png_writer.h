// Saving a frame as a PNG: the encoder, and the file written through WriteFileSafely.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "io/write_file.h"

namespace quorvex {

// Encodes width x height pixels, row after row, as an 8-bit RGB PNG (color type 2, no
// interlace, filter type 0 on every row), handing the bytes to the sink as they are
// made: memory stays flat however large the image is. Pixels are 0xFFRRGGBB words as the
// raster canvas stores them; the top byte is ignored. Fails with the reason the encoding
// stopped (the sink refused a write, or the compressor failed), and before any byte when
// width or height is below 1 (PNG has no empty images) or pixels does not hold width x
// height words.
WriteResult EncodePng(std::span<const std::uint32_t> pixels, int width, int height,
                      const ByteSink& sink);

// Writes the PNG to path with the rules of WriteFileSafely: the file appears whole or
// not at all, and a failure says why as every write does.
//
// PNG has no empty images: a zero width or height is refused like any other failure.
WriteResult WritePng(const std::string& path, std::span<const std::uint32_t> pixels, int width,
                     int height, WriteOptions options = {});

}  // namespace quorvex

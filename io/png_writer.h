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
// raster canvas stores them; the top byte is ignored. width and height must be at least
// 1 and pixels must hold width x height words. Returns an empty string, or the reason
// the encoding stopped (the sink refused a write, or the compressor failed).
std::string EncodePng(std::span<const std::uint32_t> pixels, int width, int height,
                      const ByteSink& sink);

// Writes the PNG to path with the rules of WriteFileSafely: the file appears whole or
// not at all. On failure, returns false and sets error to one line naming the file and
// the reason ("cannot write '<path>': <reason>").
//
// PNG has no empty images: a zero width or height is refused like any other failure.
[[nodiscard]] bool WritePng(const std::string& path, std::span<const std::uint32_t> pixels,
                            int width, int height, std::string& error,
                            WriteOptions options = {});

}  // namespace quorvex

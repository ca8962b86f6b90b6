// Saving a frame as a PNG file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quorvex {

// Writes width x height pixels, row after row, as an 8-bit RGB PNG (color type 2, no
// interlace). Pixels are 0xFFRRGGBB words as the raster canvas stores them; the top
// byte is ignored.
//
// The file appears whole or not at all: the image goes to a temporary file beside it
// that is renamed over the target only once it is complete, so an existing file is
// replaced whole and a failure leaves no partial file. On failure, returns false and
// sets error to one line naming the file and the reason.
//
// PNG has no empty images: a zero width or height is refused like any other failure.
[[nodiscard]] bool WritePng(const std::string& path, std::span<const std::uint32_t> pixels,
                            int width, int height, std::string& error);

}  // namespace quorvex

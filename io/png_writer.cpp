// The PNG encoder (zlib deflate, no filters), written out through WriteFileSafely.
#include "io/png_writer.h"

#include "io/png_chunks.h"

namespace quorvex {

namespace {

// PNG has no empty images, and the pixels must fill the image.
WriteResult CheckImage(std::span<const std::uint32_t> pixels, int width, int height) {
  if (width <= 0 || height <= 0) return WriteFailure("a PNG needs a width and height of at least 1");
  if (pixels.size() != std::size_t(width) * std::size_t(height)) {
    return WriteFailure("the pixel buffer does not match the image size");
  }
  return {};
}

// Returns an empty string, or why the encoding stopped.
std::string Encode(const std::uint32_t* pixels, int width, int height, const ByteSink& sink) {
  PngChunkWriter png(sink);
  std::uint8_t ihdr[13];
  RgbHeader(ihdr, width, height);
  if (!png.Signature() || !png.Chunk("IHDR", ihdr)) return png.error();
  PngImageDeflater deflater;
  const std::string why = deflater.Deflate(
      pixels, width, height, [&](std::span<const std::uint8_t> data) { return png.Chunk("IDAT", data); });
  if (!why.empty()) {
    png.Fail(why);  // a refused write keeps its own reason
    return png.error();
  }
  if (!png.Chunk("IEND", {})) return png.error();
  return {};
}

}  // namespace

WriteResult EncodePng(std::span<const std::uint32_t> pixels, int width, int height,
                      const ByteSink& sink) {
  if (WriteResult checked = CheckImage(pixels, width, height); !checked.ok) return checked;
  std::string why = Encode(pixels.data(), width, height, sink);
  if (why.empty()) return {};
  return WriteFailure(std::move(why));
}

WriteResult WritePng(const std::string& path, std::span<const std::uint32_t> pixels, int width,
                     int height, WriteOptions options) {
  // Refused before the file is touched, as the encoder would refuse it.
  if (WriteResult checked = CheckImage(pixels, width, height); !checked.ok) return checked;
  return WriteFileSafely(
      path, [&](const ByteSink& sink) { return EncodePng(pixels, width, height, sink); },
      options);
}

}  // namespace quorvex

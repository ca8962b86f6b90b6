// The PNG encoder (zlib deflate, no filters), written out through WriteFileSafely.
#include "io/png_writer.h"

#include <zlib.h>

#include <array>
#include <cstring>
#include <vector>

namespace quorvex {

namespace {

// Why an encoding stops. A refused write has its own reason, which the file keeps.
constexpr char kCompressorFailed[] = "the compressor failed";
constexpr char kSinkRefused[] = "the file refused a write";

// IDAT chunks of this size keep memory flat however large the image is.
constexpr std::size_t kChunkBytes = std::size_t(1) << 16;

void PutBE32(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v >> 24);
  p[1] = std::uint8_t(v >> 16);
  p[2] = std::uint8_t(v >> 8);
  p[3] = std::uint8_t(v);
}

// PNG has no empty images, and the pixels must fill the image.
WriteResult CheckImage(std::span<const std::uint32_t> pixels, int width, int height) {
  if (width <= 0 || height <= 0) return WriteFailure("a PNG needs a width and height of at least 1");
  if (pixels.size() != std::size_t(width) * std::size_t(height)) {
    return WriteFailure("the pixel buffer does not match the image size");
  }
  return {};
}

class PngEncoder {
 public:
  explicit PngEncoder(const ByteSink& sink) : sink_(sink) {}

  // Returns an empty string, or why the encoding stopped.
  std::string Encode(const std::uint32_t* pixels, int width, int height) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!Put(kSignature, sizeof kSignature)) return error_;

    std::uint8_t ihdr[13] = {};
    PutBE32(ihdr, std::uint32_t(width));
    PutBE32(ihdr + 4, std::uint32_t(height));
    ihdr[8] = 8;   // bits per sample
    ihdr[9] = 2;   // color type: RGB
    // compression 0 (deflate), filter method 0, no interlace
    if (!Chunk("IHDR", ihdr, sizeof ihdr)) return error_;

    z_stream zs{};
    if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK) return kCompressorFailed;
    out_.resize(kChunkBytes);
    zs.next_out = out_.data();
    zs.avail_out = uInt(out_.size());

    // Filter type 0 on every row: these frames are mostly flat black, which deflate
    // packs well without a predictor.
    std::vector<std::uint8_t> row(1 + 3 * std::size_t(width));
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
      const std::uint32_t* src = pixels + std::size_t(y) * std::size_t(width);
      std::uint8_t* dst = row.data() + 1;
      for (int x = 0; x < width; ++x) {
        *dst++ = std::uint8_t(src[x] >> 16);
        *dst++ = std::uint8_t(src[x] >> 8);
        *dst++ = std::uint8_t(src[x]);
      }
      zs.next_in = row.data();
      zs.avail_in = uInt(row.size());
      ok = Deflate(zs, y + 1 == height ? Z_FINISH : Z_NO_FLUSH);
    }
    const std::size_t tail = out_.size() - zs.avail_out;
    deflateEnd(&zs);
    if (!ok) return error_;
    if (tail > 0 && !Chunk("IDAT", out_.data(), tail)) return error_;
    if (!Chunk("IEND", nullptr, 0)) return error_;
    return {};
  }

 private:
  // Runs deflate over the pending input, sending every full output buffer as an IDAT.
  bool Deflate(z_stream& zs, int flush) {
    for (;;) {
      const int ret = deflate(&zs, flush);
      if (ret != Z_OK && ret != Z_STREAM_END) return Fail(kCompressorFailed);
      if (zs.avail_out == 0) {
        if (!Chunk("IDAT", out_.data(), out_.size())) return false;
        zs.next_out = out_.data();
        zs.avail_out = uInt(out_.size());
      }
      if (flush == Z_FINISH ? ret == Z_STREAM_END : zs.avail_in == 0) return true;
    }
  }

  bool Chunk(const char (&type)[5], const std::uint8_t* data, std::size_t size) {
    std::uint8_t head[8];
    PutBE32(head, std::uint32_t(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0L, head + 4, 4);
    if (size > 0) crc = crc32(crc, data, uInt(size));
    std::uint8_t tail[4];
    PutBE32(tail, std::uint32_t(crc));
    return Put(head, sizeof head) && (size == 0 || Put(data, size)) && Put(tail, sizeof tail);
  }

  bool Put(const void* data, std::size_t size) {
    if (sink_(std::span(static_cast<const std::byte*>(data), size))) return true;
    return Fail(kSinkRefused);
  }

  bool Fail(const char* why) {
    if (error_.empty()) error_ = why;
    return false;
  }

  const ByteSink& sink_;
  std::vector<std::uint8_t> out_;
  std::string error_;
};

}  // namespace

WriteResult EncodePng(std::span<const std::uint32_t> pixels, int width, int height,
                      const ByteSink& sink) {
  if (WriteResult checked = CheckImage(pixels, width, height); !checked.ok) return checked;
  std::string why = PngEncoder(sink).Encode(pixels.data(), width, height);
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

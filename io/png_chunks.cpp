// The PNG chunk writer and the image deflater (zlib).
#include "io/png_chunks.h"

#include <zlib.h>

#include <cstring>
#include <vector>

namespace quorvex {

namespace {

constexpr char kCompressorFailed[] = "the compressor failed";
constexpr char kSinkRefused[] = "the file refused a write";
constexpr char kEmitRefused[] = "the image data was refused";

// Image chunks of this size keep memory flat however large the image is.
constexpr std::size_t kChunkBytes = std::size_t(1) << 16;

}  // namespace

void PutBE32(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v >> 24);
  p[1] = std::uint8_t(v >> 16);
  p[2] = std::uint8_t(v >> 8);
  p[3] = std::uint8_t(v);
}

void PutBE16(std::uint8_t* p, std::uint16_t v) {
  p[0] = std::uint8_t(v >> 8);
  p[1] = std::uint8_t(v);
}

void RgbHeader(std::uint8_t (&ihdr)[13], int width, int height) {
  std::memset(ihdr, 0, sizeof ihdr);
  PutBE32(ihdr, std::uint32_t(width));
  PutBE32(ihdr + 4, std::uint32_t(height));
  ihdr[8] = 8;  // bits per sample
  ihdr[9] = 2;  // color type: RGB
  // compression 0 (deflate), filter method 0, no interlace
}

bool PngChunkWriter::Signature() {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return Put(kSignature, sizeof kSignature);
}

bool PngChunkWriter::Chunk(const char (&type)[5], std::span<const std::uint8_t> prefix,
                           std::span<const std::uint8_t> body) {
  const std::size_t size = prefix.size() + body.size();
  std::uint8_t head[8];
  PutBE32(head, std::uint32_t(size));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0L, head + 4, 4);
  if (!prefix.empty()) crc = crc32(crc, prefix.data(), uInt(prefix.size()));
  if (!body.empty()) crc = crc32(crc, body.data(), uInt(body.size()));
  std::uint8_t tail[4];
  PutBE32(tail, std::uint32_t(crc));
  return Put(head, sizeof head) && (prefix.empty() || Put(prefix.data(), prefix.size())) &&
         (body.empty() || Put(body.data(), body.size())) && Put(tail, sizeof tail);
}

bool PngChunkWriter::Put(const void* data, std::size_t size) {
  if (sink_(std::span(static_cast<const std::byte*>(data), size))) return true;
  return Fail(kSinkRefused);
}

bool PngChunkWriter::Fail(const std::string& why) {
  if (error_.empty()) error_ = why;
  return false;
}

struct PngImageDeflater::State {
  z_stream zs{};
  bool initialised = false;
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> row;

  ~State() {
    if (initialised) deflateEnd(&zs);
  }

  // Runs deflate over the pending input, handing on every full output buffer.
  // Returns an empty string or why it stopped.
  std::string Run(int flush, const Emit& emit) {
    for (;;) {
      const int ret = deflate(&zs, flush);
      if (ret != Z_OK && ret != Z_STREAM_END) return kCompressorFailed;
      if (zs.avail_out == 0) {
        if (!emit(out)) return kEmitRefused;
        zs.next_out = out.data();
        zs.avail_out = uInt(out.size());
      }
      if (flush == Z_FINISH ? ret == Z_STREAM_END : zs.avail_in == 0) return {};
    }
  }
};

PngImageDeflater::PngImageDeflater() : state_(std::make_unique<State>()) {}
PngImageDeflater::~PngImageDeflater() = default;

std::string PngImageDeflater::Deflate(const std::uint32_t* pixels, int width, int height,
                                      const Emit& emit) {
  State& s = *state_;
  // One stream for every image: reset, not made anew, so a long animation allocates once.
  if (!s.initialised) {
    if (deflateInit(&s.zs, Z_DEFAULT_COMPRESSION) != Z_OK) return kCompressorFailed;
    s.initialised = true;
  } else if (deflateReset(&s.zs) != Z_OK) {
    return kCompressorFailed;
  }
  s.out.resize(kChunkBytes);
  s.zs.next_out = s.out.data();
  s.zs.avail_out = uInt(s.out.size());

  // Filter type 0 on every row: these frames are mostly flat black, which deflate packs
  // well without a predictor.
  s.row.resize(1 + 3 * std::size_t(width));
  s.row[0] = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* src = pixels + std::size_t(y) * std::size_t(width);
    std::uint8_t* dst = s.row.data() + 1;
    for (int x = 0; x < width; ++x) {
      *dst++ = std::uint8_t(src[x] >> 16);
      *dst++ = std::uint8_t(src[x] >> 8);
      *dst++ = std::uint8_t(src[x]);
    }
    s.zs.next_in = s.row.data();
    s.zs.avail_in = uInt(s.row.size());
    std::string why = s.Run(y + 1 == height ? Z_FINISH : Z_NO_FLUSH, emit);
    if (!why.empty()) return why;
  }
  const std::size_t tail = s.out.size() - s.zs.avail_out;
  if (tail > 0 && !emit(std::span(s.out.data(), tail))) return kEmitRefused;
  return {};
}

}  // namespace quorvex

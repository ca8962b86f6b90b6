// The pieces every PNG of the programs is made of: the signature, chunks with their
// lengths and CRCs, and an image's rows deflated into chunk-sized pieces, all handed to a
// ByteSink as they are made. The still picture (png_writer.h) and the animation
// (apng_writer.h) are built from them, so both lay out their bytes the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "io/write_file.h"

namespace quorvex {

// Writes the parts of a PNG to a sink, keeping the first reason a part failed.
class PngChunkWriter {
 public:
  explicit PngChunkWriter(const ByteSink& sink) : sink_(sink) {}

  bool Signature();
  // A chunk: length, type, data, CRC. The data is prefix then body, one run for the
  // length and the CRC: an animation's sequence number goes in front of image data
  // without a copy.
  bool Chunk(const char (&type)[5], std::span<const std::uint8_t> prefix,
             std::span<const std::uint8_t> body = {});
  // Records why the file stops (the first reason wins) and returns false.
  bool Fail(const std::string& why);

  const std::string& error() const { return error_; }

 private:
  bool Put(const void* data, std::size_t size);

  const ByteSink& sink_;
  std::string error_;
};

// IHDR's 13 bytes of an 8-bit RGB image without interlace.
void RgbHeader(std::uint8_t (&ihdr)[13], int width, int height);

// Big-endian 32- and 16-bit fields, as PNG stores every number.
void PutBE32(std::uint8_t* p, std::uint32_t v);
void PutBE16(std::uint8_t* p, std::uint16_t v);

// Deflates an image's rows (each filter type 0, then R, G, B of every pixel) as the data
// of a PNG's image chunks: every full 64 KiB of compressed data, then the rest, go to the
// emitter in order. One deflater serves image after image with the same memory.
class PngImageDeflater {
 public:
  using Emit = std::function<bool(std::span<const std::uint8_t>)>;

  PngImageDeflater();
  ~PngImageDeflater();
  PngImageDeflater(const PngImageDeflater&) = delete;
  PngImageDeflater& operator=(const PngImageDeflater&) = delete;

  // Pixels are width x height 0xFFRRGGBB words, row after row. Returns an empty string,
  // or why it stopped: the compressor failed, or the emitter refused a piece.
  std::string Deflate(const std::uint32_t* pixels, int width, int height, const Emit& emit);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quorvex

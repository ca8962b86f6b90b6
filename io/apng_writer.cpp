// The APNG encoder: PNG's chunks and deflater, with the animation's own three chunks.
#include "io/apng_writer.h"

#include <limits>

namespace quorvex {

namespace {

// PNG's four-byte numbers stay below 2^31, the sequence numbers and frame count too.
constexpr std::uint32_t kMaxPngNumber = std::uint32_t(std::numeric_limits<std::int32_t>::max());

}  // namespace

ApngEncoder::ApngEncoder(const ApngHeader& header, const ByteSink& sink)
    : header_(header), png_(sink) {}

WriteResult ApngEncoder::Result() const {
  if (png_.error().empty()) return {};
  return WriteFailure(png_.error());
}

bool ApngEncoder::Start() {
  if (header_.width <= 0 || header_.height <= 0) {
    return png_.Fail("a PNG needs a width and height of at least 1");
  }
  if (header_.frames == 0 || header_.frames > kMaxPngNumber || header_.plays > kMaxPngNumber) {
    return png_.Fail("an animation needs from 1 to 2147483647 frames");
  }
  std::uint8_t ihdr[13];
  RgbHeader(ihdr, header_.width, header_.height);
  std::uint8_t actl[8];
  PutBE32(actl, header_.frames);
  PutBE32(actl + 4, header_.plays);
  return png_.Signature() && png_.Chunk("IHDR", ihdr) && png_.Chunk("acTL", actl);
}

bool ApngEncoder::FrameControl() {
  std::uint8_t fctl[26] = {};
  PutBE32(fctl, sequence_++);
  PutBE32(fctl + 4, std::uint32_t(header_.width));
  PutBE32(fctl + 8, std::uint32_t(header_.height));
  // x and y offsets 0: every frame covers the image.
  PutBE16(fctl + 20, header_.delayNumerator);
  PutBE16(fctl + 22, header_.delayDenominator);
  // dispose op 0 (none) and blend op 0 (source): the frame replaces what was shown.
  return png_.Chunk("fcTL", fctl);
}

WriteResult ApngEncoder::AddFrame(std::span<const std::uint32_t> pixels) {
  if (!png_.error().empty()) return Result();
  if (framesWritten_ == 0 && !Start()) return Result();
  if (finished_ || framesWritten_ >= header_.frames) {
    png_.Fail("more frames than the animation announced");
    return Result();
  }
  if (pixels.size() != std::size_t(header_.width) * std::size_t(header_.height)) {
    png_.Fail("the pixel buffer does not match the image size");
    return Result();
  }
  if (!FrameControl()) return Result();
  const bool first = framesWritten_ == 0;
  const std::string why = deflater_.Deflate(
      pixels.data(), header_.width, header_.height, [&](std::span<const std::uint8_t> data) {
        if (first) return png_.Chunk("IDAT", data);
        if (sequence_ > kMaxPngNumber) return png_.Fail("too many chunks for an APNG");
        std::uint8_t number[4];
        PutBE32(number, sequence_++);
        return png_.Chunk("fdAT", number, data);
      });
  if (!why.empty()) png_.Fail(why);
  ++framesWritten_;
  return Result();
}

WriteResult ApngEncoder::Finish() {
  if (!png_.error().empty()) return Result();
  // With no frame yet, the header's own mistakes are the reason.
  if (framesWritten_ == 0 && !Start()) return Result();
  if (framesWritten_ != header_.frames) {
    png_.Fail("fewer frames than the animation announced");
    return Result();
  }
  if (!finished_) {
    finished_ = true;
    png_.Chunk("IEND", {});
  }
  return Result();
}

}  // namespace quorvex

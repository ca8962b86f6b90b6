// libFuzzer harness for the PNG encoder: random sizes and pixels. Beyond the sanitizers'
// checks, the bytes must be a PNG whose chunks carry correct CRCs and whose image data
// inflates (zlib) back to exactly the pixels given; and a file that refuses a write
// part-way must stop the encoding with a reason.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "io/png_writer.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::uint32_t BE32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The image data of a PNG after its chunks have been checked: signature, IHDR first with
// the given size and 8-bit RGB, CRCs, IEND last with nothing after it.
std::vector<std::uint8_t> CompressedData(const std::vector<std::uint8_t>& png, int width, int height) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Check(png.size() >= 8 && std::memcmp(png.data(), kSignature, 8) == 0);
  std::vector<std::uint8_t> data;
  std::size_t pos = 8;
  bool first = true, ended = false;
  while (pos < png.size()) {
    Check(!ended && png.size() - pos >= 12);
    const std::uint32_t length = BE32(&png[pos]);
    Check(length <= png.size() - pos - 12);
    const std::uint8_t* body = &png[pos + 8];
    Check(crc32(crc32(0L, &png[pos + 4], 4), body, length) == BE32(body + length));
    const std::string type(reinterpret_cast<const char*>(&png[pos + 4]), 4);
    if (first) {
      Check(type == "IHDR" && length == 13);
      Check(BE32(body) == std::uint32_t(width) && BE32(body + 4) == std::uint32_t(height));
      Check(body[8] == 8 && body[9] == 2 && body[10] == 0 && body[11] == 0 && body[12] == 0);
      first = false;
    } else if (type == "IDAT") {
      data.insert(data.end(), body, body + length);
    } else {
      Check(type == "IEND" && length == 0);
      ended = true;
    }
    pos += 12 + length;
  }
  Check(ended);
  return data;
}

}  // namespace

// Input: width and height (1 to 64 each) from the first two bytes, the byte after them
// says where a refusing file stops taking writes (0: never), the rest are the pixels'
// bytes, repeated as far as needed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int width = 1 + data[0] % 64;
  const int height = 1 + data[1] % 64;
  const std::size_t refuseAfter = std::size_t(data[2]) * 7;
  const std::span<const std::uint8_t> bytes(data + 3, size - 3);
  std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
  for (std::size_t k = 0; k < pixels.size(); ++k) {
    std::uint32_t p = 0;
    for (std::size_t b = 0; b < 4 && !bytes.empty(); ++b) p = p << 8 | bytes[(4 * k + b) % bytes.size()];
    pixels[k] = p;
  }

  std::vector<std::uint8_t> png;
  const quorvex::WriteResult encoded = quorvex::EncodePng(pixels, width, height, [&](std::span<const std::byte> b) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(b.data());
    png.insert(png.end(), p, p + b.size());
    return true;
  });
  Check(encoded.ok);

  // Inflated, the image data is each row's filter byte 0 and its pixels as R, G, B.
  const std::vector<std::uint8_t> compressed = CompressedData(png, width, height);
  const std::size_t rowBytes = 1 + 3 * std::size_t(width);
  std::vector<std::uint8_t> raw(rowBytes * std::size_t(height) + 1);
  uLongf rawSize = uLongf(raw.size());
  Check(uncompress(raw.data(), &rawSize, compressed.data(), uLong(compressed.size())) == Z_OK);
  Check(rawSize == rowBytes * std::size_t(height));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = &raw[std::size_t(y) * rowBytes];
    Check(row[0] == 0);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
      Check(row[1 + 3 * x] == std::uint8_t(p >> 16) && row[2 + 3 * x] == std::uint8_t(p >> 8) &&
            row[3 + 3 * x] == std::uint8_t(p));
    }
  }

  // A file that stops taking writes: the encoder stops at once and says why.
  if (refuseAfter > 0 && refuseAfter < png.size()) {
    std::size_t taken = 0;
    bool refused = false, wroteAfterRefusal = false;
    const quorvex::WriteResult why = quorvex::EncodePng(pixels, width, height, [&](std::span<const std::byte> b) {
      wroteAfterRefusal = wroteAfterRefusal || refused;
      if (taken + b.size() > refuseAfter) return !(refused = true);
      taken += b.size();
      return true;
    });
    Check(refused && !why.ok && !why.reason.empty() && !wroteAfterRefusal);
  }
  return 0;
}

// The tests' PNG reader.
#include "io/png_reader_test.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

namespace quorvex {

namespace {

std::uint32_t BE32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

DecodedPng Fail(DecodedPng& png, std::string why) {
  png.error = std::move(why);
  return png;
}

}  // namespace

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

DecodedPng ReadPng(const std::string& path) {
  DecodedPng png;
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    return Fail(png, "no PNG signature");
  }

  std::vector<std::uint8_t> compressed;
  bool sawHeader = false, sawEnd = false;
  std::size_t pos = 8;
  while (pos < bytes.size()) {
    if (sawEnd) return Fail(png, "data after IEND");
    if (bytes.size() - pos < 12) return Fail(png, "truncated chunk");
    const std::uint32_t length = BE32(&bytes[pos]);
    if (length > bytes.size() - pos - 12) return Fail(png, "chunk runs past the end");
    const std::string type(reinterpret_cast<const char*>(&bytes[pos + 4]), 4);
    const std::uint8_t* data = &bytes[pos + 8];
    const uLong crc = crc32(crc32(0L, &bytes[pos + 4], 4), data, length);
    if (crc != BE32(data + length)) return Fail(png, "bad CRC in " + type);
    if (!sawHeader && type != "IHDR") return Fail(png, "first chunk is not IHDR");
    if (type == "IHDR") {
      if (sawHeader || length != 13) return Fail(png, "bad IHDR");
      sawHeader = true;
      png.width = BE32(data);
      png.height = BE32(data + 4);
      png.bitDepth = data[8];
      png.colorType = data[9];
      png.interlace = data[12];
      if (data[10] != 0 || data[11] != 0) return Fail(png, "unknown compression or filter");
    } else if (type == "IDAT") {
      ++png.idatChunks;
      compressed.insert(compressed.end(), data, data + length);
    } else if (type == "IEND") {
      sawEnd = true;
    }
    pos += 12 + std::size_t(length);
  }
  if (!sawEnd) return Fail(png, "no IEND");
  if (png.bitDepth != 8 || png.colorType != 2 || png.interlace != 0) {
    return Fail(png, "not 8-bit RGB without interlace");
  }
  if (png.width == 0 || png.height == 0 || png.width > 65536 || png.height > 65536) {
    return Fail(png, "bad size");
  }

  const std::size_t stride = 3 * std::size_t(png.width);
  std::vector<std::uint8_t> raw((stride + 1) * png.height + 1);  // one spare byte: detects excess
  uLongf rawSize = uLongf(raw.size());
  if (uncompress(raw.data(), &rawSize, compressed.data(), uLong(compressed.size())) != Z_OK ||
      rawSize != raw.size() - 1) {
    return Fail(png, "image data does not inflate to the image size");
  }

  std::vector<std::uint8_t> prev(stride, 0), cur(stride);
  png.pixels.resize(std::size_t(png.width) * png.height);
  for (std::uint32_t y = 0; y < png.height; ++y) {
    const std::uint8_t* line = &raw[y * (stride + 1)];
    const int filter = line[0];
    for (std::size_t i = 0; i < stride; ++i) {
      const int a = i >= 3 ? cur[i - 3] : 0, b = prev[i], c = i >= 3 ? prev[i - 3] : 0;
      int predicted = 0;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = Paeth(a, b, c); break;
        default: return Fail(png, "bad filter type");
      }
      cur[i] = std::uint8_t(line[1 + i] + predicted);
    }
    for (std::uint32_t x = 0; x < png.width; ++x) {
      png.pixels[y * png.width + x] = 0xFF000000u | std::uint32_t(cur[3 * x]) << 16 |
                                      std::uint32_t(cur[3 * x + 1]) << 8 | cur[3 * x + 2];
    }
    prev.swap(cur);
  }
  return png;
}

}  // namespace quorvex

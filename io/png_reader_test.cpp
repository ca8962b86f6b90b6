// The tests' PNG and APNG reader.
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
  // Each byte is widened to 32 unsigned bits before its shift, since p[0] << 24 in plain int would
  // reach the sign bit for bytes of 0x80 and up.
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::uint16_t BE16(const std::uint8_t* p) { return std::uint16_t(p[0] << 8 | p[1]); }

// Predicts a byte from its left (a), upper (b) and upper-left (c) neighbours: whichever lies
// nearest to a + b - c, with ties going to a, then b. For a = 50, b = 60, c = 40 the estimate is
// 70, the distances are 20, 10 and 30, and b is returned. The estimate may leave 0..255, so it
// stays an int.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Works for every result type with an error member. The caller gets a copy that keeps whatever had
// been read before the failure, so error has to be checked before the other fields are used.
template <class Decoded>
Decoded Fail(Decoded& png, std::string why) {
  png.error = std::move(why);
  return png;
}

// Inflates the image data of a width x height 8-bit RGB image and undoes its row
// filters. Returns an empty string or what is wrong.
std::string InflateRgb(const std::vector<std::uint8_t>& compressed, std::uint32_t width,
                       std::uint32_t height, std::vector<std::uint32_t>& pixels) {
  const std::size_t stride = 3 * std::size_t(width);
  // Each row carries one filter byte before its pixels. A 2 x 2 image has rows of 7 bytes, so the
  // buffer holds 15 and exactly 14 must be filled; too short a stream, or one that reaches the
  // spare byte, is refused.
  std::vector<std::uint8_t> raw((stride + 1) * height + 1);  // one spare byte: detects excess
  uLongf rawSize = uLongf(raw.size());
  if (uncompress(raw.data(), &rawSize, compressed.data(), uLong(compressed.size())) != Z_OK ||
      rawSize != raw.size() - 1) {
    return "image data does not inflate to the image size";
  }

  // The row above the first one counts as all zeros, so filters 2, 3 and 4 need no special case at
  // y = 0.
  std::vector<std::uint8_t> prev(stride, 0), cur(stride);
  pixels.resize(std::size_t(width) * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* line = &raw[y * (stride + 1)];
    const int filter = line[0];
    for (std::size_t i = 0; i < stride; ++i) {
      // Neighbours are three bytes apart, so red is predicted from red. cur[i - 3] is already
      // decoded because i ascends; left of the first pixel counts as 0.
      const int a = i >= 3 ? cur[i - 3] : 0, b = prev[i], c = i >= 3 ? prev[i - 3] : 0;
      int predicted = 0;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        // The sum is taken in int, so it does not wrap: 200 and 100 give 150.
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = Paeth(a, b, c); break;
        default: return "bad filter type";
      }
      // Filters work modulo 256, and the cast does the wrapping: a stored 250 with a prediction of
      // 10 gives 4.
      cur[i] = std::uint8_t(line[1 + i] + predicted);
    }
    for (std::uint32_t x = 0; x < width; ++x) {
      pixels[y * width + x] = 0xFF000000u | std::uint32_t(cur[3 * x]) << 16 |
                              std::uint32_t(cur[3 * x + 1]) << 8 | cur[3 * x + 2];
    }
    // The decoded row becomes the row above. The old one needs no clearing, as the next pass
    // overwrites every byte of it.
    prev.swap(cur);
  }
  return {};
}

// IHDR's fields as ReadPng keeps them; an empty string or what is wrong.
std::string ReadHeader(const PngChunkRead& chunk, DecodedPng& png) {
  // The size check comes first because the fixed offsets below, up to data[12], rely on it.
  if (chunk.type != "IHDR" || chunk.data.size() != 13) return "bad IHDR";
  const std::uint8_t* data = chunk.data.data();
  png.width = BE32(data);
  png.height = BE32(data + 4);
  png.bitDepth = data[8];
  png.colorType = data[9];
  png.interlace = data[12];
  if (data[10] != 0 || data[11] != 0) return "unknown compression or filter";
  return {};
}

// Has to pass before InflateRgb runs: that function assumes three bytes per pixel and sizes its
// buffers from width and height. At the largest size, 65536 x 65536, the last pixel index is
// 4294967295, which still fits the 32-bit index arithmetic there.
std::string CheckRgb(const DecodedPng& png) {
  if (png.bitDepth != 8 || png.colorType != 2 || png.interlace != 0) {
    return "not 8-bit RGB without interlace";
  }
  if (png.width == 0 || png.height == 0 || png.width > 65536 || png.height > 65536) {
    return "bad size";
  }
  return {};
}

}  // namespace

// A file that cannot be opened gives an empty vector, which ReadPngChunks then reports as a
// missing signature.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PngChunksRead ReadPngChunks(const std::vector<std::uint8_t>& bytes) {
  PngChunksRead read;
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    return Fail(read, "no PNG signature");
  }
  bool sawEnd = false;
  std::size_t pos = 8;
  while (pos < bytes.size()) {
    if (sawEnd) return Fail(read, "data after IEND");
    // Length, type and CRC take 4 bytes each, so even an empty chunk needs 12. This check also
    // keeps the subtraction in the next one from wrapping.
    if (bytes.size() - pos < 12) return Fail(read, "truncated chunk");
    const std::uint32_t length = BE32(&bytes[pos]);
    if (length > bytes.size() - pos - 12) return Fail(read, "chunk runs past the end");
    const std::string type(reinterpret_cast<const char*>(&bytes[pos + 4]), 4);
    const std::uint8_t* data = &bytes[pos + 8];
    // The CRC covers the type and the data but not the length, so the second call continues from
    // the first one's result.
    const uLong crc = crc32(crc32(0L, &bytes[pos + 4], 4), data, length);
    if (crc != BE32(data + length)) return Fail(read, "bad CRC in " + type);
    read.chunks.push_back({type, std::vector<std::uint8_t>(data, data + length)});
    // Looked at when the loop comes round again, so even a single byte after IEND is an error.
    sawEnd = type == "IEND";
    pos += 12 + std::size_t(length);
  }
  if (!sawEnd) return Fail(read, "no IEND");
  return read;
}

DecodedPng ReadPng(const std::string& path) {
  DecodedPng png;
  const PngChunksRead read = ReadPngChunks(ReadBytes(path));
  if (!read.error.empty()) return Fail(png, read.error);
  // front() exists here: a read without error has at least its IEND chunk.
  if (read.chunks.front().type != "IHDR") return Fail(png, "first chunk is not IHDR");
  std::vector<std::uint8_t> compressed;
  for (std::size_t k = 0; k < read.chunks.size(); ++k) {
    const PngChunkRead& chunk = read.chunks[k];
    if (chunk.type == "IHDR") {
      if (k > 0) return Fail(png, "bad IHDR");
      if (std::string why = ReadHeader(chunk, png); !why.empty()) return Fail(png, why);
    } else if (chunk.type == "IDAT") {
      ++png.idatChunks;
      // The IDAT chunks are pieces of one zlib stream and may be cut anywhere, so they are joined
      // before inflating.
      compressed.insert(compressed.end(), chunk.data.begin(), chunk.data.end());
    }
  }
  if (std::string why = CheckRgb(png); !why.empty()) return Fail(png, why);
  if (std::string why = InflateRgb(compressed, png.width, png.height, png.pixels); !why.empty()) {
    return Fail(png, why);
  }
  return png;
}

// Walks the chunks once in file order, checking their rules and collecting compressed bytes: still
// for the IDAT image, and one frameData entry per fcTL. Inflating waits until the walk is over,
// because a frame's data may be spread over several chunks.
DecodedApng ReadApng(const std::vector<std::uint8_t>& bytes) {
  DecodedApng apng;
  const PngChunksRead read = ReadPngChunks(bytes);
  if (!read.error.empty()) return Fail(apng, read.error);
  DecodedPng header;
  if (std::string why = ReadHeader(read.chunks.front(), header); !why.empty()) return Fail(apng, why);
  if (std::string why = CheckRgb(header); !why.empty()) return Fail(apng, why);
  apng.width = header.width;
  apng.height = header.height;

  bool sawAnimation = false;
  std::uint32_t nextSequence = 0;
  enum { Before, In, After } idat = Before;
  std::vector<std::uint8_t> still;
  std::vector<std::vector<std::uint8_t>> frameData;
  for (std::size_t k = 1; k < read.chunks.size(); ++k) {
    const PngChunkRead& chunk = read.chunks[k];
    const std::uint8_t* data = chunk.data.data();
    if (chunk.type == "IHDR") return Fail(apng, "a second IHDR");
    // Comes before the type tests, so that whatever chunk follows the image data closes its run
    // and a later IDAT is refused.
    if (idat == In && chunk.type != "IDAT") idat = After;
    if (chunk.type == "acTL") {
      if (sawAnimation || idat != Before) return Fail(apng, "acTL twice or after the image data");
      if (chunk.data.size() != 8) return Fail(apng, "bad acTL");
      sawAnimation = true;
      apng.frameCount = BE32(data);
      apng.plays = BE32(data + 4);
    } else if (chunk.type == "fcTL" || chunk.type == "fdAT") {
      if (!sawAnimation) return Fail(apng, chunk.type + " before acTL");
      // fcTL and fdAT share one counter. A valid order is fcTL 0, IDAT, fcTL 1, fdAT 2, fdAT 3.
      // The size test comes first so that the number can be read at all.
      if (chunk.data.size() < 4 || BE32(data) != nextSequence) {
        return Fail(apng, chunk.type + " out of sequence at " + std::to_string(nextSequence));
      }
      ++nextSequence;
      if (chunk.type == "fcTL") {
        if (chunk.data.size() != 26) return Fail(apng, "bad fcTL");
        ApngFrame frame;
        frame.width = BE32(data + 4);
        frame.height = BE32(data + 8);
        frame.x = BE32(data + 12);
        frame.y = BE32(data + 16);
        frame.delayNumerator = BE16(data + 20);
        frame.delayDenominator = BE16(data + 22);
        frame.dispose = data[24];
        frame.blend = data[25];
        frame.fromIdat = idat == Before;
        // The subtractions wrap when a frame is larger than the image, but the last two
        // comparisons refuse that case anyway. Written this way, no sum such as x + width can
        // overflow and slip through.
        if (frame.width == 0 || frame.height == 0 || frame.x > apng.width - frame.width ||
            frame.y > apng.height - frame.height || frame.width > apng.width ||
            frame.height > apng.height) {
          return Fail(apng, "a frame outside the image");
        }
        apng.frames.push_back(std::move(frame));
        // Keeps frameData in step with frames: the same index serves both when the frames are
        // inflated.
        frameData.emplace_back();
      } else {
        // A frame whose fcTL came before the image data takes its pixels from IDAT, so fdAT needs
        // a later fcTL first.
        if (apng.frames.empty() || apng.frames.back().fromIdat) return Fail(apng, "fdAT without its fcTL");
        // The first four bytes are the sequence number, not compressed data.
        frameData.back().insert(frameData.back().end(), chunk.data.begin() + 4, chunk.data.end());
      }
    } else if (chunk.type == "IDAT") {
      if (idat == After) return Fail(apng, "IDAT chunks not in one run");
      if (!sawAnimation) return Fail(apng, "IDAT before acTL");
      idat = In;
      still.insert(still.end(), chunk.data.begin(), chunk.data.end());
      // A frame that exists by now had its fcTL before the image data, so the IDAT bytes serve as
      // both the still image and that frame. Without one, the still image is no part of the
      // animation.
      if (!apng.frames.empty()) frameData.back().insert(frameData.back().end(), chunk.data.begin(), chunk.data.end());
    }
  }
  if (idat == Before) return Fail(apng, "no IDAT");
  if (apng.frames.size() != apng.frameCount) return Fail(apng, "fcTL count differs from acTL");
  if (std::string why = InflateRgb(still, apng.width, apng.height, apng.stillPixels); !why.empty()) {
    return Fail(apng, "still image: " + why);
  }
  for (std::size_t f = 0; f < apng.frames.size(); ++f) {
    ApngFrame& frame = apng.frames[f];
    // A frame that received no data fails here too, since an empty stream does not inflate.
    if (std::string why = InflateRgb(frameData[f], frame.width, frame.height, frame.pixels); !why.empty()) {
      return Fail(apng, "frame " + std::to_string(f) + ": " + why);
    }
  }
  return apng;
}

}  // namespace quorvex

// A small PNG and APNG reader for the tests: enough of the formats to check what WritePng,
// the animation encoder and quorvex-render produce, written from the formats' rules
// rather than from the writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvex {

struct DecodedPng {
  std::string error;  // empty when the file was read whole
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bitDepth = 0;
  int colorType = 0;
  int interlace = 0;
  int idatChunks = 0;
  std::vector<std::uint32_t> pixels;  // 0xFFRRGGBB, row after row

  std::uint32_t At(std::uint32_t x, std::uint32_t y) const { return pixels[y * width + x]; }
};

// Reads an 8-bit RGB, non-interlaced PNG: checks the signature, every chunk's CRC, the
// chunk order, inflates the image data and undoes all five row filters.
DecodedPng ReadPng(const std::string& path);

std::vector<std::uint8_t> ReadBytes(const std::string& path);

// One chunk of a PNG as it stands in the file, its CRC checked.
struct PngChunkRead {
  std::string type;
  std::vector<std::uint8_t> data;
};

// The chunks of a PNG file's bytes in order, after the signature; error says what broke
// the file (no signature, a chunk cut short, a bad CRC, data after IEND, no IEND).
struct PngChunksRead {
  std::string error;
  std::vector<PngChunkRead> chunks;
};
PngChunksRead ReadPngChunks(const std::vector<std::uint8_t>& bytes);

// A frame of an APNG as its fcTL describes it, with its own pixels (not composed onto
// the frames before it).
struct ApngFrame {
  std::uint32_t width = 0, height = 0, x = 0, y = 0;
  std::uint16_t delayNumerator = 0, delayDenominator = 0;
  int dispose = 0, blend = 0;
  bool fromIdat = false;  // its data is the IDAT of the still image
  std::vector<std::uint32_t> pixels;  // 0xFFRRGGBB, row after row
};

struct DecodedApng {
  std::string error;  // empty when the file keeps every rule checked
  std::uint32_t width = 0, height = 0;
  std::uint32_t frameCount = 0;  // acTL's num_frames
  std::uint32_t plays = 0;       // acTL's num_plays
  std::vector<ApngFrame> frames;
  std::vector<std::uint32_t> stillPixels;  // the IDAT image, which a viewer without APNG shows
};

// Reads an 8-bit RGB, non-interlaced APNG from its bytes. Beyond ReadPng's checks: acTL
// once, before the image data; fcTL and fdAT numbered 0, 1, 2, … in file order; each
// frame's data (IDAT for a first frame whose fcTL comes before it, else fdAT) after its
// fcTL and inflating to the frame's size; each frame within the image; as many fcTL as
// acTL announces; IDAT in one run.
DecodedApng ReadApng(const std::vector<std::uint8_t>& bytes);

}  // namespace quorvex

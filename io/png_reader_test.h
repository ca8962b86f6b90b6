// A small PNG reader for the tests: enough of the format to check what WritePng and
// quorvex-render produce, written from the format's rules rather than from the writer.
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

}  // namespace quorvex

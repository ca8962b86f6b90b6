// The .npy file of a float32 matrix.
#include "products/npy.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace quorvex {

namespace {

constexpr std::size_t kAlign = 64;  // numpy.load reads the data in place from there

}  // namespace

std::string NpyFloat32Header(int rows, int columns) {
  std::string dict = "{'descr': '<f4', 'fortran_order': False, 'shape': (" +
                     std::to_string(rows) + ", " + std::to_string(columns) + "), }";
  constexpr std::size_t kPrefix = 10;  // magic, version, length
  const std::size_t unpadded = kPrefix + dict.size() + 1;
  dict.append((kAlign - unpadded % kAlign) % kAlign, ' ');
  dict += '\n';
  std::string out("\x93NUMPY\x01\x00", 8);
  out += char(dict.size() & 0xFF);
  out += char(dict.size() >> 8);
  return out + dict;
}

WriteResult EncodeNpyFloat32(std::span<const float> values, int rows, int columns,
                             const ByteSink& sink) {
  if (rows < 0 || columns < 0 || values.size() != std::size_t(rows) * std::size_t(columns)) {
    return WriteFailure("the array holds " + std::to_string(values.size()) + " values, not " +
                        std::to_string(rows) + "x" + std::to_string(columns));
  }
  const std::string header = NpyFloat32Header(rows, columns);
  if (!sink(std::as_bytes(std::span(header)))) return {};
  // Written byte by byte in little-endian order, whatever the machine's own order.
  std::vector<std::byte> data(values.size() * 4);
  for (std::size_t k = 0; k < values.size(); ++k) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(values[k]);
    for (int b = 0; b < 4; ++b) data[4 * k + std::size_t(b)] = std::byte((bits >> (8 * b)) & 0xFF);
  }
  sink(data);
  return {};
}

}  // namespace quorvex

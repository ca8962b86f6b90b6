// The .npy encoder: the header numpy.load reads (magic, version 1.0, length, dictionary,
// the data aligned to 64 bytes) and the floats as little-endian bytes.
#include "products/npy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>


namespace quorvex {
namespace {

TEST(Npy, HeaderIsVersionOneWithTheShapePaddedToSixtyFour) {
  struct Case {
    int rows, columns;
    const char* dict;
  };
  const Case cases[] = {
      {1, 1, "{'descr': '<f4', 'fortran_order': False, 'shape': (1, 1), }"},
      {3, 5, "{'descr': '<f4', 'fortran_order': False, 'shape': (3, 5), }"},
      {64, 64, "{'descr': '<f4', 'fortran_order': False, 'shape': (64, 64), }"},
      {0, 0, "{'descr': '<f4', 'fortran_order': False, 'shape': (0, 0), }"},
      {123456, 7, "{'descr': '<f4', 'fortran_order': False, 'shape': (123456, 7), }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dict);
    const std::string h = NpyFloat32Header(c.rows, c.columns);
    // Magic, major 1, minor 0, then the header's length as a little-endian uint16.
    ASSERT_GE(h.size(), 10u);
    EXPECT_EQ(h.substr(0, 8), std::string("\x93NUMPY\x01\x00", 8));
    const std::size_t length = std::size_t(std::uint8_t(h[8])) | std::size_t(std::uint8_t(h[9])) << 8;
    EXPECT_EQ(length, h.size() - 10);
    EXPECT_EQ(h.size() % 64, 0u);
    // The dictionary, spaces, a line break; no more padding than one alignment step.
    const std::string dict = c.dict;
    EXPECT_EQ(h.substr(10, dict.size()), dict);
    EXPECT_EQ(h.back(), '\n');
    const std::string padding = h.substr(10 + dict.size(), h.size() - 11 - dict.size());
    EXPECT_EQ(padding, std::string(padding.size(), ' '));
    EXPECT_LT(padding.size(), 64u);
  }
}

TEST(Npy, FloatsFollowRowAfterRowAsLittleEndianBytes) {
  // 1 = 0x3F800000, -2.5 = 0xC0200000, 0, the smallest subnormal 2^-149 = 0x00000001,
  // 200 = 0x43480000, 0.1 = 0x3DCCCCCD.
  const std::vector<float> values = {1.0f, -2.5f, 0.0f, 1.4e-45f, 200.0f, 0.1f};
  std::string bytes;
  const WriteResult r = EncodeNpyFloat32(values, 2, 3, [&](std::span<const std::byte> b) {
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
    return true;
  });
  ASSERT_TRUE(r.ok);
  const std::string header = NpyFloat32Header(2, 3);
  ASSERT_EQ(bytes.size(), header.size() + 24);
  EXPECT_EQ(bytes.substr(0, header.size()), header);
  EXPECT_EQ(bytes.substr(header.size()),
            std::string("\x00\x00\x80\x3F"
                        "\x00\x00\x20\xC0"
                        "\x00\x00\x00\x00"
                        "\x01\x00\x00\x00"
                        "\x00\x00\x48\x43"
                        "\xCD\xCC\xCC\x3D",
                        24));
}

TEST(Npy, ACountThatIsNotTheShapeWritesNothing) {
  const std::vector<float> values(5, 1.0f);
  std::string bytes;
  const WriteResult r = EncodeNpyFloat32(values, 2, 3, [&](std::span<const std::byte> b) {
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
    return true;
  });
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "the array holds 5 values, not 2x3");
  EXPECT_EQ(bytes, "");
}

}  // namespace
}  // namespace quorvex

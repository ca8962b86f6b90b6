#include "render/shortest_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quorvex {
namespace {

template <class T>
std::string Ours(T v) {
  char text[kShortestDecimalMax];
  return std::string(text, ShortestDecimal(text, v));
}

template <class T>
std::string Library(T v) {
  char text[kShortestDecimalMax];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}

// Compares every float whose bits lie in [first, last), stopping the report after a few.
void ExpectSameFloats(std::uint32_t first, std::uint64_t last) {
  int reported = 0;
  for (std::uint64_t b = first; b < last && reported < 5; ++b) {
    const float v = std::bit_cast<float>(std::uint32_t(b));
    const std::string ours = Ours(v), library = Library(v);
    if (ours != library) {
      ADD_FAILURE() << "bits 0x" << std::hex << b << ": " << ours << " instead of " << library;
      ++reported;
    }
  }
}

// The bits of the binade [2^p, 2^(p+1)) of normal floats.
constexpr std::uint32_t BinadeStart(int p) { return std::uint32_t(p + 127) << 23; }

TEST(ShortestDecimal, WorkedExamples) {
  // What the rule gives on its own terms: the fewest digits, plain notation unless it is
  // longer than scientific, exact digits for a plain integer.
  struct Case {
    float v;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {1.0f, "1"},
      {-80.0f, "-80"},
      {0.1f, "0.1"},                // 0.100000001490116... : one digit reads back
      {10.000002f, "10.000002"},
      {0.001f, "0.001"},            // as long as 1e-03: plain wins the tie
      {0.0001f, "1e-04"},           // one shorter than 0.0001
      {0.00001f, "1e-05"},          // 0.00001 is one longer; two exponent digits
      {10000.0f, "10000"},          // as long as 1e+04
      {100000.0f, "1e+05"},         // one shorter than 100000
      {1e6f, "1e+06"},
      {123456792.0f, "123456792"},  // 1.2345679e+08 is longer; the plain integer is exact
      {3.0e10f, "3e+10"},
      {1e-28f, "1e-28"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::min(), "1.1754944e-38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {std::numeric_limits<float>::infinity(), "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
      {std::numeric_limits<float>::quiet_NaN(), "nan"},
  };
  for (const Case& c : cases) EXPECT_EQ(Ours(c.v), c.text) << Library(c.v);
}

// Every float of binades where the notation changes, the plain integers get exact
// digits, the lower neighbour is closer at each power of two, and at both ends of the
// range: the subnormals, around 1e-5 and 1e-4, 1 to 2, 2^26 to 2^27 (integers of 8 and
// 9 digits), and the top binade up to infinity.
TEST(ShortestDecimal, EveryFloatOfSubnormals) { ExpectSameFloats(1, BinadeStart(-126)); }
TEST(ShortestDecimal, EveryFloatAround1eMinus5) { ExpectSameFloats(BinadeStart(-17), BinadeStart(-16)); }
TEST(ShortestDecimal, EveryFloatAround1eMinus4) { ExpectSameFloats(BinadeStart(-14), BinadeStart(-13)); }
TEST(ShortestDecimal, EveryFloatFrom1To2) { ExpectSameFloats(BinadeStart(0), BinadeStart(1)); }
TEST(ShortestDecimal, EveryFloatFrom2To26To2To27) { ExpectSameFloats(BinadeStart(26), BinadeStart(27)); }
TEST(ShortestDecimal, EveryFloatOfTheTopBinade) {
  ExpectSameFloats(BinadeStart(127), std::uint64_t(BinadeStart(128)) + 1);  // infinity too
}

TEST(ShortestDecimal, RandomFloatBitPatterns) {
  std::mt19937 random(20240521);
  int reported = 0;
  for (int k = 0; k < 4'000'000 && reported < 5; ++k) {
    const float v = std::bit_cast<float>(std::uint32_t(random()));  // signs, NaNs and all
    if (Ours(v) != Library(v)) {
      ADD_FAILURE() << Ours(v) << " instead of " << Library(v);
      ++reported;
    }
  }
}

TEST(ShortestDecimal, RandomDoubleBitPatterns) {
  std::mt19937_64 random(20240522);
  int reported = 0;
  for (int k = 0; k < 1'000'000 && reported < 5; ++k) {
    const double v = std::bit_cast<double>(std::uint64_t(random()));
    if (Ours(v) != Library(v)) {
      ADD_FAILURE() << Ours(v) << " instead of " << Library(v);
      ++reported;
    }
  }
}

TEST(ShortestDecimal, DoubleEdges) {
  // Each end of the range, powers of two and of ten, plain integers near 2^53 and the
  // largest exponents of three digits, against the standard library.
  std::vector<double> values = {0.0,
                                -0.0,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::quiet_NaN(),
                                0.1,
                                0.3,
                                1.0000000000000002,
                                9007199254740993.0,
                                123456789012345678.0,
                                1e22,
                                1e23,
                                5e-324,
                                2.2250738585072014e-308};
  for (int p = -1074; p <= 1023; ++p) values.push_back(std::ldexp(1.0, p));
  for (int p = -323; p <= 308; ++p) values.push_back(std::strtod(("1e" + std::to_string(p)).c_str(), nullptr));
  for (std::uint64_t n = (std::uint64_t(1) << 53) - 40; n < (std::uint64_t(1) << 53) + 40; ++n) {
    values.push_back(double(n) * 1000.0);
    values.push_back(double(n));
  }
  for (double v : values) EXPECT_EQ(Ours(v), Library(v));
}

}  // namespace
}  // namespace quorvex

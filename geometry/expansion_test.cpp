// Expansion: exact signs of sums and products, whether its terms fit in place or spill
// over to the heap, and copies of both.
#include "geometry/expansion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvex {
namespace {

TEST(Expansion, SignsOfSumsAndProductsThatDoubleRoundsAway) {
  const double e = 0x1p-52;
  // (1 + e)^2 - 1 - 2e = e^2: rounded to double the difference is 0.
  const Expansion one(1.0), x(1.0 + e);
  Expansion twoE(2 * e);
  EXPECT_EQ((x * x - one - twoE).Sign(), 1);
  EXPECT_EQ((x * x - one - twoE - Expansion(e * e)).Sign(), 0);
  EXPECT_EQ((one - x * x + twoE).Sign(), -1);
  // Magnitudes far apart, as floats' sixth powers make them.
  Expansion wide(0x1p100);
  wide.Add(0x1p-800);
  EXPECT_EQ((wide - Expansion(0x1p100)).Sign(), 1);
  EXPECT_EQ((Expansion(0x1p100) - wide).Sign(), -1);
  EXPECT_EQ(Expansion().Sign(), 0);
}

// Powers of two 54 places apart never share a double: 38 of them, from 2^1000 down, are
// 38 terms, more than are kept in place. Taking all but the smallest away again, largest
// first, must leave exactly the smallest, in the sum and in a copy made after the terms
// spilled over; changing the copy leaves the original as it was.
TEST(Expansion, TermsThatSpillOverStayExact) {
  const auto power = [](int k) { return std::ldexp(1.0, 1000 - 54 * k); };
  Expansion e;
  for (int k = 0; k < 38; ++k) e.Add(power(k));
  Expansion copy = e;
  for (Expansion* x : {&e, &copy}) {
    for (int k = 0; k < 37; ++k) x->Add(-power(k));
    EXPECT_EQ(x->Sign(), 1);
    EXPECT_EQ((*x - Expansion(power(37))).Sign(), 0);
  }
  copy.Add(-power(37));
  EXPECT_EQ(copy.Sign(), 0);
  EXPECT_EQ((e - Expansion(power(37))).Sign(), 0);
}

// The product of a sum of 6 powers 54 places apart and one of 6 powers 324 places apart
// is the sum of their 36 products, 36 different powers of two from 2^900 to 2^-990 (all
// normal doubles): more terms than are kept in place. It must equal that sum added term by term, and commute; less its smallest
// product, it falls short of the sum.
TEST(Expansion, ProductsOfManyTermsAreExact) {
  Expansion a, b, sum;
  for (int k = 0; k < 6; ++k) {
    a.Add(std::ldexp(1.0, 100 - 54 * k));
    b.Add(std::ldexp(1.0, 800 - 324 * k));
  }
  for (int k = 0; k < 6; ++k) {
    for (int m = 0; m < 6; ++m) sum.Add(std::ldexp(1.0, 900 - 54 * k - 324 * m));
  }
  const Expansion p = a * b;
  EXPECT_EQ((p - sum).Sign(), 0);
  EXPECT_EQ((p - b * a).Sign(), 0);
  Expansion less = p;
  less.Add(-std::ldexp(1.0, 900 - 54 * 5 - 324 * 5));
  EXPECT_EQ((less - sum).Sign(), -1);
}

}  // namespace
}  // namespace quorvex

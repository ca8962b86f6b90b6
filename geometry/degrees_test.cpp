/*
 * Checks DegToRad against exact float values and against a double product rounded once, then
 * checks that RadToDeg brings each slider position back without rounding to float.
 */
#include "geometry/degrees.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvex {
namespace {

TEST(DegToRad, WorkedValues) {
  EXPECT_EQ(DegToRad(0), 0.0f);
  EXPECT_EQ(DegToRad(90), 1.5707963705062866f);
  EXPECT_EQ(DegToRad(180), 3.1415927410125732f);
  EXPECT_EQ(DegToRad(-180), -3.1415927410125732f);
  // Not zero, because the float for 90 degrees lies about 4.37e-8 above pi/2.
  EXPECT_DOUBLE_EQ(std::cos(double(DegToRad(90))), -0.00000004371139000186243);
}

TEST(DegToRad, EverySliderPositionIsTheDoubleProductRoundedOnce) {
  int differsFromSingle = 0;
  for (int d = -180; d <= 180; ++d) {
    const double exact = d * (1.0 / 180.0) * 3.141592653589793;
    EXPECT_EQ(DegToRad(d), static_cast<float>(exact)) << d;
    // Here each factor and each product is rounded to float.
    const float single = float(d) * float(1.0 / 180.0) * float(3.141592653589793);
    if (single != DegToRad(d)) ++differsFromSingle;
  }
  // Single-precision products would be wrong this often: the test above can tell them apart.
  EXPECT_EQ(differsFromSingle, 216);
}

TEST(RadToDeg, RoundTripStaysWithinMillionthsAndIsNotRoundedToFloat) {
  struct Case {
    int degrees;
    double expected;
  };
  // Floats near 90 are about 7.6e-6 apart, so a result rounded to float would miss 90.0000025 by
  // far more than 1e-7.
  const Case cases[] = {{90, 90.0000025}, {-180, -180.000005}, {37, 36.9999988}, {0, 0.0}};
  for (const Case& c : cases) {
    const double back = RadToDeg(DegToRad(c.degrees));
    EXPECT_NEAR(back, c.expected, 1e-7) << c.degrees;
  }
  for (int d = -180; d <= 180; ++d) {
    EXPECT_NEAR(RadToDeg(DegToRad(d)), d, 1e-5) << d;
  }
}

}  // namespace
}  // namespace quorvex

/*
 * Checks the rotation of scene points and the degree conversions down to the last float digit.
 * Each rotation goes through one of two helpers that differ only in the precision of the cosine
 * and sine pairs they pass to RotateZYX, so most cases can be run through both. Both start from
 * DegToRad, whose rounding to float explains the small departures from ideal angles in the
 * expected values.
 */
#include "geometry/vec3.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/ray_grid.h"

namespace quorvex {
namespace {

// The camera's pairs: double cosines and sines, not rounded.
CosSin CameraPair(int degrees) {
  // The angle is already rounded to float when it is widened to double, so the cosine is that of
  // the rounded angle: for 90 degrees it is about -4.4e-8, not 0.
  const double a = DegToRad(degrees);
  return {std::cos(a), std::sin(a)};
}

Vec3 TurnCamera(Vec3 p, int z, int y, int x) {
  return RotateZYX(p, CameraPair(z), CameraPair(y), CameraPair(x));
}

// The ray grid's pairs: each value rounded to float.
Vec3 TurnFocal(Vec3 p, int z, int y, int x) {
  const FocalTrig t = MakeFocalTrig(DegToRad(z), DegToRad(y), DegToRad(x));
  return RotateZYX(p, t.z, t.y, t.x);
}

// Compares by value: a zero of either sign matches, while a difference in the last digit of a
// float fails.
void ExpectSameBits(Vec3 expected, Vec3 actual) {
  EXPECT_EQ(expected.x, actual.x);
  EXPECT_EQ(expected.y, actual.y);
  EXPECT_EQ(expected.z, actual.z);
}

TEST(RotateZYX, ZeroAnglesReturnTheInputUnchanged) {
  // Includes a value below the smallest normal float and one near the largest, since a cosine of 1
  // and a sine of 0 must carry both through the double arithmetic unchanged.
  const Vec3 points[] = {{1, 2, 3},           {-100, 100, -100},   {1e-40f, -3.4e38f, 7.25f},
                         {0.1f, -0.2f, 0.3f}, {123456.7f, 1e-7f, -5}};
  for (const Vec3 p : points) {
    ExpectSameBits(p, TurnCamera(p, 0, 0, 0));
    ExpectSameBits(p, TurnFocal(p, 0, 0, 0));
  }
}

TEST(RotateZYX, NinetyDegreesIsNotQuiteAQuarterTurn) {
  struct Case {
    int z, y, x;
    Vec3 in, out;
  };
  // The tiny components are 100 times the cosine of the rounded right angle, 100 * -4.3711388e-8.
  const Case cases[] = {
      {90, 0, 0, {100, 0, 0}, {-0.0000043711388f, 100, 0}},
      {0, 90, 0, {100, 0, 0}, {-0.0000043711388f, 0, 100}},
      {0, 0, 90, {0, 100, 0}, {0, -0.0000043711388f, 100}},
      {0, 0, 90, {0, 0, 100}, {0, -100, -0.0000043711388f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.z << " " << c.y << " " << c.x);
    ExpectSameBits(c.out, TurnCamera(c.in, c.z, c.y, c.x));
    ExpectSameBits(c.out, TurnFocal(c.in, c.z, c.y, c.x));
  }
}

TEST(RotateZYX, ThePrecisionOfThePairsShowsInTheLastDigits) {
  ExpectSameBits({-2.2160547f, -0.63904941f, 2.9463058f}, TurnCamera({1, 2, 3}, 30, 45, 60));
  ExpectSameBits({-2.2160547f, -0.63904971f, 2.9463058f}, TurnFocal({1, 2, 3}, 30, 45, 60));
}

TEST(RotateZYX, PositiveAnglesTurnTheNamedAxes) {
  // Z turns +x towards +y, Y turns +x towards +z, X turns +y towards +z.
  const Vec3 z = TurnCamera({100, 0, 0}, 30, 0, 0);
  EXPECT_GT(z.y, 0);
  const Vec3 y = TurnCamera({100, 0, 0}, 0, 30, 0);
  EXPECT_GT(y.z, 0);
  const Vec3 x = TurnCamera({0, 100, 0}, 0, 0, 30);
  EXPECT_GT(x.z, 0);
}

TEST(DegToRad, WorkedValues) {
  EXPECT_EQ(DegToRad(0), 0.0f);
  EXPECT_EQ(DegToRad(90), 1.5707963705062866f);
  EXPECT_EQ(DegToRad(180), 3.1415927410125732f);
  EXPECT_EQ(DegToRad(-180), -3.1415927410125732f);
  // The float nearest pi / 2 is slightly above it, which makes this cosine negative.
  EXPECT_DOUBLE_EQ(std::cos(double(DegToRad(90))), -0.00000004371139000186243);
}

TEST(DegToRad, EverySliderPositionIsTheDoubleProductRoundedOnce) {
  int differsFromSingle = 0;
  for (int d = -180; d <= 180; ++d) {
    const double exact = d * (1.0 / 180.0) * 3.141592653589793;
    EXPECT_EQ(DegToRad(d), static_cast<float>(exact)) << d;
    // Rounds each factor and each product to float, as a single-precision version would, to count
    // how many of the 361 angles tell the two methods apart.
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
  // At 90 degrees the float radians are about 4.4e-8 too large, or 2.5e-6 degrees. Floats near 90
  // are 7.6e-6 apart, so a result rounded to float would be exactly 90 and miss the 1e-7
  // tolerance.
  const Case cases[] = {{90, 90.0000025}, {-180, -180.000005}, {37, 36.9999988}, {0, 0.0}};
  for (const Case& c : cases) {
    const double back = RadToDeg(DegToRad(c.degrees));
    EXPECT_NEAR(back, c.expected, 1e-7) << c.degrees;
  }
  for (int d = -180; d <= 180; ++d) {
    // Between 2 and 4 radians rounding to float errs by up to 1.2e-7, about 6.8e-6 degrees, which
    // is why the bound is no tighter.
    EXPECT_NEAR(RadToDeg(DegToRad(d)), d, 1e-5) << d;
  }
}

}  // namespace
}  // namespace quorvex

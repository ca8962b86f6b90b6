/*
 * Turns points through RotateZYX with two kinds of angle pair, camera pairs in double and focal
 * pairs rounded to float, and compares coordinates with ==. Both kinds must agree at zero and at
 * right angles and differ in one coordinate at mixed angles; the last test fixes only the
 * direction of each turn.
 */
#include "geometry/rotation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/degrees.h"
#include "geometry/ray_grid.h"

namespace quorvex {
namespace {

// The camera's pairs: double cosines and sines, not rounded.
CosSin CameraPair(int degrees) {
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

void ExpectSameBits(Vec3 expected, Vec3 actual) {
  EXPECT_EQ(expected.x, actual.x);
  EXPECT_EQ(expected.y, actual.y);
  EXPECT_EQ(expected.z, actual.z);
}

TEST(RotateZYX, ZeroAnglesReturnTheInputUnchanged) {
  // 1e-40f is below the smallest normal float and -3.4e38f is close to the largest, so the zero
  // turn must neither flush to zero nor overflow.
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
  // The final y is about 1.116 - 1.755, smaller than either term, so the rounding of the pairs
  // weighs more there: it moves y by 3e-7, while x and z come out the same.
  ExpectSameBits({-2.2160547f, -0.63904941f, 2.9463058f}, TurnCamera({1, 2, 3}, 30, 45, 60));
  ExpectSameBits({-2.2160547f, -0.63904971f, 2.9463058f}, TurnFocal({1, 2, 3}, 30, 45, 60));
}

TEST(RotateZYX, PositiveAnglesTurnTheNamedAxes) {
  // Z turns +x towards +y, Y turns +x towards +z, X turns +y towards +z.
  const Vec3 z = TurnCamera({100, 0, 0}, 30, 0, 0);
  // The turned coordinate is c * 0 + s * 100, about 50; a sine of the wrong sign would give -50.
  EXPECT_GT(z.y, 0);
  const Vec3 y = TurnCamera({100, 0, 0}, 0, 30, 0);
  EXPECT_GT(y.z, 0);
  const Vec3 x = TurnCamera({0, 100, 0}, 0, 0, 30);
  EXPECT_GT(x.z, 0);
}

}  // namespace
}  // namespace quorvex

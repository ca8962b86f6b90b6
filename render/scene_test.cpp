/*
 * Checks the way from slider positions through MakeScene to the caption texts, then the number
 * formatting and the derived scene fields by themselves. Captions are compared in the order of
 * kSliders, so a reordered table fails here just as a changed word does. An angle is turned into
 * radians for the scene and back into degrees for its caption, which is why the whole degrees from
 * -180 to 180 are tried one by one.
 */
#include "render/scene.h"

#include <gtest/gtest.h>

#include <string>

#include "geometry/degrees.h"
#include "geometry/vec3.h"

namespace quorvex {
namespace {

using Captions = std::array<std::string, kSliders.size()>;

TEST(MakeCaptions, StartValues) {
  const Captions expected = {
      "Foc. Z (0 deg):", "Foc. Y (0 deg):", "Foc. X (0 deg):", "Foc. dist. (200):",
      "Grid res. (5x5):", "Grid size (200):", "Grid dist. (200):", "Cam. X (0):",
      "Cam. Y (0):",      "Cam. Z (0):",
  };
  EXPECT_EQ(MakeCaptions(MakeScene({})), expected);
}

TEST(MakeCaptions, ExtremesAndSigns) {
  SliderPositions s;
  s.focalZDegrees = -180;
  s.focalYDegrees = 180;
  s.focalXDegrees = -1;
  s.focalDist = 0;
  s.gridRes = 64;
  s.gridSize = 1000;
  s.gridDist = 0;
  s.camXDegrees = -1;
  s.camYDegrees = 180;
  s.camZDegrees = -180;
  const Captions expected = {
      "Foc. Z (-180 deg):", "Foc. Y (180 deg):", "Foc. X (-1 deg):", "Foc. dist. (0):",
      "Grid res. (64x64):", "Grid size (1000):", "Grid dist. (0):",  "Cam. X (-1):",
      "Cam. Y (180):",      "Cam. Z (-180):",
  };
  EXPECT_EQ(MakeCaptions(MakeScene(s)), expected);

  // Only the resolution changes; its caption is the fifth, index 4.
  s.gridRes = 1;
  EXPECT_EQ(MakeCaptions(MakeScene(s))[4], "Grid res. (1x1):");
}

TEST(MakeCaptions, EveryAnglePositionShowsItselfAndNeverMinusZero) {
  // One value goes to all six angle sliders at once, so each step checks both caption styles, with
  // and without "deg". At d = 0 the expected text is "0", which a "-0" would fail.
  for (int d = -180; d <= 180; ++d) {
    SliderPositions s;
    s.focalZDegrees = s.focalYDegrees = s.focalXDegrees = s.camXDegrees = s.camYDegrees = s.camZDegrees = d;
    const Captions c = MakeCaptions(MakeScene(s));
    const std::string n = std::to_string(d);
    EXPECT_EQ(c[0], "Foc. Z (" + n + " deg):");
    EXPECT_EQ(c[1], "Foc. Y (" + n + " deg):");
    EXPECT_EQ(c[2], "Foc. X (" + n + " deg):");
    EXPECT_EQ(c[7], "Cam. X (" + n + "):");
    EXPECT_EQ(c[8], "Cam. Y (" + n + "):");
    EXPECT_EQ(c[9], "Cam. Z (" + n + "):");
  }
}

TEST(FormatWhole, RoundsToNearestWithoutNegativeZero) {
  struct Row {
    double v;
    const char* text;
  };
  // The values just off 37, -180 and 90 stand for angles that come back from radians slightly
  // wrong; cutting off the fraction would turn the first into 36.
  const Row rows[] = {{0.0, "0"},          {-0.0, "0"},      {-0.4, "0"},      {36.9999988, "37"},
                      {-180.000005, "-180"}, {90.0000025, "90"}, {1000.0, "1000"}};
  for (const Row& r : rows) EXPECT_EQ(FormatWhole(r.v), r.text) << r.v;
}

TEST(MakeScene, DerivesTheGridValues) {
  struct Row {
    int res;
    float center, resF;
  };
  // Half of res - 1: 0 / 2 = 0, 4 / 2 = 2 and 63 / 2 = 31.5, the even count giving a half.
  const Row rows[] = {{1, 0.0f, 1.0f}, {5, 2.0f, 5.0f}, {64, 31.5f, 64.0f}};
  for (const Row& r : rows) {
    SliderPositions s;
    s.gridRes = r.res;
    const SceneParams p = MakeScene(s).params;
    EXPECT_EQ(p.GridRes, r.res);
    EXPECT_EQ(p.GridCenter, r.center);
    EXPECT_EQ(p.GridResF, r.resF);
  }
  // Each slider feeds its own field.
  SliderPositions s;
  // Nine different values, so that two sliders feeding each other's fields would show.
  s.focalZDegrees = 1;
  s.focalYDegrees = 2;
  s.focalXDegrees = 3;
  s.focalDist = 4;
  s.gridSize = 5;
  s.gridDist = 6;
  s.camXDegrees = 7;
  s.camYDegrees = 8;
  s.camZDegrees = 9;
  const SceneParams p = MakeScene(s).params;
  const float fields[] = {p.FocalZ, p.FocalY, p.FocalX, p.FocalDist, p.GridSize,
                          p.GridDist, p.CamX,   p.CamY,   p.CamZ};
  const float expected[] = {DegToRad(1), DegToRad(2), DegToRad(3), 4, 5, 6,
                            DegToRad(7), DegToRad(8), DegToRad(9)};
  // Exact equality holds because the expected angles go through the same DegToRad as the scene's.
  for (int k = 0; k < 9; ++k) EXPECT_EQ(fields[k], expected[k]) << k;
}

}  // namespace
}  // namespace quorvex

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
  s.TBfaz = -180;
  s.TBfay = 180;
  s.TBfax = -1;
  s.TBfd = 0;
  s.TBmn = 64;
  s.TBmsz = 1000;
  s.TBmd = 0;
  s.TBax = -1;
  s.TBay = 180;
  s.TBaz = -180;
  const Captions expected = {
      "Foc. Z (-180 deg):", "Foc. Y (180 deg):", "Foc. X (-1 deg):", "Foc. dist. (0):",
      "Grid res. (64x64):", "Grid size (1000):", "Grid dist. (0):",  "Cam. X (-1):",
      "Cam. Y (180):",      "Cam. Z (-180):",
  };
  EXPECT_EQ(MakeCaptions(MakeScene(s)), expected);

  s.TBmn = 1;
  EXPECT_EQ(MakeCaptions(MakeScene(s))[4], "Grid res. (1x1):");
}

TEST(MakeCaptions, EveryAnglePositionShowsItselfAndNeverMinusZero) {
  for (int d = -180; d <= 180; ++d) {
    SliderPositions s;
    s.TBfaz = s.TBfay = s.TBfax = s.TBax = s.TBay = s.TBaz = d;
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
  const Row rows[] = {{0.0, "0"},          {-0.0, "0"},      {-0.4, "0"},      {36.9999988, "37"},
                      {-180.000005, "-180"}, {90.0000025, "90"}, {1000.0, "1000"}};
  for (const Row& r : rows) EXPECT_EQ(FormatWhole(r.v), r.text) << r.v;
}

TEST(MakeScene, DerivesTheGridValues) {
  struct Row {
    int res;
    float center, resF;
  };
  const Row rows[] = {{1, 0.0f, 1.0f}, {5, 2.0f, 5.0f}, {64, 31.5f, 64.0f}};
  for (const Row& r : rows) {
    SliderPositions s;
    s.TBmn = r.res;
    const SceneParams p = MakeScene(s).params;
    EXPECT_EQ(p.GridRes, r.res);
    EXPECT_EQ(p.GridCenter, r.center);
    EXPECT_EQ(p.GridResF, r.resF);
  }
  // Each slider feeds its own field.
  SliderPositions s;
  s.TBfaz = 1;
  s.TBfay = 2;
  s.TBfax = 3;
  s.TBfd = 4;
  s.TBmsz = 5;
  s.TBmd = 6;
  s.TBax = 7;
  s.TBay = 8;
  s.TBaz = 9;
  const SceneParams p = MakeScene(s).params;
  const float fields[] = {p.FocalZ, p.FocalY, p.FocalX, p.FocalDist, p.GridSize,
                          p.GridDist, p.CamX,   p.CamY,   p.CamZ};
  const float expected[] = {DegToRad(1), DegToRad(2), DegToRad(3), 4, 5, 6,
                            DegToRad(7), DegToRad(8), DegToRad(9)};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(fields[k], expected[k]) << k;
}

}  // namespace
}  // namespace quorvex

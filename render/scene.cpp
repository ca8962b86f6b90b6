// SceneParams and the caption texts.
#include "render/scene.h"

#include <cmath>

#include "geometry/vec3.h"

namespace quorvex {

SceneParams MakeSceneParams(const SliderPositions& s) {
  SceneParams p{};
  p.GridRes = s.TBmn;
  p.GridSize = float(s.TBmsz);
  p.GridDist = float(s.TBmd);
  // Whole numbers and halves up to 1000: exact in float.
  p.GridCenter = float((p.GridRes - 1) * 0.5);
  p.GridResF = float(p.GridRes);
  p.FocalZ = DegToRad(s.TBfaz);
  p.FocalY = DegToRad(s.TBfay);
  p.FocalX = DegToRad(s.TBfax);
  p.FocalDist = float(s.TBfd);
  p.CamX = DegToRad(s.TBax);
  p.CamY = DegToRad(s.TBay);
  p.CamZ = DegToRad(s.TBaz);
  return p;
}

std::string FormatWhole(double value) {
  const long long whole = std::llround(value);
  return std::to_string(whole);
}

std::array<std::string, 10> MakeCaptions(const SceneParams& p) {
  auto deg = [](float radians) { return FormatWhole(RadToDeg(radians)); };
  const std::string res = std::to_string(p.GridRes);
  return {
      "Foc. Z (" + deg(p.FocalZ) + " deg):",
      "Foc. Y (" + deg(p.FocalY) + " deg):",
      "Foc. X (" + deg(p.FocalX) + " deg):",
      "Foc. dist. (" + FormatWhole(p.FocalDist) + "):",
      "Grid res. (" + res + "x" + res + "):",
      "Grid size (" + FormatWhole(p.GridSize) + "):",
      "Grid dist. (" + FormatWhole(p.GridDist) + "):",
      "Cam. X (" + deg(p.CamX) + "):",
      "Cam. Y (" + deg(p.CamY) + "):",
      "Cam. Z (" + deg(p.CamZ) + "):",
  };
}

}  // namespace quorvex

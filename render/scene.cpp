// The scene of a redraw and its captions.
#include "render/scene.h"

#include <cmath>

#include "geometry/degrees.h"

namespace quorvex {

Scene MakeScene(const SliderPositions& positions) {
  Scene scene{};
  SceneParams& p = scene.params;
  // Each table entry names the position it reads and the field it fills, so a slider is wired up
  // in the table and not here.
  for (const Slider& s : kSliders) {
    const int at = positions.*s.position;
    switch (s.unit) {
      case SliderUnit::Degrees:
        p.*s.value = DegToRad(at);
        break;
      case SliderUnit::SceneUnits:
        p.*s.value = float(at);
        break;
      // This unit fills three fixed fields and does not read s.value.
      case SliderUnit::RaysPerSide:
        p.GridRes = at;
        // Whole numbers and halves up to 1000: exact in float.
        p.GridResF = float(at);
        // The middle of the indices 0 to at - 1: 2 for 5 rays, 31.5 for 64, 0 for a single one.
        p.GridCenter = float((at - 1) * 0.5);
        break;
    }
  }
  // Only after the loop, when the angles and the distance are all filled in; the focal point in
  // turn needs the trig.
  scene.trig = MakeFocalTrig(p.FocalZ, p.FocalY, p.FocalX);
  scene.focal = FocalPoint(p.FocalDist, scene.trig);
  return scene;
}

std::string FormatWhole(double value) {
  // Halves go away from zero, and passing through an integer drops the sign of a negative zero:
  // -0.4 becomes 0 and prints "0".
  const long long whole = std::llround(value);
  return std::to_string(whole);
}

std::array<std::string, kSliders.size()> MakeCaptions(const Scene& scene) {
  const SceneParams& p = scene.params;
  std::array<std::string, kSliders.size()> captions;
  for (std::size_t k = 0; k < kSliders.size(); ++k) {
    const Slider& s = kSliders[k];
    std::string value;
    switch (s.unit) {
      case SliderUnit::Degrees:
        // The scene keeps radians in float, so the way back may miss the whole degree slightly;
        // rounding restores it, as 36.9999988 gives 37.
        value = FormatWhole(RadToDeg(p.*s.value));
        break;
      case SliderUnit::SceneUnits:
        value = FormatWhole(p.*s.value);
        break;
      case SliderUnit::RaysPerSide:
        value = std::to_string(p.GridRes) + "x" + std::to_string(p.GridRes);
        break;
    }
    captions[k] = s.captionHead + value + s.captionTail;
  }
  return captions;
}

}  // namespace quorvex

// The scene of one redraw: everything the frame needs, made once from the slider
// positions, and the ten captions made from the same values.
#pragma once

#include <array>
#include <string>

#include "geometry/ray_grid.h"
#include "geometry/vec3.h"
#include "render/sliders.h"

namespace quorvex {

struct Scene {
  SceneParams params;
  FocalTrig trig;  // the focal angles' rounded sines and cosines, for every grid point
  Vec3 focal;      // FocalPoint, where every ray starts
};

// The positions to SceneParams by the table's units, then the focal trig and point, once
// for every ray of the frame.
Scene MakeScene(const SliderPositions& positions);

// The ten captions, in the order of kSliders (whose label each one goes to):
// "Foc. Z (0 deg):" and so on.
std::array<std::string, kSliders.size()> MakeCaptions(const Scene& scene);

// A number as a whole number, rounded to nearest, a leading "-" when negative, no
// separators; never "-0".
std::string FormatWhole(double value);

}  // namespace quorvex

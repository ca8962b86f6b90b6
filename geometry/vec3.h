// Vec3, the scene's point type. This header declares the rotation (rotation.h) and the
// degree conversions (degrees.h) too, which every user of a point needs.
#pragma once

namespace quorvex {

// A scene point. The cube's corners lie at +-100 on every axis; with a camera at rest
// +x points right, +z points down and +y away from the viewer.
struct Vec3 {
  float x, y, z;
};

}  // namespace quorvex

// After Vec3, which the rotation works on; either header may come first.
#include "geometry/degrees.h"
#include "geometry/rotation.h"

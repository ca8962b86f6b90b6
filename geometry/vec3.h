// Vec3, the scene's point type.
#pragma once

namespace quorvex {

// A scene point. The cube's corners lie at +-100 on every axis; with a camera at rest
// +x points right, +z points down and +y away from the viewer.
struct Vec3 {
  float x, y, z;
};

}  // namespace quorvex

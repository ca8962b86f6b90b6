// The cube every ray meets: corners at -100 and +100 on each axis. The intersection, the
// frame's wireframe and anything else that needs the cube take it from here.
#pragma once

#include <array>

#include "geometry/vec3.h"

namespace quorvex {

inline constexpr float kCubeHalfSide = 100.0f;

// The half-open rule: a coordinate lies inside the cube's range when -100 <= v < 100, so
// the planes x, y, z = +100 count as outside. Written as an acceptance test so that a NaN
// is outside.
constexpr bool InCubeRange(float v) { return v >= -kCubeHalfSide && v < kCubeHalfSide; }

struct CubeEdge {
  Vec3 a, b;
};

// The twelve edges in drawing order: the square at y = +100, the square at y = -100 in
// the same sense, then the four edges from y = +100 down to y = -100.
inline constexpr std::array<CubeEdge, 12> kCubeEdges = [] {
  constexpr float h = kCubeHalfSide;
  return std::array<CubeEdge, 12>{{
      {{-h, h, -h}, {h, h, -h}},
      {{h, h, -h}, {h, h, h}},
      {{h, h, h}, {-h, h, h}},
      {{-h, h, h}, {-h, h, -h}},
      {{-h, -h, -h}, {h, -h, -h}},
      {{h, -h, -h}, {h, -h, h}},
      {{h, -h, h}, {-h, -h, h}},
      {{-h, -h, h}, {-h, -h, -h}},
      {{h, h, h}, {h, -h, h}},
      {{-h, h, h}, {-h, -h, h}},
      {{h, h, -h}, {h, -h, -h}},
      {{-h, h, -h}, {-h, -h, -h}},
  }};
}();

}  // namespace quorvex

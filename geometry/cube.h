// The cube every ray meets: corners at -100 and +100 on each axis. The intersection, the
// frame's wireframe and anything else that needs the cube take it from here.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/vec3.h"

namespace quorvex {

inline constexpr float kCubeHalfSide = 100.0f;

// Plane k of a grid of N voxels along an axis, 0 <= k <= N: -100 + 200 k / N, in double
// before any rounding. Plane 0 is the cube's - face, plane N its + face.
constexpr double VoxelPlaneValue(int k, int N) {
  return -double(kCubeHalfSide) + 2.0 * kCubeHalfSide * k / N;
}

// The voxel along an axis whose slab most likely holds v, from 0 to N - 1: a guess by
// rounding, which the callers settle by exact comparisons with the planes either side.
inline int VoxelIndexGuess(double v, int N) {
  const double i = std::floor((v + kCubeHalfSide) * N / (2.0 * kCubeHalfSide));
  return int(std::clamp(i, 0.0, double(N - 1)));
}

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

// Test support shared by the projectors' tests: the rays of a real frame, random values,
// and a bit-for-bit comparison.
#pragma once

#include <cstring>
#include <random>
#include <vector>

#include "products/frame_products.h"
#include "render/scene.h"

namespace quorvex::testing {

// The rays of a real frame: focal point swung off the axes, so paths cross voxel edges.
inline std::vector<RayRecord> FrameRays(int gridRes) {
  SliderPositions p;
  p.focalZDegrees = 17;
  p.focalYDegrees = -29;
  p.gridRes = gridRes;
  p.gridSize = 260;
  std::vector<RayRecord> rays;
  ProductTargets to;
  to.rays = &rays;
  DrawProducts(MakeScene(p), {}, 0, 0, to);
  return rays;
}

inline std::vector<float> RandomFloats(std::size_t count, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<float> v(count);
  for (float& x : v) x = u(gen);
  return v;
}

inline bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

}  // namespace quorvex::testing

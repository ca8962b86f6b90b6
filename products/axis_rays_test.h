// What the tests of the voxel outputs share: a 2 x 2 grid of rays whose voxel paths can be
// worked out by hand, and an encoder's bytes as a string.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "io/write_file.h"
#include "products/frame_products.h"
#include "render/ray_record.h"

namespace quorvex {

// Four rays of a 2 x 2 grid, each parallel to an axis and through voxel centres of the
// 4-grid (centres at -75, -25, 25, 75), so each voxel it runs through holds exactly 50 of
// it (200 / 4), from points where every crossing is exact in binary:
// - (0, 0) along +x at y = -25, z = 75: voxels (0..3, 1, 3);
// - (0, 1) along -y at x = 25, z = -75: voxels (2, 3..0, 0), from F at y = 300 downwards;
// - (1, 0) along +x at y = 150: outside the cube, no voxel;
// - (1, 1) along +z at x = -75, y = 75: voxels (0, 3, 0..3).
// Their hits are left empty: the voxel outputs read only the points.
inline std::vector<RayRecord> AxisRays() {
  const auto ray = [](int row, int column, Vec3 F, Vec3 G) {
    return RayRecord{row, column, F, G, {0, {}}, {}};
  };
  return {
      ray(0, 0, {-200, -25, 75}, {200, -25, 75}),
      ray(0, 1, {25, 300, -75}, {25, 250, -75}),
      ray(1, 0, {-200, 150, 0}, {200, 150, 0}),
      ray(1, 1, {-75, 75, -200}, {-75, 75, 200}),
  };
}

// Whatever the encoder hands its sink, in order, and whether it reported success.
struct Encoded {
  std::string bytes;
  WriteResult result;
};

inline Encoded Encode(WriteResult (*encode)(const FrameProducts&, const ByteSink&),
                      const FrameProducts& made) {
  Encoded e;
  e.result = encode(made, [&](std::span<const std::byte> b) {
    e.bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
    return true;
  });
  return e;
}

}  // namespace quorvex

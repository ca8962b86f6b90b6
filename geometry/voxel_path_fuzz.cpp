// libFuzzer harness of VoxelPath: any two points and any grid side give a path that keeps
// the invariants (inside the grid, no voxel twice, neighbours in turn, lengths positive
// or 0 only below a float's reach, adding up to the line's length inside the cube), and
// on points of the reference's domain exactly the reference's voxels and lengths. NaN,
// infinities, subnormals and the largest floats included; the sanitizers of the fuzz
// build catch any undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/voxel_path.h"
#include "geometry/voxel_path_reference_test.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 + 2 + 6 * 4) return 0;
  const std::uint8_t mode = data[0];
  const int N = (data[1] | data[2] << 8) % (quorvex::kMaxVoxels + 2);  // 0 and 1025 included
  float v[6];
  for (int k = 0; k < 6; ++k) {
    std::uint32_t bits;
    std::memcpy(&bits, data + 3 + 4 * k, 4);
    if (mode & 1) {
      // The reference's domain: multiples of 1/256 within +-512, often on planes.
      const int whole = int(bits % 2049) - 1024;  // in halves: -512 ... 512
      v[k] = (mode & 2) ? whole * 0.5f : float(int(bits % 262145) - 131072) / 256.0f;
    } else {
      std::memcpy(&v[k], &bits, 4);
    }
  }
  const quorvex::Vec3 F{v[0], v[1], v[2]}, G{v[3], v[4], v[5]};
  std::vector<quorvex::VoxelStep> path;
  quorvex::VoxelPath(F, G, N, path);
  if (N < quorvex::kMinVoxels || N > quorvex::kMaxVoxels) {
    if (!path.empty()) std::abort();
    return 0;
  }
  const std::string why = quorvex::testing::CheckVoxelPath(F, G, N, path);
  if (!why.empty()) {
    std::fprintf(stderr, "F %a %a %a G %a %a %a N %d: %s\n", F.x, F.y, F.z, G.x, G.y, G.z, N,
                 why.c_str());
    std::abort();
  }
  return 0;
}

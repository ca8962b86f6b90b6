// Test support: reads lines "Fx Fy Fz Gx Gy Gz N" (floats in any strtof form, hex
// included) and prints each line's voxel path on one line, "i j k length" per step with the
// length in hex, so that voxel_path_exact_test.py can hold it to exact rational arithmetic.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "geometry/voxel_path.h"

int main() {
  char text[7][64];
  std::vector<quorvex::VoxelStep> path;
  while (std::scanf("%63s %63s %63s %63s %63s %63s %63s", text[0], text[1], text[2], text[3],
                    text[4], text[5], text[6]) == 7) {
    float v[6];
    for (int k = 0; k < 6; ++k) v[k] = std::strtof(text[k], nullptr);
    quorvex::VoxelPath({v[0], v[1], v[2]}, {v[3], v[4], v[5]}, std::atoi(text[6]), path);
    for (const quorvex::VoxelStep& s : path) {
      std::printf("%d %d %d %a ", s.i, s.j, s.k, double(s.length));
    }
    std::printf("\n");
  }
  return 0;
}

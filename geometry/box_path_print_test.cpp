// Test support: reads lines "lox loy loz hix hiy hiz nx ny nz sx sy sz tx ty tz extent"
// (doubles in any strtod form, hex included; extent S for the segment, L for the line)
// and prints each path on one line, "i j k length" per step with the length in hex, or
// "refused" where the numbers lie outside the exact range, so that box_path_exact_test.py
// can hold it to exact rational arithmetic.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "geometry/box_path.h"

int main() {
  char text[16][64];
  std::vector<quorvex::VoxelStep> path;
  for (;;) {
    for (auto& word : text) {
      if (std::scanf("%63s", word) != 1) return 0;
    }
    double v[15];
    for (int k = 0; k < 15; ++k) v[k] = std::strtod(text[k], nullptr);
    const quorvex::VolumeBox box{
        {v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {int(v[6]), int(v[7]), int(v[8])}};
    if (quorvex::VolumeBoxFault(box) != nullptr) {
      std::printf("bad box\n");
      continue;
    }
    const quorvex::BoxGrid grid(box);
    const quorvex::RayExtent extent =
        text[15][0] == 'L' ? quorvex::RayExtent::Line : quorvex::RayExtent::Segment;
    if (!quorvex::BoxPath(grid, {v[9], v[10], v[11]}, {v[12], v[13], v[14]}, extent, path)) {
      std::printf("refused\n");
      continue;
    }
    for (const quorvex::VoxelStep& s : path) {
      std::printf("%d %d %d %a ", s.i, s.j, s.k, double(s.length));
    }
    std::printf("\n");
  }
}

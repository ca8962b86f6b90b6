// PROVISIONAL (helper branches only): a double-precision traversal standing in for the
// exact one while the outputs and the window are built against the header.
#include "geometry/voxel_path.h"

#include <algorithm>
#include <cmath>

namespace quorvex {

void VoxelPath(Vec3 F, Vec3 G, int N, std::vector<VoxelStep>& path) {
  path.clear();
  if (N < kMinVoxels || N > kMaxVoxels) return;
  const double f[3] = {F.x, F.y, F.z}, g[3] = {G.x, G.y, G.z};
  double d[3], lo = -INFINITY, hi = INFINITY;
  for (int a = 0; a < 3; ++a) {
    d[a] = g[a] - f[a];
    if (d[a] == 0) {
      if (!(f[a] >= -100 && f[a] < 100)) return;
      continue;
    }
    double t0 = (-100 - f[a]) / d[a], t1 = (100 - f[a]) / d[a];
    lo = std::max(lo, std::min(t0, t1));
    hi = std::min(hi, std::max(t0, t1));
  }
  if (!(lo < hi) || std::isinf(lo)) return;
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  std::vector<double> ts{lo, hi};
  for (int a = 0; a < 3; ++a) {
    if (d[a] == 0) continue;
    for (int k = 1; k < N; ++k) {
      double t = (-100 + 200.0 * k / N - f[a]) / d[a];
      if (t > lo && t < hi) ts.push_back(t);
    }
  }
  std::sort(ts.begin(), ts.end());
  for (std::size_t s = 0; s + 1 < ts.size(); ++s) {
    if (ts[s + 1] <= ts[s]) continue;
    const double m = 0.5 * (ts[s] + ts[s + 1]);
    int idx[3];
    for (int a = 0; a < 3; ++a) {
      idx[a] = std::clamp(int(std::floor((f[a] + m * d[a] + 100) * N / 200)), 0, N - 1);
    }
    path.push_back({idx[0], idx[1], idx[2], float((ts[s + 1] - ts[s]) * len)});
  }
}

}  // namespace quorvex

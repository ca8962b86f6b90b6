// The textbook traversal: crossing parameters in double, merged, midpoints.
#include "bench/textbook_voxel_path.h"

#include <algorithm>
#include <cmath>

namespace quorvex::bench {

// Clips the line to the cube for a parameter range lo to hi, gathers the inner planes' crossings
// between them, and turns each gap between neighbours into one path entry. The parameter is 0 at F
// and 1 at G but runs beyond both. A line that misses leaves both vectors empty.
void TextbookVoxelPath(Vec3 F, Vec3 G, int N, std::vector<VoxelStep>& path,
                       std::vector<double>& merged) {
  path.clear();
  merged.clear();
  const double f[3] = {F.x, F.y, F.z};
  const double d[3] = {double(G.x) - F.x, double(G.y) - F.y, double(G.z) - F.z};
  double lo = -INFINITY, hi = INFINITY;
  for (int a = 0; a < 3; ++a) {
    if (d[a] == 0) {
      if (!(f[a] >= -100 && f[a] < 100)) return;
      continue;
    }
    const double t0 = (-100 - f[a]) / d[a], t1 = (100 - f[a]) / d[a];
    lo = std::max(lo, std::min(t0, t1));
    hi = std::min(hi, std::max(t0, t1));
  }
  // With F equal to G inside the cube, lo is still -infinity here.
  if (!(lo < hi) || !std::isfinite(lo)) return;
  const double spacing = 200.0 / N;
  merged.push_back(lo);
  std::size_t sorted = 1;
  for (int a = 0; a < 3; ++a) {
    if (d[a] == 0) continue;
    // The planes between the entry and the exit, in the order the line meets them.
    const double inverse = 1 / d[a];
    const double x0 = f[a] + lo * d[a], x1 = f[a] + hi * d[a];
    // With N = 4, x from -100 to 100 gives planes 1 to 3, at -50, 0 and 50.
    const int first = std::max(1, int(std::ceil((std::min(x0, x1) + 100) / spacing)));
    const int last = std::min(N - 1, int(std::floor((std::max(x0, x1) + 100) / spacing)));
    for (int k = 0; k <= last - first; ++k) {
      const int p = d[a] > 0 ? first + k : last - k;
      const double t = (-100 + p * spacing - f[a]) * inverse;
      if (t > lo && t < hi) merged.push_back(t);
    }
    // Each axis adds an ascending run, so merging suffices; sorted marks where it begins.
    std::inplace_merge(merged.begin(), merged.begin() + std::ptrdiff_t(sorted), merged.end());
    sorted = merged.size();
  }
  merged.push_back(hi);
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (std::size_t s = 0; s + 1 < merged.size(); ++s) {
    const double t0 = merged[s], t1 = merged[s + 1];
    // Planes met at an edge can share one parameter; that gap is no piece.
    if (!(t1 > t0)) continue;
    const double mid = (t0 + t1) / 2;
    int index[3];
    for (int a = 0; a < 3; ++a) {
      index[a] = std::clamp(int(std::floor((f[a] + mid * d[a] + 100) / spacing)), 0, N - 1);
    }
    path.push_back({index[0], index[1], index[2], static_cast<float>((t1 - t0) * length)});
  }
}

}  // namespace quorvex::bench

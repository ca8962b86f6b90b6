// VoxelPath: an incremental walk from voxel to voxel along the line, with every decision
// (which plane comes next, which float a length rounds to) checked against a bound on
// its double-precision rounding and made exactly, in expansions, where the bound cannot
// tell.
#include "geometry/voxel_path.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "geometry/line_crossing.h"
#include "geometry/plane_walk.h"

namespace quorvex {

namespace {

// Past every crossing parameter (they are below 2^300), finite so that bounds stay finite.
constexpr double kBeyond = 0x1p1000;

// The voxel index along an axis the line does not move along, when its value v lies in
// the cube's half-open range: the slab with plane(i) <= v < plane(i + 1).
int FixedIndex(const ExactLine& line, int axis) {
  const double scaled = line.N() * line.f(axis);  // exact
  const int N = line.N();
  int i = VoxelIndexGuess(line.f(axis), N);
  while (i > 0 && line.ScaledPlane(i) > scaled) --i;
  while (i + 1 < N && line.ScaledPlane(i + 1) <= scaled) ++i;
  return i;
}

}  // namespace

void VoxelPath(Vec3 F, Vec3 G, int N, std::vector<VoxelStep>& path) {
  path.clear();
  if (N < kMinVoxels || N > kMaxVoxels) return;
  const ExactLine line(F, G, N);
  const CubeSpan span = SpanInCube(line);
  if (span.kind != LineInCube::RunsThrough) return;
  const Crossing enter = span.enter;

  int index[3];
  int moving[3], count = 0;
  for (int a = 0; a < 3; ++a) {
    if (line.d(a) != 0) {
      moving[count++] = a;
    } else {
      index[a] = FixedIndex(line, a);
    }
  }

  // The voxel just after the entry, along each moving axis: estimated, then settled by
  // exact comparisons with the planes either side.
  // An axis along which the line does not move never has the next plane: its next lies
  // beyond any parameter, and its bound is 0.
  Crossing next[3] = {{0, -1, kBeyond}, {1, -1, kBeyond}, {2, -1, kBeyond}};
  for (int m = 0; m < count; ++m) {
    const int a = moving[m];
    const double v = line.f(a) + enter.alpha * line.d(a);
    index[a] = VoxelAfterEntry(line, a, 0, N, VoxelIndexGuess(v, N), enter, next[a]);
  }

  // Walk: the next event is the earliest plane ahead on any axis; planes met at the same
  // parameter (an edge, a corner) are one step, so no voxel has a zero length. The exit is
  // the first exit plane met: where an axis's next plane is its last.
  // Per axis, without branching on the direction in the loop: the step of the index,
  // the next plane's offset from the index, and the exit plane.
  int direction[3], ahead[3], last[3];
  for (int a = 0; a < 3; ++a) {
    direction[a] = line.d(a) > 0 ? 1 : -1;
    ahead[a] = line.d(a) > 0 ? 1 : 0;
    last[a] = line.d(a) != 0 ? line.ExitPlane(a) : -2;
  }
  Crossing current = enter;
  for (;;) {
    int tied[3];
    const int ties = EarliestPlanes(line, next, moving, count, tied);
    const Crossing& earliest = next[tied[0]];
    path.push_back({index[0], index[1], index[2], line.Length(current, earliest)});
    bool leaves = false;
    for (int t = 0; t < ties; ++t) leaves |= next[tied[t]].plane == last[tied[t]];
    if (leaves) return;
    current = earliest;
    for (int t = 0; t < ties; ++t) {
      const int a = tied[t];
      index[a] += direction[a];
      next[a] = line.Cross(a, index[a] + ahead[a]);
    }
  }
}

}  // namespace quorvex

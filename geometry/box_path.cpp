// BoxPath: an incremental walk from voxel to voxel along the line, every decision (which
// plane comes next, where the segment ends, which float a length rounds to) made by a
// bounded double filter and, where the bound cannot tell, exactly.
#include "geometry/box_path.h"

#include <algorithm>
#include <cmath>

#include "geometry/plane_walk.h"

namespace quorvex {

namespace {

// Past every crossing parameter (they are below 2^260), finite so that bounds stay finite.
constexpr double kBeyond = 0x1p1000;

// The slab index a rounded computation suggests for the value v along an axis, within the
// window's lo ... hi - 1.
int IndexGuess(const BoxLine& line, int a, double v, const VoxelWindow& w) {
  const VolumeBox& box = line.grid().box();
  const double i = std::floor((v - box.lo[a]) / (box.hi[a] - box.lo[a]) * box.n[a]);
  return int(std::clamp(i, double(w.lo[a]), double(w.hi[a] - 1)));
}

// The voxel index along an axis the line does not move along, its value v inside the
// window's half-open range: the slab with plane(i) <= v < plane(i + 1).
int FixedIndex(const BoxLine& line, int a, double v, const VoxelWindow& w) {
  int i = IndexGuess(line, a, v, w);
  while (i > w.lo[a] && line.SideOfPlane(a, i, v) < 0) --i;
  while (i + 1 < w.hi[a] && line.SideOfPlane(a, i + 1, v) >= 0) ++i;
  return i;
}

}  // namespace

WindowCorners CornersOf(const BoxGrid& grid, const VoxelWindow& w) {
  return {{grid.Plane(0, w.lo[0]), grid.Plane(1, w.lo[1]), grid.Plane(2, w.lo[2])},
          {grid.Plane(0, w.hi[0]), grid.Plane(1, w.hi[1]), grid.Plane(2, w.hi[2])}};
}

bool BoxPath(const BoxGrid& grid, const Vec3d& from, const Vec3d& to, RayExtent extent,
             std::vector<VoxelStep>& path) {
  return BoxPath(grid, from, to, extent, {{0, 0, 0}, grid.box().n}, path);
}

bool BoxPath(const BoxGrid& grid, const Vec3d& from, const Vec3d& to, RayExtent extent,
             const VoxelWindow& window, std::vector<VoxelStep>& path) {
  path.clear();
  for (int a = 0; a < 3; ++a) {
    if (!InExactRange(from[a]) || !InExactRange(to[a])) return false;
  }
  const BoxLine line(grid, from, to);

  int index[3] = {0, 0, 0};
  int moving[3], count = 0;
  for (int a = 0; a < 3; ++a) {
    if (line.d(a) != 0) {
      moving[count++] = a;
      continue;
    }
    // Along an axis it does not move along, the line stays at one value: inside the
    // window's half-open range, or nowhere in it.
    const double v = line.s(a);
    if (line.SideOfPlane(a, window.lo[a], v) < 0 || line.SideOfPlane(a, window.hi[a], v) >= 0) {
      return true;
    }
    index[a] = FixedIndex(line, a, v, window);
  }
  if (count == 0) return true;

  // The stretch inside the window: from the last of the entries into its slabs (and the
  // segment's start) to the first of the exits (and the segment's end).
  const bool segment = extent == RayExtent::Segment;
  const auto entryPlane = [&](int a) { return line.d(a) > 0 ? window.lo[a] : window.hi[a]; };
  const auto exitPlane = [&](int a) { return line.d(a) > 0 ? window.hi[a] : window.lo[a]; };
  BoxCrossing enter = segment ? BoxLine::End(0) : line.Cross(moving[0], entryPlane(moving[0]));
  BoxCrossing exit = segment ? BoxLine::End(1) : line.Cross(moving[0], exitPlane(moving[0]));
  for (int m = 0; m < count; ++m) {
    const int a = moving[m];
    const BoxCrossing in = line.Cross(a, entryPlane(a)), out = line.Cross(a, exitPlane(a));
    if (line.Compare(in, enter) > 0) enter = in;
    if (line.Compare(out, exit) < 0) exit = out;
  }
  if (line.Compare(enter, exit) >= 0) return true;

  // The voxel just after the entry along each moving axis: estimated, then settled by
  // exact comparisons with the planes either side, halving where the guess was wrong.
  BoxCrossing next[3] = {{0, -1, kBeyond, 0}, {1, -1, kBeyond, 0}, {2, -1, kBeyond, 0}};
  for (int m = 0; m < count; ++m) {
    const int a = moving[m];
    const int guess = IndexGuess(line, a, line.s(a) + enter.alpha * line.d(a), window);
    index[a] = VoxelAfterEntry(line, a, window.lo[a], window.hi[a], guess, enter, next[a]);
  }

  // Walk: the next event is the earliest plane ahead on any axis, planes met at the same
  // parameter being one step; the walk ends at the first event at or past the exit.
  int direction[3], ahead[3];
  for (int a = 0; a < 3; ++a) {
    direction[a] = line.d(a) > 0 ? 1 : -1;
    ahead[a] = line.d(a) > 0 ? 1 : 0;
  }
  BoxCrossing current = enter;
  for (;;) {
    int tied[3];
    const int ties = EarliestPlanes(line, next, moving, count, tied);
    const BoxCrossing& earliest = next[tied[0]];
    if (line.Compare(exit, earliest) <= 0) {
      path.push_back({index[0], index[1], index[2], line.Length(current, exit)});
      return true;
    }
    path.push_back({index[0], index[1], index[2], line.Length(current, earliest)});
    current = earliest;
    for (int t = 0; t < ties; ++t) {
      const int a = tied[t];
      index[a] += direction[a];
      next[a] = line.Cross(a, index[a] + ahead[a]);
    }
  }
}

}  // namespace quorvex

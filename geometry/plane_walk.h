// The two steps every walk through a grid's planes shares, for any line type that crosses
// planes and orders its crossings exactly (ExactLine over the cube, BoxLine over any box):
// the voxel just after the entry along an axis, and the earliest of the planes ahead.
#pragma once

namespace quorvex {

// The voxel index along axis a just after the crossing `enter`, among the voxels first
// ... last - 1 between whose outer planes the entry lies, and the first plane crossing ahead
// of it, into next. guess is a rounded estimate of the index; the exact comparisons settle
// it, halving where it was wrong. Along the axis's direction the planes are crossed in
// order, so "crossed at the entry" splits them in two.
template <class Line, class Crossing>
int VoxelAfterEntry(const Line& line, int a, int first, int last, int guess, const Crossing& enter,
                    Crossing& next) {
  const auto crossed = [&](int p) { return line.Compare(line.Cross(a, p), enter) <= 0; };
  int i = guess;
  if (line.d(a) > 0) {
    // The last plane crossed, first ... last - 1 (plane first always, plane last never).
    if (!crossed(i) || (i + 1 < last && crossed(i + 1))) {
      int lo = first, hi = last;  // crossed(lo), !crossed(hi)
      while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (crossed(mid) ? lo : hi) = mid;
      }
      i = lo;
    }
    next = line.Cross(a, i + 1);
  } else {
    // Planes crossed downwards: the first crossed one, first + 1 ... last, less one.
    if (!crossed(i + 1) || (i > first && crossed(i))) {
      int lo = first, hi = last;  // !crossed(lo), crossed(hi)
      while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (crossed(mid) ? hi : lo) = mid;
      }
      i = hi - 1;
    }
    next = line.Cross(a, i);
  }
  return i;
}

// The axes whose next plane comes first, into tied (all of them where planes meet at one
// parameter: an edge, a corner); returns how many. An axis the line does not move along
// holds a crossing beyond every parameter, with a bound of 0.
template <class Line, class Crossing>
int EarliestPlanes(const Line& line, const Crossing (&next)[3], const int* moving, int count,
                   int (&tied)[3]) {
  // The smallest rounded parameter, and whether the others lie beyond their bounds: on an
  // ordinary line nearly always, and then no exact comparison is needed. (Selected
  // without branches: which axis comes next is as good as random.)
  const double x = next[0].alpha, y = next[1].alpha, z = next[2].alpha;
  const double xy = y < x ? y : x;
  int first = y < x ? 1 : 0;
  first = z < xy ? 2 : first;
  const Crossing& step = next[first];
  const int second = first == 2 ? 0 : first + 1, third = first == 0 ? 2 : first - 1;
  if (line.Compare(next[second], step, Line::kBoundOnly) > 0 &&
      line.Compare(next[third], step, Line::kBoundOnly) > 0) {
    tied[0] = first;
    return 1;
  }
  // Near a tie: decide exactly which planes come first, all of them if several.
  int ties = 1;
  tied[0] = moving[0];
  for (int m = 1; m < count; ++m) {
    const int a = moving[m];
    const int c = line.Compare(next[a], next[tied[0]]);
    if (c < 0) {
      tied[0] = a;
      ties = 1;
    } else if (c == 0) {
      tied[ties++] = a;
    }
  }
  return ties;
}

}  // namespace quorvex

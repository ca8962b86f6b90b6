// The slab method beside the face-by-face one: for the line through a ray's focal and
// grid points, where it crosses each axis's pair of planes, which crossing enters and
// which leaves the slab, the largest entry, the smallest exit and the chord between them;
// and the text that sets it beside the method the program draws.
#pragma once

#include <array>
#include <string>

#include "geometry/line_crossing.h"
#include "geometry/vec3.h"
#include "products/ray_explanation.h"

namespace quorvex {

// One axis's slab, between its planes v = -100 and v = +100.
struct Slab {
  bool moves;  // G - F is not 0 along the axis
  // Where the line crosses v = -100 and v = +100, t = (v - F) / (G - F) in double: the
  // point F + t (G - F), the t of the method's explanation (ExplainMethod). Only where
  // the line moves along the axis.
  double tMinus, tPlus;
  // The line enters the slab through v = -100 when it moves up the axis, else through
  // v = +100; it leaves through the other.
  bool entersAtMinus;
  float value;  // where it does not move: its coordinate there, F's
};

// The largest entry and the smallest exit of the slabs the line moves along, and the
// axes, as bits, whose entry (exit) is exactly there: more than one at an edge or a
// corner.
struct SlabEnds {
  double tEnter, tExit;
  unsigned enterAxes, exitAxes;
};

struct SlabTrace {
  Vec3 focal, grid;
  bool finite;                // a non-finite coordinate crosses no plane
  std::array<Slab, 3> slabs;  // x, y, z
  // How the line meets the half-open cube, decided exactly (SpanInCube); the ties of
  // ends come from there, the t from the slabs.
  LineInCube line;
  SlabEnds ends;  // where at least one slab is crossed
  // (tExit - tEnter) |G - F| in double where the line runs through the cube, else 0.
  double chord;
};

// The slabs of the line through F and G. A slab the line runs parallel to holds it
// whole when -100 <= value < 100, the half-open rule, and nowhere else.
SlabTrace TraceSlabs(Vec3 F, Vec3 G);

// The slabs as lines joined by "\n", t and the chord written as the explanation writes
// its t (the shortest double), coordinates as --hits writes them:
//   The slab method, axis by axis
//   t along the ray, as for the method's hits: the point F + t (G - F); on each axis t = (v - F) /
//   (G - F) x: x = -100 at t 0.25, the entry; x = 100 at t 0.75, the exit y: y = -100 at t -2.25,
//   the entry; y = 100 at t 2.75, the exit z: no t, the line runs parallel to the planes z = -100
//   and z = 100, at z 0, inside Largest entry t 0.25 (x), smallest exit t 0.75 (x) Chord (0.75 -
//   0.25) |G - F| = 200.99751242241778
// then sentences: whether the line runs through, touches or misses the cube; where the
// half-open rule decides for a line in a face plane; where an end lies on an edge or a
// corner, and how the face-by-face method (method, TraceMethod of the same points) fares
// there; its chord beside the slabs'; and why the program draws that method.
std::string ExplainSlabs(const SlabTrace& slabs, const MethodTrace& method);

// ExplainSlabs of the line through F and G and its method (TraceSlabs, TraceMethod).
std::string ExplainSlabsOf(Vec3 F, Vec3 G);

}  // namespace quorvex

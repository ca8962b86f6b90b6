// The intersection method step by step for one ray: every face it tries or skips, what
// it worked out there and what it decided, as the method itself reports it; then, where
// the method misses an end of the line's stretch in the cube, what mends it.
#pragma once

#include <array>
#include <string>

#include "geometry/box_intersection.h"
#include "geometry/chord_mend.h"
#include "geometry/vec3.h"

namespace quorvex {

// One face of the method's six, in face order.
struct MethodStep {
  enum class Kind : std::uint8_t { Rejected, Accepted, Skipped };
  Kind kind;
  Face face;
  Vec3 point;    // the candidate: the face's coordinate and those worked out (Rejected, Accepted)
  int known;     // how many of point's coordinates the method decided on: 2 or 3
  int hit;       // 0 for hit 1, 1 for hit 2 (Accepted)
  FaceSkip why;  // (Skipped)
};

// The whole run of the method on the line through F and G, from IntersectLineBoxWatched.
struct MethodTrace {
  Vec3 focal, grid;
  bool finite;          // a non-finite coordinate meets nothing, and the method tries no face
  BoxSlopes slopes;
  std::array<MethodStep, 6> steps;  // the faces x-, x+, y-, y+, z-, z+, each once
  BoxHitsOnFaces result;  // the method's own, bit for bit SlopeMethod(F, G)
  ChordCheck check;       // its exact check: check.hits is IntersectLineBoxOnFaces(F, G)
};

MethodTrace TraceMethod(Vec3 F, Vec3 G);

// The trace as lines joined by "\n", coordinates written as --hits writes them:
//   How the method found the hits
//   Slopes: y/x 0.1, z/x 0, z/xy 0, y/xz 0.1
//   x- (x = -100): y 10, z 0: on the face, hit 1
//   x+ (x = 100): y 30, z 0: on the face, hit 2
//   y- (y = -100): not tried, the method has its two hits
//   y+ (y = 100): not tried, the method has its two hits
//   z- (z = -100): skipped, its guard slope z/x is 0
//   z+ (z = 100): skipped, its guard slope z/x is 0
//   The method stops with 2 hits: the chord runs from hit 1 to hit 2.
//   Along the ray, t = (h - F)·(G - F) / |G - F|² in double:
//   hit 1 at t 0.25, the entry
//   hit 2 at t 0.75, the exit
// A rejected candidate says which coordinate fails the half-open rule -100 <= v < 100 and
// how; one rejected on its first free coordinate says it has no third. With one hit the
// stop line says why there is no chord. Where the check mends the method's result, the
// stop line gives the method's count alone, and sentences follow that say, in plain
// words, which of its hits stand for no end of the line's stretch in the cube and why,
// how each end it missed was missed, and where the chord runs. The hits along the ray
// are the result's, and are left out when F == G.
std::string ExplainMethod(const MethodTrace& trace);

// Why the line through F and G meets the cube in one hit and has no chord, as a clause
// ending in ".": "the line touches the cube at one point.", or that it lies in a +100
// face plane, or that it passes the cube and rounding put one candidate on a face. Only
// for lines IntersectLineBox gives one hit.
std::string OneHitReason(Vec3 F, Vec3 G);

// Where a line enters or leaves the cube through these faces (one, two or three):
// "x-", "the edge where x- and y- meet", "the corner where x-, y- and z- meet".
std::string PlaceOf(FaceSet faces);

}  // namespace quorvex

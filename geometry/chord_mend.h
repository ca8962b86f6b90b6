// CheckChord: the slope method's hits held against the stretch of the line inside the
// cube, decided exactly, and mended where the method misses an end of that stretch.
#pragma once

#include <bit>
#include <cstdint>

#include "geometry/box_intersection.h"
#include "geometry/line_crossing.h"

namespace quorvex {

// Where one of the method's hits lies, by the exact crossing of its face's plane.
enum class HitPlace : std::uint8_t {
  Entry,      // the line crosses the face's plane where it enters the cube
  Exit,       // ... where it leaves the cube
  Elsewhere,  // the plane is crossed elsewhere: rounding put the candidate on the face
  InPlane,    // the line lies in the face's plane and crosses it nowhere
};

// The faces of the cube as bits, bit f for Face f: the faces whose planes the line
// crosses at one end of its stretch in the cube (one face, two at an edge, three at a
// corner).
using FaceSet = std::uint8_t;

// The first face of a non-empty set, in the method's order.
inline Face FirstFace(FaceSet faces) { return static_cast<Face>(std::countr_zero(unsigned(faces))); }

// Let C be the half-open cube -100 <= x, y, z < 100 and S the points of the line through
// F and G inside C. The method's result is right when it has two hits, each where the
// line crosses its face's plane at one end of S, one at each end. Where S has a positive
// length and the result is not right, the two ends of S replace it: each end on the
// first face, in the method's order, whose plane the line crosses there, its coordinates
// from that face's formula (FaceCandidate), clamped into [-100, 100]; the two in face
// order, as the method orders its hits. Every other line keeps the method's result, bit
// for bit: misses, lines that touch the cube in one point, lines in a +100 face plane,
// F == G, non-finite points.
struct ChordCheck {
  LineInCube line;
  bool mended;
  FaceSet entryFaces, exitFaces;  // where line is RunsThrough
  HitPlace place[2];              // the method's first count hits, where line is RunsThrough
  BoxHitsOnFaces hits;            // the result: the method's own, or the mended one
};

// Every decision above is exact, from the float inputs; method must be the slope
// method's own result for F and G (SlopeMethod).
ChordCheck CheckChord(Vec3 F, Vec3 G, const BoxHitsOnFaces& method);

}  // namespace quorvex

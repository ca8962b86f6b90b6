// CheckChord: the method's hits against the exact ends of the line's stretch in the cube.
#include "geometry/chord_mend.h"

#include <algorithm>
#include <cmath>

#include "geometry/cube.h"

namespace quorvex {

namespace {

int AxisOf(Face face) { return static_cast<int>(face) / 2; }

Face FaceOf(int axis, int plane) { return static_cast<Face>(2 * axis + plane); }

float& Along(Vec3& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }

// The face's candidate, moved onto the closed face. A candidate's coordinates lie
// within rounding of the end they stand for, so clamping moves them by no more; where
// the face's formula gives no number at all, the end's parameter does.
Vec3 EndOnFace(Vec3 F, Vec3 G, const ExactLine& line, const Crossing& end, Face face) {
  Vec3 h = FaceCandidate(F, G, face);
  for (int a = 0; a < 3; ++a) {
    float& v = Along(h, a);
    if (std::isnan(v)) v = static_cast<float>(line.f(a) + end.alpha * line.d(a));
    v = std::clamp(v, -kCubeHalfSide, kCubeHalfSide);
  }
  return h;
}

}  // namespace

ChordCheck CheckChord(Vec3 F, Vec3 G, const BoxHitsOnFaces& method) {
  ChordCheck check{};
  check.hits = method;
  const ExactLine line(F, G, 1);
  const CubeSpan span = SpanInCube(line);
  check.line = span.kind;
  if (span.kind != LineInCube::RunsThrough) return check;

  for (int a = 0; a < 3; ++a) {
    if (span.enterAxes & (1u << a)) check.entryFaces |= 1u << int(FaceOf(a, line.EntryPlane(a)));
    if (span.exitAxes & (1u << a)) check.exitFaces |= 1u << int(FaceOf(a, line.ExitPlane(a)));
  }

  // A face's plane is its axis's entry plane or its exit plane, crossed once: at the
  // stretch's end exactly when its face is among those of that end.
  const BoxHits& hits = method.hits;
  for (int k = 0; k < hits.count; ++k) {
    const Face face = method.faces.face[k];
    const FaceSet bit = FaceSet(1u << int(face));
    check.place[k] = line.d(AxisOf(face)) == 0   ? HitPlace::InPlane
                     : (check.entryFaces & bit) ? HitPlace::Entry
                     : (check.exitFaces & bit)  ? HitPlace::Exit
                                                : HitPlace::Elsewhere;
  }
  if (hits.count == 2 && ((check.place[0] == HitPlace::Entry && check.place[1] == HitPlace::Exit) ||
                          (check.place[0] == HitPlace::Exit && check.place[1] == HitPlace::Entry))) {
    return check;
  }

  check.mended = true;
  const Face in = FirstFace(check.entryFaces), out = FirstFace(check.exitFaces);
  const Vec3 entry = EndOnFace(F, G, line, span.enter, in);
  const Vec3 exit = EndOnFace(F, G, line, span.exit, out);
  const bool entryFirst = in < out;
  BoxHitsOnFaces& mended = check.hits;
  mended.hits.count = 2;
  mended.hits.hits[0] = entryFirst ? entry : exit;
  mended.hits.hits[1] = entryFirst ? exit : entry;
  mended.faces.face[0] = entryFirst ? in : out;
  mended.faces.face[1] = entryFirst ? out : in;
  return check;
}

}  // namespace quorvex

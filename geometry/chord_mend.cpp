// CheckChord: the method's hits against the exact ends of the line's stretch in the cube.
#include "geometry/chord_mend.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "geometry/cube.h"

namespace quorvex {

namespace {

int AxisOf(Face face) { return static_cast<int>(face) / 2; }

// The plane of a face on the grid of one voxel: 0 for -100, 1 for +100.
int PlaneOf(Face face) { return static_cast<int>(face) % 2; }

Face FaceOf(int axis, int plane) { return static_cast<Face>(2 * axis + plane); }

Face FirstFace(FaceSet faces) { return static_cast<Face>(std::countr_zero(unsigned(faces))); }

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
    if (line.d(a) == 0) continue;
    const int in = line.EntryPlane(a), out = line.ExitPlane(a);
    if (line.Compare(line.Cross(a, in), span.enter) == 0) check.entryFaces |= 1u << int(FaceOf(a, in));
    if (line.Compare(line.Cross(a, out), span.exit) == 0) check.exitFaces |= 1u << int(FaceOf(a, out));
  }

  const BoxHits& hits = method.hits;
  for (int k = 0; k < hits.count; ++k) {
    const Face face = method.faces.face[k];
    const int a = AxisOf(face);
    if (line.d(a) == 0) {
      check.place[k] = HitPlace::InPlane;
      continue;
    }
    const Crossing c = line.Cross(a, PlaneOf(face));
    check.place[k] = line.Compare(c, span.enter) == 0  ? HitPlace::Entry
                     : line.Compare(c, span.exit) == 0 ? HitPlace::Exit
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

// IntersectLineBox: where the infinite line through two points crosses the surface of
// the fixed cube with corners at -100 and +100 on every axis; and the slope method it
// starts from, step by step.
#pragma once

#include <cstdint>

#include "geometry/vec3.h"

namespace quorvex {

// The accepted crossings, in face order. Only the first `count` entries carry meaning:
// the others are work space, their content unspecified, free to change with the method's
// inner working.
struct BoxHits {
  int count;
  Vec3 hits[2];
};

// The whole line through F and G is intersected, not the segment: two points beyond
// the same face still give both crossings. The hits follow the face order x-, x+, y-,
// y+, z-, z+, not the direction from F to G.
//
// Where the line runs a positive length through the half-open cube, the result is its
// two ends, one hit on a face through each (CheckChord in chord_mend.h). Elsewhere it is
// the slope method's (SlopeMethod, below): a line that misses the cube gives count 0;
// one that touches it in one point gives count 1, or two equal points on an edge where
// two -100 faces meet; one in a +100 face plane gives count 1 or 0. F == G behaves as
// the line through F parallel to the x axis. A non-finite coordinate in F or G meets
// nothing: count 0. Every reported hit is finite and lies on the cube's surface.
BoxHits IntersectLineBox(Vec3 F, Vec3 G);

// IntersectLineBox(F, G[k]) into out[k] for n lines through the same point F: the ray
// pass intersects its rays a batch at a time, and what depends on F alone is done once.
void IntersectLineBoxes(Vec3 F, const Vec3* G, int n, BoxHits* out);

// The six face planes, in the order the method tries them: XMinus is the plane x = -100.
enum class Face : std::uint8_t { XMinus, XPlus, YMinus, YPlus, ZMinus, ZPlus };

// For each accepted hit, the face the method was trying when it accepted it. On an edge
// or a corner the coordinates alone cannot tell: (-100, -100, 0) may come from x = -100
// or from y = -100. Only the first `count` entries carry meaning.
struct BoxFaces {
  Face face[2];
};

struct BoxHitsOnFaces {
  BoxHits hits;
  BoxFaces faces;
};

// IntersectLineBox with the face of each hit: the face the method was trying when it
// accepted it, or, for an end of the line's stretch in the cube that replaced the method's
// result, the face it was placed on.
BoxHitsOnFaces IntersectLineBoxOnFaces(Vec3 F, Vec3 G);

// IntersectLineBoxes with the faces of line k in faces[k].
void IntersectLineBoxes(Vec3 F, const Vec3* G, int n, BoxHits* out, BoxFaces* faces);

// The slope method as it reads, without the mend. It works with four slopes of the line
// (a large finite sentinel of +-1e30, or 0, where a slope's divisor is zero) and tries
// the faces x = -100, x = +100, y = -100, y = +100, z = -100, z = +100 in this order; a
// candidate is accepted when both of its free coordinates lie in the half-open range
// -100 <= v < 100, and the first two accepted candidates are returned.
//
// That is wrong for some lines through edges and corners, or close to them, which
// IntersectLineBox mends:
// - a point on an edge or corner is accepted by every face through it whose face value
//   is -100 ... and by a +100 face only where the other coordinates are inside, so a
//   line through the edge x = y = -100 reports that point twice and may never report
//   its exit point, and a line that leaves through a +100 edge gives count 1;
// - rounding can put two faces' candidates in range at one end, or both candidates of
//   a line through the cube just outside their faces;
// - a line in a -100 face plane with F on that face reports F itself.
// Its hits are those of IntersectLineBox wherever no mend applies, work space included.
BoxHitsOnFaces SlopeMethod(Vec3 F, Vec3 G);

// SlopeMethod(F, G[k]) into out[k] and faces[k], for n lines through the same point F,
// as IntersectLineBoxes works a batch.
void SlopeMethods(Vec3 F, const Vec3* G, int n, BoxHits* out, BoxFaces* faces);

// The slope method's candidate on one face, worked out as the method works it out: the
// face's own coordinate, the second by its slope and the third from the distance within
// the face's plane, each rounded where the method rounds it. Where the method accepts a
// candidate on that face, this is it, bit for bit.
Vec3 FaceCandidate(Vec3 F, Vec3 G, Face face);

// The four slopes the method works with, as it stores them: y over x and z over x (over
// dx), z over the distance in the xy-plane and y over the distance in the xz-plane.
struct BoxSlopes {
  float yx, zx, zxy, yxz;
};

// Why the method does not try a face: its guard slope (y over x for the y faces, z over
// x for the z faces) is 0, or it already has two hits.
enum class FaceSkip : std::uint8_t { SlopeZero, TwoHits };

// Told every step of one intersection, in the method's order: the slopes, then each face
// in face order, tried (its candidate rejected or accepted) or skipped. A candidate
// carries the face's own coordinate and the coordinates worked out so far: known is 2
// when it was rejected on its first free coordinate (the third is not worked out or not
// used), 3 otherwise. The watcher's calls are the method's own values, not a second
// working-out.
class IntersectionWatcher {
 public:
  virtual void Slopes(BoxSlopes slopes) = 0;
  virtual void Rejected(Face face, Vec3 candidate, int known) = 0;
  virtual void Accepted(Face face, Vec3 hit, int index) = 0;  // index 0 for hit 1, 1 for hit 2
  virtual void Skipped(Face face, FaceSkip why) = 0;

 protected:
  ~IntersectionWatcher() = default;
};

// SlopeMethod, telling watcher every step; the result is bit for bit that of
// SlopeMethod. Calls that do not watch compile without any of it.
BoxHitsOnFaces IntersectLineBoxWatched(Vec3 F, Vec3 G, IntersectionWatcher& watcher);

}  // namespace quorvex

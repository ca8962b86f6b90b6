// The method's steps for one ray, from the intersection's own watcher calls.
#include "products/ray_explanation.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "geometry/cube.h"
#include "products/hits_csv.h"
#include "render/number_text.h"

namespace quorvex {

namespace {

// TraceMethod hands one of these to the intersection, and each watcher call is filed in the trace
// under its face, so the steps end up in face order whatever order the calls come in. A second
// call for the same face would replace the first. It keeps only a reference, so the trace must
// outlive it.
class Collector final : public IntersectionWatcher {
 public:
  explicit Collector(MethodTrace& trace) : trace_(trace) {}
  void Slopes(BoxSlopes slopes) override { trace_.slopes = slopes; }
  // known tells how many of the candidate's coordinates can be read: with 2, only the face's own
  // and its first free axis, with 3 the second as well. The hit index is -1 because this face
  // gives no hit.
  void Rejected(Face face, Vec3 candidate, int known) override {
    Step(face) = {MethodStep::Kind::Rejected, face, candidate, known, -1, {}};
  }
  // A point on a face has both free coordinates worked out, so known is fixed at 3. index counts
  // from 0; the text shows it plus one.
  void Accepted(Face face, Vec3 hit, int index) override {
    Step(face) = {MethodStep::Kind::Accepted, face, hit, 3, index, {}};
  }
  // The point is a placeholder here and known is 0, so readers must test the step's kind before
  // they look at its point.
  void Skipped(Face face, FaceSkip why) override {
    Step(face) = {MethodStep::Kind::Skipped, face, {}, 0, -1, why};
  }

 private:
  // The face's number is the index into steps. The same numbering gives the bits of a FaceSet and,
  // by even or odd, the minus or plus side.
  MethodStep& Step(Face face) { return trace_.steps[static_cast<int>(face)]; }
  MethodTrace& trace_;
};

// The face's own axis (0 for x) and its free axes in the order the method works them out.
struct FaceAxes {
  int own, first, second;
};
// The order of the free axes matters: a step with known == 2 has only the first one worked out, so
// swapping them would make the text report a coordinate that was never computed. For YPlus the
// result is own y, first x, second z.
FaceAxes AxesOf(Face face) {
  switch (face) {
    case Face::XMinus:
    case Face::XPlus: return {0, 1, 2};
    case Face::YMinus:
    case Face::YPlus: return {1, 0, 2};
    default: return {2, 0, 1};
  }
}

float Coordinate(Vec3 p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }
const char* AxisName(int axis) { return axis == 0 ? "x" : (axis == 1 ? "y" : "z"); }

void AppendNamed(std::string& out, int axis, float v) {
  out += AxisName(axis);
  out += ' ';
  AppendFloat(out, v);
}

// t of a point along the ray: (h - F).(G - F) / |G - F|^2, every step in double.
double AlongRay(Vec3 h, Vec3 F, Vec3 G) {
  // Each coordinate is widened before the subtraction, so the difference is not first rounded to
  // float.
  const double dx = double(G.x) - F.x, dy = double(G.y) - F.y, dz = double(G.z) - F.z;
  const double hx = double(h.x) - F.x, hy = double(h.y) - F.y, hz = double(h.z) - F.z;
  // t is 0 at F and 1 at G: from z = -300 to z = 300, a hit at z = -100 gives 200 * 600 / 360000 =
  // 1/3. If F equals G this is 0 / 0, so ExplainMethod returns before it gets here.
  return (hx * dx + hy * dy + hz * dz) / (dx * dx + dy * dy + dz * dz);
}

// The cube's half side as the text writes it, after sign: "-100", "+100" or "100".
std::string HalfSide(const char* sign) {
  std::string out = sign;
  AppendFloat(out, kCubeHalfSide);
  return out;
}

// Even face numbers are the minus sides and odd ones the plus sides, so YPlus reads "the plane y =
// +100".
std::string PlaneOf(Face face) {
  const FaceAxes axes = AxesOf(face);
  return std::string("the plane ") + AxisName(axes.own) +
         " = " + HalfSide(static_cast<int>(face) % 2 == 0 ? "-" : "+");
}

// "the line lies in the plane y = +100, ...", for a line in a +100 face plane.
std::string InPlusPlane(Vec3 F, Vec3 G) {
  const float f[3] = {F.x, F.y, F.z}, g[3] = {G.x, G.y, G.z};
  // x and y are tested and z is what remains, so the caller must already know that the line lies
  // in some plus plane. A line along an edge of two such planes is named by the first axis only.
  int a = 0;
  while (a < 2 && !(f[a] == g[a] && f[a] == kCubeHalfSide)) ++a;
  return std::string("the line lies in the plane ") + AxisName(a) + " = " + HalfSide("+") +
         ", which the half-open rule counts as outside.";
}

// Why a face through an end of the line's stretch in the cube gave no hit there.
enum class Missed : std::uint8_t { NotTried, Skipped, HalfOpen, Rounded };

// Meant for a face that was skipped or rejected.
Missed HowMissed(const MethodStep& step) {
  if (step.kind == MethodStep::Kind::Skipped) {
    return step.why == FaceSkip::TwoHits ? Missed::NotTried : Missed::Skipped;
  }
  // Rejected exactly on the +100 side of an edge or corner, or a rounding off the face.
  const FaceAxes axes = AxesOf(step.face);
  // The method stops at the first free coordinate that fails, so the last one worked out is the
  // one that put the candidate off the face.
  const float v = Coordinate(step.point, step.known == 2 ? axes.first : axes.second);
  // The comparison is exact: 100 itself lies on the cube but fails v < 100, so it is HalfOpen,
  // while 100.00001 is Rounded.
  return v == kCubeHalfSide ? Missed::HalfOpen : Missed::Rounded;
}

// Why the method holds no hit at an end through faces: one reason for all its faces, or
// each face's own.
std::string WhyMissed(const MethodTrace& trace, FaceSet faces) {
  // A point of the cube's surface lies on one to three faces, which sets the size of these arrays.
  // An empty set would leave how[0] unset, and it is read below.
  Missed how[3];
  Face face[3];
  int n = 0;
  for (int f = 0; f < 6; ++f) {
    if (!(faces & (1u << f))) continue;
    face[n] = static_cast<Face>(f);
    how[n++] = HowMissed(trace.steps[f]);
  }
  // When all the faces agree, the switch returns a single clause; the grouping below runs only for
  // mixed reasons.
  bool alike = true;
  for (int k = 1; k < n; ++k) alike &= how[k] == how[0];
  if (alike) {
    switch (how[0]) {
      case Missed::NotTried: return ", where the method tried no face once it had two hits";
      case Missed::Skipped: return n == 1 ? ", a face the method skipped" : ", faces the method skipped";
      case Missed::HalfOpen:
        return n == 1 ? ", which the half-open rule counts as outside"
                      : ", which the half-open rule counts as outside for each face taken alone";
      case Missed::Rounded:
        if (n == 1) return std::string(", but its candidate on ") + FaceName(face[0]) + " rounds just outside the face";
        return ", but its candidates round just outside their faces";
    }
  }
  // Faces with the same reason together, the reasons in the order of their first face.
  std::string why = ":";
  // Marks the faces already told, so a reason shared by faces that are not neighbours in the list
  // is given once. With faces A, B and C missed as HalfOpen, Skipped and HalfOpen, the text is ":
  // A and C reject it by the half-open rule, and B is skipped".
  bool told[3] = {false, false, false};
  for (int k = 0; k < n; ++k) {
    if (told[k]) continue;
    std::string group;
    int size = 0;
    // The group is counted before any name is written, since both the joining word and the verb's
    // number depend on its size.
    for (int m = k; m < n; ++m) {
      if (how[m] != how[k]) continue;
      told[m] = true;
      ++size;
    }
    for (int m = k, seen = 0; m < n; ++m) {
      if (how[m] != how[k]) continue;
      group += seen == 0 ? "" : (seen + 1 == size ? " and " : ", ");
      group += FaceName(face[m]);
      ++seen;
    }
    why += k == 0 ? " " : ", and ";
    why += group;
    switch (how[k]) {
      case Missed::NotTried:
        why += size == 1 ? " is not tried" : " are not tried";
        why += " once the method has two hits";
        break;
      case Missed::Skipped: why += size == 1 ? " is skipped" : " are skipped"; break;
      case Missed::HalfOpen: why += size == 1 ? " rejects it by the half-open rule" : " reject it by the half-open rule"; break;
      case Missed::Rounded: why += size == 1 ? " rejects it by a rounding" : " reject it by a rounding"; break;
    }
  }
  return why;
}

// The sentences of a mended result: the method's hits that stand for no end, then each
// end the method missed, then the chord.
void AppendMend(std::string& out, const MethodTrace& trace) {
  // check holds what the line really does in the cube, method what the float steps found; the
  // sentences explain the difference between the two.
  const ChordCheck& check = trace.check;
  const BoxHits& method = trace.result.hits;
  out += method.count == 0   ? "\nThe method stops with no hit, but the line runs through the cube:"
         : method.count == 1 ? "\nThe method stops with 1 hit, but the line runs through the cube:"
                             : "\nThe method stops with 2 hits, but they are not the two ends of "
                               "the line's stretch in the cube:";

  // The ends are in face order, as the method orders its hits.
  const FaceSet endFaces[2] = {check.entryFaces, check.exitFaces};
  // Hits are numbered by face, not along the line. If the exit's first face comes before the
  // entry's, the entry is hit 2 and the exit is 3 - 2 = 1.
  const int entryHit = FirstFace(check.entryFaces) < FirstFace(check.exitFaces) ? 1 : 2;
  const int endHit[2] = {entryHit, 3 - entryHit};
  const char* const verb[2] = {"enters", "leaves"};

  bool held[2] = {false, false};  // a hit of the method's is that end
  // A hit that is the first to stand for an end is right and gets no sentence; it only marks that
  // end as held, so the last part below leaves it out.
  for (int k = 0; k < method.count; ++k) {
    const HitPlace place = check.place[k];
    const Face face = trace.result.faces.face[k];
    const std::string hit = "Hit " + std::to_string(k + 1) + " on " + FaceName(face);
    if (place == HitPlace::Entry || place == HitPlace::Exit) {
      const int end = place == HitPlace::Entry ? 0 : 1;
      if (!held[end]) {
        held[end] = true;
        continue;
      }
      // Only hit 2 can repeat an end hit 1 already holds.
      const bool same = std::memcmp(&method.hits[0], &method.hits[1], sizeof(Vec3)) == 0;
      // An end on an edge or corner can be accepted on more than one of its faces. The bytes are
      // compared, so even 0 against -0 counts as a rounding apart.
      out += same ? "\nHit 2 is the same point as hit 1" : "\nHit 2 is hit 1's point, a rounding apart,";
      out += std::string(" because the line ") + verb[end] + " through " + PlaceOf(endFaces[end]) +
             ", so it is not a second hit.";
    } else if (place == HitPlace::InPlane) {
      out += "\n" + hit + " is no crossing: the line lies in " + PlaneOf(face) + ", so it is not a hit.";
    } else {
      out += "\n" + hit + " is not where the line enters or leaves the cube: the line crosses " +
             PlaneOf(face) + " just off the face, and rounding put the candidate on it, so it is "
             "not a hit.";
    }
  }

  // Both ends lost to a rounding on one face each: the issue is the same at both.
  const auto roundedOnOneFace = [&](int end) {
    // The count of faces is tested first, so FirstFace then names the only face there is.
    return !held[end] && std::popcount(unsigned(endFaces[end])) == 1 &&
           HowMissed(trace.steps[static_cast<int>(FirstFace(endFaces[end]))]) == Missed::Rounded;
  };
  // Told together in one sentence, which would otherwise be said twice with only the places
  // changed.
  if (roundedOnOneFace(0) && roundedOnOneFace(1)) {
    out += "\nBoth candidates round just outside the face, but the line runs through the cube: it "
           "enters through " + PlaceOf(endFaces[0]) + " and leaves through " + PlaceOf(endFaces[1]) +
           ", so those points are hits " + (entryHit == 1 ? "1 and 2." : "2 and 1.");
  } else {
    // Entry first, then exit, each with the number it has in the mended hits, so a missed entry
    // may well be announced as hit 2.
    for (int end = 0; end < 2; ++end) {
      if (held[end]) continue;
      out += std::string("\nThe line ") + verb[end] + " through " + PlaceOf(endFaces[end]) +
             WhyMissed(trace, endFaces[end]) + ", so that point is hit " + std::to_string(endHit[end]) + ".";
    }
  }
  out += "\nThe chord runs from hit 1 to hit 2, the line's two ends in the cube.";
}

}  // namespace

// Takes a set of one to three faces: one is named alone, two meet in an edge, and anything else is
// worded as a corner.
std::string PlaceOf(FaceSet faces) {
  std::string names[3];
  int n = 0;
  for (int f = 0; f < 6; ++f) {
    if (faces & (1u << f)) names[n++] = FaceName(static_cast<Face>(f));
  }
  if (n == 1) return names[0];
  if (n == 2) return "the edge where " + names[0] + " and " + names[1] + " meet";
  return "the corner where " + names[0] + ", " + names[1] + " and " + names[2] + " meet";
}

// Classifies the line afresh through ExactLine instead of relying on the rounded candidates. The
// default wording fits only a line that does not run through the cube; one that does is mended and
// explained by AppendMend.
std::string OneHitReason(Vec3 F, Vec3 G) {
  switch (SpanInCube(ExactLine(F, G, 1)).kind) {
    case LineInCube::Touches: return "the line touches the cube at one point.";
    case LineInCube::InPlusPlane: return InPlusPlane(F, G);
    default: return "the line passes the cube, and rounding put one candidate on a face.";
  }
}

// The watched intersection has to run first: it fills the slopes and steps through the collector,
// and its result is what CheckChord then judges.
MethodTrace TraceMethod(Vec3 F, Vec3 G) {
  MethodTrace trace{};
  trace.focal = F;
  trace.grid = G;
  Collector collector(trace);
  trace.result = IntersectLineBoxWatched(F, G, collector);
  trace.check = CheckChord(F, G, trace.result);
  trace.finite = true;
  // One infinite or NaN coordinate is enough to clear the flag, and ExplainMethod then leaves the
  // slopes and steps unread.
  for (float v : {F.x, F.y, F.z, G.x, G.y, G.z}) trace.finite &= std::isfinite(v);
  return trace;
}

// Writes the slopes, one line per face, the verdict on the hits, and last the order of the hits
// along the ray.
std::string ExplainMethod(const MethodTrace& trace) {
  std::string out = "How the method found the hits";
  if (!trace.finite) {
    return out + "\nA coordinate of the focal or grid point is not a finite number: the method "
                 "tries no face and the line meets nothing.";
  }
  out += "\nSlopes: y/x ";
  AppendFloat(out, trace.slopes.yx);
  out += ", z/x ";
  AppendFloat(out, trace.slopes.zx);
  out += ", z/xy ";
  AppendFloat(out, trace.slopes.zxy);
  out += ", y/xz ";
  AppendFloat(out, trace.slopes.yxz);

  for (const MethodStep& step : trace.steps) {
    const FaceAxes axes = AxesOf(step.face);
    out += '\n';
    out += FaceName(step.face);
    out += " (";
    out += AxisName(axes.own);
    out += " = ";
    // The plus side is written without its sign here, "x = 100", unlike in PlaneOf.
    out += HalfSide(static_cast<int>(step.face) % 2 == 0 ? "-" : "");
    out += "): ";
    if (step.kind == MethodStep::Kind::Skipped) {
      if (step.why == FaceSkip::SlopeZero) {
        out += "skipped, its guard slope ";
        // The y faces are guarded by y/x, the x and z faces by z/x.
        out += axes.own == 1 ? "y/x" : "z/x";
        out += " is 0";
      } else {
        out += "not tried, the method has its two hits";
      }
      continue;
    }
    AppendNamed(out, axes.first, Coordinate(step.point, axes.first));
    // With known == 2 the second coordinate was never worked out, so it is left out here and its
    // absence is explained after the rejection.
    if (step.known == 3) {
      out += ", ";
      AppendNamed(out, axes.second, Coordinate(step.point, axes.second));
    }
    if (step.kind == MethodStep::Kind::Accepted) {
      out += ": on the face, hit ";
      AppendInt(out, step.hit + 1);
      continue;
    }
    // Rejected: the last coordinate worked out is the one outside -100 <= v < 100.
    const int failed = step.known == 2 ? axes.first : axes.second;
    const float v = Coordinate(step.point, failed);
    out += ": off the face, ";
    AppendNamed(out, failed, v);
    // The two bounds are not alike: -100 is on the face and 100 is not, so a candidate at exactly
    // 100 reads "is not below 100".
    out += v < -kCubeHalfSide ? " is below " + HalfSide("-") : " is not below " + HalfSide("");
    if (step.known == 2) {
      out += "; no ";
      out += AxisName(axes.second);
      out += ", the candidate is rejected on ";
      out += AxisName(axes.first);
    }
  }

  const BoxHits& method = trace.result.hits;
  // A mended result needs its own account, because the method's count of hits is then not the
  // final one.
  if (trace.check.mended) {
    AppendMend(out, trace);
  } else {
    switch (method.count) {
      case 0:
        out += trace.check.line == LineInCube::InPlusPlane
                   ? "\nThe method stops with no hit: " + InPlusPlane(trace.focal, trace.grid)
                   : std::string("\nThe method stops with no hit: the line misses the cube.");
        break;
      case 1:
        out += "\nThe method stops with 1 hit, so there is no chord: ";
        out += OneHitReason(trace.focal, trace.grid);
        break;
      default: out += "\nThe method stops with 2 hits: the chord runs from hit 1 to hit 2."; break;
    }
  }
  // From here on the checked hits are used, not the method's own, so the t values belong to the
  // ends of the chord as finally drawn.
  const BoxHits& hits = trace.check.hits.hits;

  const Vec3 F = trace.focal, G = trace.grid;
  if (hits.count == 0) return out;
  if (F.x == G.x && F.y == G.y && F.z == G.z) {
    return out + "\nThe focal and grid points coincide: the ray has no direction, and its hits "
                 "no order along it.";
  }
  out += "\nAlong the ray, t = (h - F)·(G - F) / |G - F|² in double:";
  double t[2] = {};
  for (int k = 0; k < hits.count; ++k) t[k] = AlongRay(hits.hits[k], F, G);
  // Hit order is face order, so it may run against the ray. With t = {0.7, 0.3}, hit 2 is written
  // first as the entry and hit 1 second as the exit. On a tie hit 1 stays first, which the "same
  // point" wording below counts on.
  const int firstAlong = hits.count == 2 && t[1] < t[0] ? 1 : 0;
  for (int n = 0; n < hits.count; ++n) {
    const int k = hits.count == 2 ? (n == 0 ? firstAlong : 1 - firstAlong) : 0;
    out += "\nhit ";
    AppendInt(out, k + 1);
    out += " at t ";
    AppendDouble(out, t[k]);
    if (hits.count == 1) {
      out += ", the only hit";
    } else if (t[0] == t[1]) {
      out += n == 0 ? ", the same point as hit 2" : ", the same point as hit 1";
    } else {
      out += n == 0 ? ", the entry" : ", the exit";
    }
  }
  return out;
}

}  // namespace quorvex

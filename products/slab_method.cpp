// The slab method for one line, and its text beside the face-by-face method's.
#include "products/slab_method.h"

#include <bit>
#include <cmath>
#include <limits>

#include "geometry/cube.h"
#include "products/hits_csv.h"
#include "render/number_text.h"
#include "render/ray_record.h"

namespace quorvex {

namespace {

// Works out where a line crosses the three pairs of cube planes and puts the result into words.
// TraceSlabs fills a SlabTrace: an exact test decides how the line meets the cube, while the t of
// each crossing and the chord are computed in double. ExplainSlabs turns that trace, with the
// face-by-face method's trace of the same points, into text, going from the single slabs to the
// ends, the verdict, edges and corners, and the comparison of the two methods. The Append helpers
// add to one string in that order. Axes travel as bits, 1 for x, 2 for y and 4 for z.
const char* const kAxisNames[3] = {"x", "y", "z"};

// "x", "x and y", "x, y and z".
std::string AxesText(unsigned axes) {
  std::string out;
  const int count = std::popcount(axes);
  for (int a = 0, seen = 0; a < 3; ++a) {
    if (!(axes & (1u << a))) continue;
    out += seen == 0 ? "" : (seen + 1 == count ? " and " : ", ");
    out += kAxisNames[a];
    ++seen;
  }
  return out;
}

// The faces, as FaceSet bits, through which the line enters (exit false) or leaves the
// slabs of these axes: Face 2a is the -100 face of axis a, 2a + 1 its +100 face.
FaceSet FacesOf(const SlabTrace& s, unsigned axes, bool exit) {
  unsigned faces = 0;
  for (int a = 0; a < 3; ++a) {
    if (!(axes & (1u << a))) continue;
    // The exit is on the side opposite the entry, so the flag is flipped for exits. A line moving
    // up y enters at y-, bit 2, and leaves at y+, bit 3.
    const bool minus = s.slabs[a].entersAtMinus != exit;
    faces |= 1u << (2 * a + (minus ? 0 : 1));
  }
  return FaceSet(faces);
}

void AppendPlane(std::string& out, int axis, float v) {
  out += kAxisNames[axis];
  out += " = ";
  AppendFloat(out, v);
}

// The line of one slab.
void AppendSlab(std::string& out, const Slab& slab, int axis) {
  out += '\n';
  out += kAxisNames[axis];
  out += ": ";
  // A parallel line has no t: tMinus and tPlus were never computed for it and must not be printed,
  // so this branch returns before them.
  if (!slab.moves) {
    out += "no t, the line runs parallel to the planes ";
    AppendPlane(out, axis, -kCubeHalfSide);
    out += " and ";
    AppendPlane(out, axis, kCubeHalfSide);
    out += ", at ";
    out += kAxisNames[axis];
    out += ' ';
    AppendFloat(out, slab.value);
    // The lower bound is included and the upper is not: -100 reads inside, 100 reads outside.
    // ExplainSlabs applies the same test when it sets parallelOutside, and the two must agree.
    out += slab.value >= -kCubeHalfSide && slab.value < kCubeHalfSide ? ", inside" : ", outside";
    return;
  }
  AppendPlane(out, axis, -kCubeHalfSide);
  out += " at t ";
  AppendDouble(out, slab.tMinus);
  out += slab.entersAtMinus ? ", the entry; " : ", the exit; ";
  AppendPlane(out, axis, kCubeHalfSide);
  out += " at t ";
  AppendDouble(out, slab.tPlus);
  out += slab.entersAtMinus ? ", the exit" : ", the entry";
}

// Where the half-open rule -100 <= v < 100 decides for a slab the line runs parallel to,
// or that slab holds no point of it.
void AppendParallel(std::string& out, const Slab& slab, int axis) {
  const std::string name = kAxisNames[axis];
  const std::string rule = "the half-open rule -100 <= " + name + " < 100";
  if (slab.value == -kCubeHalfSide) {
    out += "\n" + name + " is -100, which " + rule + " counts inside: the " + name +
           " slab holds the whole line, in the plane of the face " + name + "-.";
  } else if (slab.value == kCubeHalfSide) {
    out += "\n" + name + " is 100, which " + rule + " counts outside: the " + name +
           " slab holds no point of the line, although it runs in the plane of the face " + name +
           "+.";
  } else if (!(slab.value > -kCubeHalfSide && slab.value < kCubeHalfSide)) {
    out += "\nThe " + name + " slab holds no point of the line: " + name + " ";
    AppendFloat(out, slab.value);
    out += " lies outside -100 <= " + name + " < 100.";
  }
}

}  // namespace

SlabTrace TraceSlabs(Vec3 F, Vec3 G) {
  SlabTrace s{};
  s.focal = F;
  s.grid = G;
  s.finite = true;
  // One infinite or NaN coordinate is enough to clear the flag. The trace then returns with
  // Misses, zeroed slabs and ends, and a chord of 0, so readers must test finite before using
  // them.
  for (float v : {F.x, F.y, F.z, G.x, G.y, G.z}) s.finite &= std::isfinite(v);
  const CubeSpan span = SpanInCube(ExactLine(F, G, 1));
  s.line = s.finite ? span.kind : LineInCube::Misses;
  if (!s.finite) return s;

  const float f[3] = {F.x, F.y, F.z}, g[3] = {G.x, G.y, G.z};
  double length2 = 0;
  // Starting from the infinities lets the first axis that moves replace both ends. If the focal
  // and grid points coincide no axis moves and the infinities stay, which is why ExplainSlabs
  // returns on NoLine before it prints the ends.
  s.ends.tEnter = -std::numeric_limits<double>::infinity();
  s.ends.tExit = std::numeric_limits<double>::infinity();
  for (int a = 0; a < 3; ++a) {
    Slab& slab = s.slabs[a];
    // Widened before subtracting, so the difference neither overflows nor rounds as a float would.
    // The squares of all three differences add up to |G - F| squared for the chord.
    const double d = double(g[a]) - f[a];
    length2 += d * d;
    slab.value = f[a];
    slab.moves = d != 0;
    if (!slab.moves) continue;
    // From x = -200 to 200, d is 400: tMinus = 100 / 400 = 0.25 and tPlus = 300 / 400 = 0.75. In
    // the other direction d is -400 and the two values swap, so entry is then taken from tPlus.
    slab.tMinus = (-double(kCubeHalfSide) - f[a]) / d;
    slab.tPlus = (double(kCubeHalfSide) - f[a]) / d;
    slab.entersAtMinus = d > 0;
    const double entry = slab.entersAtMinus ? slab.tMinus : slab.tPlus;
    const double exit = slab.entersAtMinus ? slab.tPlus : slab.tMinus;
    // The line is inside every slab it crosses only after the last entry and before the first
    // exit, hence the maximum of entries and the minimum of exits.
    s.ends.tEnter = std::max(s.ends.tEnter, entry);
    s.ends.tExit = std::min(s.ends.tExit, exit);
  }
  // The ties are exact where the span worked them out; where a parallel slab ended it
  // first, the rounded t tell them (a tie of exact values rounds to one double).
  s.ends.enterAxes = span.enterAxes;
  s.ends.exitAxes = span.exitAxes;
  if (s.ends.enterAxes == 0) {
    for (int a = 0; a < 3; ++a) {
      const Slab& slab = s.slabs[a];
      if (!slab.moves) continue;
      // Exact comparison is right here: tEnter is a copy of one of these very values, so at least
      // one moving axis matches. For a line along x with y fixed at 150, only x moves and both
      // sets become 1.
      if ((slab.entersAtMinus ? slab.tMinus : slab.tPlus) == s.ends.tEnter)
        s.ends.enterAxes |= 1u << a;
      if ((slab.entersAtMinus ? slab.tPlus : slab.tMinus) == s.ends.tExit)
        s.ends.exitAxes |= 1u << a;
    }
  }
  if (s.line == LineInCube::RunsThrough)
    s.chord = (s.ends.tExit - s.ends.tEnter) * std::sqrt(length2);
  return s;
}

// The method trace must come from the same focal and grid points, because its hits are compared
// with these slabs at the end. Non-finite and coinciding points return early with a single
// sentence, so everything below can rely on at least one axis having a t.
std::string ExplainSlabs(const SlabTrace& s, const MethodTrace& method) {
  std::string out = "The slab method, axis by axis";
  if (!s.finite) {
    return out +
           "\nA coordinate of the focal or grid point is not a finite number: the line "
           "crosses no plane and meets nothing.";
  }
  if (s.line == LineInCube::NoLine) {
    return out +
           "\nThe focal and grid points coincide: the ray has no direction, and no slab "
           "gives a t.";
  }
  out +=
      "\nt along the ray, as for the method's hits: the point F + t (G - F); on each axis t = (v - "
      "F) / (G - F)";
  for (int a = 0; a < 3; ++a) AppendSlab(out, s.slabs[a], a);
  out += "\nLargest entry t ";
  AppendDouble(out, s.ends.tEnter);
  out += " (" + AxesText(s.ends.enterAxes) + "), smallest exit t ";
  AppendDouble(out, s.ends.tExit);
  out += " (" + AxesText(s.ends.exitAxes) + ")";
  if (s.line == LineInCube::RunsThrough) {
    out += "\nChord (";
    AppendDouble(out, s.ends.tExit);
    out += " - ";
    AppendDouble(out, s.ends.tEnter);
    out += ") |G - F| = ";
    AppendDouble(out, s.chord);
  } else {
    out += "\nNo chord";
  }

  // Chooses the wording for a miss. Where a parallel slab excludes the line, the entry can still
  // be below the exit, as 0.25 and 0.75 with y fixed at 150, and saying that the entry is above
  // the exit would be false.
  bool parallelOutside = false;
  for (int a = 0; a < 3; ++a) {
    const Slab& slab = s.slabs[a];
    if (slab.moves) continue;
    AppendParallel(out, slab, a);
    parallelOutside |= !(slab.value >= -kCubeHalfSide && slab.value < kCubeHalfSide);
  }
  switch (s.line) {
    case LineInCube::RunsThrough:
      out +=
          "\nThe largest entry is below the smallest exit: the line runs through the cube between "
          "them.";
      break;
    case LineInCube::Touches:
      out +=
          "\nThe largest entry equals the smallest exit: the line touches the cube at one point "
          "and has no chord.";
      break;
    case LineInCube::InPlusPlane:
      out +=
          "\nBetween the largest entry and the smallest exit the line runs along a +100 face, "
          "outside the "
          "half-open cube: no chord.";
      break;
    default:
      out +=
          parallelOutside
              ? "\nSo the line misses the cube, whatever t."
              : "\nThe largest entry is above the smallest exit: no t lies in every slab, and the "
                "line misses the cube.";
      break;
  }

  // Edges and corners: several slabs end at one t, which the slabs take once.
  const bool meets = s.line == LineInCube::RunsThrough || s.line == LineInCube::Touches;
  const FaceSet entry = FacesOf(s, s.ends.enterAxes, false),
                exit = FacesOf(s, s.ends.exitAxes, true);
  bool edge = false;
  // At a touch, entry and exit are the same point, so their faces are joined before counting.
  // Entering at x- and leaving at y+ gives bits 0 and 3: two faces, hence an edge, although each
  // end alone has one axis.
  if (meets && s.line == LineInCube::Touches) {
    edge = std::popcount(unsigned(entry | exit)) > 1;
    if (edge) {
      out += "\nThe line touches the cube at " + PlaceOf(FaceSet(entry | exit)) + ": " +
             AxesText(s.ends.enterAxes | s.ends.exitAxes) + " share that t.";
    }
  } else if (meets) {
    const char* const verb[2] = {"enters through ", "leaves through "};
    const unsigned axes[2] = {s.ends.enterAxes, s.ends.exitAxes};
    const char* const which[2] = {" share the largest entry", " share the smallest exit"};
    for (int end = 0; end < 2; ++end) {
      // An end with a single axis lies on one face and needs no remark. The two ends are judged
      // separately, as a line may enter through an edge and leave through a plain face.
      if (std::popcount(axes[end]) < 2) continue;
      edge = true;
      out += std::string("\nThe line ") + verb[end] + PlaceOf(end == 0 ? entry : exit) + ": " +
             AxesText(axes[end]) + which[end] + ", and the slab method takes that point once.";
    }
  }
  if (edge) {
    out +=
        "\nThe face-by-face method tries such a point on each face through it, under the half-open "
        "rule and its own rounding, so it may take it twice or not at all";
    out += method.check.mended
               ? ": here the exact check mends its hits (the method's steps tell how)."
               : ": here its hits stand as they are.";
  }

  const BoxHits& hits = method.check.hits.hits;
  if (s.line == LineInCube::RunsThrough) {
    // Without a chord length from the hits, this sentence is left out.
    if (const std::optional<float> chord = ChordLength(hits)) {
      out += "\nThe face-by-face method's chord, from its two hits in float, is ";
      AppendFloat(out, *chord);
      out += ": the same stretch, within the float rounding of its slopes.";
    }
  } else if (hits.count == 0) {
    out += "\nThe face-by-face method finds no hit either.";
  } else if (hits.count == 1) {
    out += "\nThe face-by-face method finds 1 hit and no chord either.";
  } else {
    // Compared exactly, in all three coordinates, to tell one point found on two faces from two
    // points that differ by a rounding.
    const bool same = hits.hits[0].x == hits.hits[1].x && hits.hits[0].y == hits.hits[1].y &&
                      hits.hits[0].z == hits.hits[1].z;
    out += same ? "\nThe face-by-face method finds the one point twice, on two faces."
                : "\nThe face-by-face method finds 2 hits a rounding apart.";
  }
  out +=
      "\nThe program uses the face-by-face method because it is the one the picture draws: each "
      "chord "
      "runs between two of its hits, each on the face it names, and the pin's rings and crosses "
      "mark the candidates it tried. The slabs find the same stretch from t alone, and a point "
      "only at "
      "its two ends.";
  return out;
}

// Traces both methods from the same two points, which is what ExplainSlabs requires of its
// arguments.
std::string ExplainSlabsOf(Vec3 F, Vec3 G) {
  return ExplainSlabs(TraceSlabs(F, G), TraceMethod(F, G));
}

}  // namespace quorvex

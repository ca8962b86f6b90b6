// The method's steps for one ray, from the intersection's own watcher calls.
#include "products/ray_explanation.h"

#include <cmath>

#include "products/hits_csv.h"
#include "render/number_text.h"

namespace quorvex {

namespace {

class Collector final : public IntersectionWatcher {
 public:
  explicit Collector(MethodTrace& trace) : trace_(trace) {}
  void Slopes(BoxSlopes slopes) override { trace_.slopes = slopes; }
  void Rejected(Face face, Vec3 candidate, int known) override {
    Step(face) = {MethodStep::Kind::Rejected, face, candidate, known, -1, {}};
  }
  void Accepted(Face face, Vec3 hit, int index) override {
    Step(face) = {MethodStep::Kind::Accepted, face, hit, 3, index, {}};
  }
  void Skipped(Face face, FaceSkip why) override {
    Step(face) = {MethodStep::Kind::Skipped, face, {}, 0, -1, why};
  }

 private:
  MethodStep& Step(Face face) { return trace_.steps[static_cast<int>(face)]; }
  MethodTrace& trace_;
};

// The face's own axis (0 for x) and its free axes in the order the method works them out.
struct FaceAxes {
  int own, first, second;
};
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
  const double dx = double(G.x) - F.x, dy = double(G.y) - F.y, dz = double(G.z) - F.z;
  const double hx = double(h.x) - F.x, hy = double(h.y) - F.y, hz = double(h.z) - F.z;
  return (hx * dx + hy * dy + hz * dz) / (dx * dx + dy * dy + dz * dz);
}

}  // namespace

MethodTrace TraceMethod(Vec3 F, Vec3 G) {
  MethodTrace trace{};
  trace.focal = F;
  trace.grid = G;
  Collector collector(trace);
  trace.result = IntersectLineBoxWatched(F, G, collector);
  trace.finite = true;
  for (float v : {F.x, F.y, F.z, G.x, G.y, G.z}) trace.finite &= std::isfinite(v);
  return trace;
}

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
    out += (static_cast<int>(step.face) % 2 == 0) ? "-100" : "100";
    out += "): ";
    if (step.kind == MethodStep::Kind::Skipped) {
      if (step.why == FaceSkip::SlopeZero) {
        out += "skipped, its guard slope ";
        out += axes.own == 1 ? "y/x" : "z/x";
        out += " is 0";
      } else {
        out += "not tried, the method has its two hits";
      }
      continue;
    }
    AppendNamed(out, axes.first, Coordinate(step.point, axes.first));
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
    out += v < -100.0f ? " is below -100" : " is not below 100";
    if (step.known == 2) {
      out += "; no ";
      out += AxisName(axes.second);
      out += ", the candidate is rejected on ";
      out += AxisName(axes.first);
    }
  }

  const BoxHits& hits = trace.result.hits;
  switch (hits.count) {
    case 0: out += "\nThe method stops with no hit: the line misses the cube."; break;
    case 1:
      out +=
          "\nThe method stops with 1 hit, so there is no chord: its half-open rule counts the "
          "planes x, y, z = +100 as outside, so a line that leaves through an edge or a corner, "
          "or lies in such a plane, is accepted once.";
      break;
    default: out += "\nThe method stops with 2 hits: the chord runs from hit 1 to hit 2."; break;
  }

  const Vec3 F = trace.focal, G = trace.grid;
  if (hits.count == 0) return out;
  if (F.x == G.x && F.y == G.y && F.z == G.z) {
    return out + "\nThe focal and grid points coincide: the ray has no direction, and its hits "
                 "no order along it.";
  }
  out += "\nAlong the ray, t = (h - F)·(G - F) / |G - F|² in double:";
  double t[2] = {};
  for (int k = 0; k < hits.count; ++k) t[k] = AlongRay(hits.hits[k], F, G);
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

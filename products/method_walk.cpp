// The method's steps from its explanation, and their marks on the picture.
#include "products/method_walk.h"

#include <algorithm>
#include <array>

#include "geometry/cube.h"
#include "products/picture_hints.h"
#include "render/primitives.h"
#include "render/ray_pass.h"

namespace quorvex {

namespace {

// The four corners of a face, in order round it.
std::array<Vec3, 4> FaceCorners(Face face) {
  const float h = kCubeHalfSide;
  // Relies on the order of Face: even values are the minus faces, and half the value is the axis.
  // YPlus is 3, so 3 % 2 = 1 picks +h and 3 / 2 = 1 picks y.
  const float own = static_cast<int>(face) % 2 == 0 ? -h : h;
  // Read in pairs these go round the square: (-h, -h), (h, -h), (h, h), (-h, h). Neighbours differ
  // in one coordinate, so joining them draws edges and no diagonals.
  const std::array<float, 4> a = {-h, h, h, -h}, b = {-h, -h, h, h};
  std::array<Vec3, 4> corners{};
  for (int k = 0; k < 4; ++k) {
    switch (static_cast<int>(face) / 2) {
      case 0:
        corners[k] = {own, a[k], b[k]};
        break;
      case 1:
        corners[k] = {a[k], own, b[k]};
        break;
      default:
        corners[k] = {a[k], b[k], own};
        break;
    }
  }
  return corners;
}

void OutlineFace(Canvas& canvas, const Camera& camera, Face face, TColor color) {
  const std::array<Vec3, 4> c = FaceCorners(face);
  // The remainder closes the outline: at k = 3 it joins the last corner to the first.
  for (int k = 0; k < 4; ++k)
    DrawLine3D(canvas, camera, c[k], c[(k + 1) % 4], camera.K * kPinMarkWidth, color);
}

// Draws nothing when the camera gives the point no pixel.
void Ring(Canvas& canvas, const Camera& camera, Vec3 p, TColor color) {
  if (const std::optional<Pixel> at = PixelOf(camera, p)) {
    canvas.SetPenColor(color);
    canvas.SetPenWidth(camera.K * kPinMarkWidth);
    canvas.Ring(at->x, at->y, camera.K * kPinRingRadius);
  }
}

}  // namespace

// Pairs the steps of trace with the lines of ExplainMethod by position alone, so both must keep
// the same face order with one line per face.
std::vector<WalkStep> WalkMethod(const MethodTrace& trace) {
  std::vector<std::string> lines;
  // Split by hand: an istringstream would bring iostreams into the web page's WebAssembly.
  const std::string text = ExplainMethod(trace);
  // A line break at the very end adds no empty line, while an empty line in the middle is kept.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  // The header, then (for a finite line) the slopes and one line per face.
  std::size_t next = 1;
  std::vector<WalkStep> steps;
  if (trace.finite) {
    ++next;
    for (const MethodStep& s : trace.steps) {
      // at() throws if the text has fewer lines than there are faces, instead of reading past the
      // end.
      steps.push_back({s, {lines.at(next)}, next});
      ++next;
    }
  }
  steps.push_back({std::nullopt, {lines.begin() + std::ptrdiff_t(next), lines.end()}, next});
  return steps;
}

void DrawWalkStep(Canvas& canvas, const Camera& camera, const MethodTrace& trace,
                  const WalkStep& step) {
  const TColor magenta = FromRgb(kPinColor);
  if (step.step) {
    const MethodStep& s = *step.step;
    const TColor color = s.kind == MethodStep::Kind::Accepted   ? magenta
                         : s.kind == MethodStep::Kind::Rejected ? FromRgb(kRejectedColor)
                                                                : FromRgb(kSkippedFaceColor);
    OutlineFace(canvas, camera, s.face, color);
    // The outline is already drawn by now; without all three coordinates there is no complete
    // point to mark.
    if (s.kind == MethodStep::Kind::Skipped || s.known != 3) return;
    if (s.kind == MethodStep::Kind::Accepted) {
      Ring(canvas, camera, s.point, color);
    } else if (const std::optional<Pixel> at = PixelOf(camera, s.point)) {
      canvas.SetPenColor(color);
      canvas.SetPenWidth(camera.K * kPinMarkWidth);
      canvas.Cross(at->x, at->y, camera.K * kRejectedCrossArm);
    }
    return;
  }
  const BoxHitsOnFaces& result = trace.check.hits;
  for (int k = 0; k < result.hits.count; ++k)
    OutlineFace(canvas, camera, result.faces.face[k], magenta);
  // The chord comes after the outlines and before the rings, so the rings lie on top of its ends.
  if (result.hits.count == 2) {
    DrawLine3D(canvas, camera, result.hits.hits[0], result.hits.hits[1], camera.K * kChordWidth,
               magenta);
  }
  for (int k = 0; k < result.hits.count; ++k) Ring(canvas, camera, result.hits.hits[k], magenta);
}

}  // namespace quorvex

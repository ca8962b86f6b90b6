// The face names and the axis triad.
#include "render/labels.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "geometry/cube.h"
#include "geometry/rotation.h"
#include "render/primitives.h"

namespace quorvex {

const std::array<FaceLabel, 6> kFaceLabels = {{
    {"x\u2212", {-1, 0, 0}},
    {"x+", {1, 0, 0}},
    {"y\u2212", {0, -1, 0}},
    {"y+", {0, 1, 0}},
    {"z\u2212", {0, 0, -1}},
    {"z+", {0, 0, 1}},
}};

namespace {

constexpr std::int64_t kMaxPixel = std::numeric_limits<int>::max();

Vec3 Turned(const Camera& camera, Vec3 p) { return RotateZYX(p, camera.z, camera.y, camera.x); }

Vec3 Scaled(Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }

// Whether a point the camera turned lies in front of the eye: the divisor of the
// projection, 1 + 0.0025 * (scaled depth), formed as ProjectLanes forms it, is positive.
bool InFront(const Camera& camera, Vec3 turned) {
  const double depth = RoundToFloat(double(camera.V) * double(turned.y));
  return 1.0 + kScalePerPixel * depth > 0.0;
}

void DrawFaceNames(Canvas& canvas, const Camera& camera, const Palette& colors) {
  const int K = camera.K;
  for (const bool towards : {false, true}) {
    for (const FaceLabel& face : kFaceLabels) {
      if (FaceTurnedToViewer(camera, face.normal) != towards) continue;
      const Vec3 centre = Scaled(face.normal, kCubeHalfSide);
      if (!InFront(camera, Turned(camera, centre))) continue;
      const std::optional<Pixel> at = PixelOf(camera, centre);
      if (!at || std::int64_t(at->y) + K * kLabelRaise > kMaxPixel) continue;
      HaloText(canvas, at->x, at->y + K * kLabelRaise, K * kLabelSize, face.name,
               towards ? colors.label : colors.hiddenLabel, colors.background, K, kHaloWidth);
    }
  }
}

void DrawTriad(Canvas& canvas, const Camera& camera, const Palette& colors) {
  struct Axis {
    const char* letter;
    Vec3 unit;
    TColor color;
    Vec3 turned;
  };
  Axis axes[] = {{"x", {1, 0, 0}, colors.axisX, {}},
                 {"y", {0, 1, 0}, colors.axisY, {}},
                 {"z", {0, 0, 1}, colors.axisZ, {}}};
  for (Axis& a : axes) a.turned = Turned(camera, a.unit);
  // The farthest first (depth is the turned y), so the nearest axis lies on top.
  std::stable_sort(std::begin(axes), std::end(axes),
                   [](const Axis& a, const Axis& b) { return a.turned.y > b.turned.y; });
  const double k = camera.K;
  const double ox = kTriadInset, oy = double(camera.H) - kTriadInset;
  // A point of the triad along a turned axis, in device pixels by the camera's rule:
  // trunc(K (logical)), the logical point and the product in double.
  // Nothing where a coordinate has no pixel, as for any point (HasPixel): only a
  // picture taller than any front end draws could give one.
  const auto at = [&](const Vec3& turned, double length) -> std::optional<Pixel> {
    const double x = k * (ox + length * double(turned.x));
    const double y = k * (oy + length * double(turned.z));
    if (LaneBits(HasPixel(Double2{x, y})) != 3) return std::nullopt;
    return Pixel{int(x), int(y)};
  };
  const std::optional<Pixel> origin = at({0, 0, 0}, 0);
  for (const Axis& a : axes) {
    DrawSegment(canvas, origin, at(a.turned, kTriadLength), camera.K * kTriadWidth, a.color);
    const std::optional<Pixel> letter = at(a.turned, kTriadLength + 0.5 * kLabelSize);
    // The raise is added in 64 bits: the letter may sit at the bottom of the int range.
    if (!letter || std::int64_t(letter->y) + camera.K * kLabelRaise > kMaxPixel) continue;
    HaloText(canvas, letter->x, letter->y + camera.K * kLabelRaise, camera.K * kLabelSize, a.letter,
             a.color, colors.background, camera.K, kHaloWidth);
  }
}

}  // namespace

void HaloText(Canvas& canvas, int x, int y, int size, std::string_view text, TColor ink, TColor halo, int step,
              int rings) {
  // Eight copies a ring make the halo: a label's strokes are wider than a step at every
  // scale, so the moved copies leave no gap between them. In 64 bits, then clamped: a label may sit at
  // the edge of the int range, where the canvas clips it anyway.
  const auto moved = [](int v, int by) {
    return int(std::clamp<std::int64_t>(std::int64_t(v) + by, std::numeric_limits<int>::min(), kMaxPixel));
  };
  canvas.SetPenColor(halo);
  for (int k = 1; k <= rings; ++k) {
    const int r = k * step;
    for (const int dy : {-r, 0, r}) {
      for (const int dx : {-r, 0, r}) {
        if (dx != 0 || dy != 0) canvas.Text(moved(x, dx), moved(y, dy), size, text);
      }
    }
  }
  canvas.SetPenColor(ink);
  canvas.Text(x, y, size, text);
}

bool FaceTurnedToViewer(const Camera& camera, Vec3 normal) {
  // The eye sits at depth -400 / V on the turned y axis (400 = 1 / kScalePerPixel) and the
  // face plane is n' . p = 100 (the cube's half side) for the turned normal n': the eye is
  // outside when n'_y (-400 / V) > 100, that is -(400 / 100) n'_y > V, formed without a
  // division by V. 400 / 100 is 4 exactly.
  constexpr double kEyeDepth = 400.0;
  static_assert(kEyeDepth * kScalePerPixel == 1.0);
  const Vec3 n = Turned(camera, normal);
  return -(kEyeDepth / kCubeHalfSide) * double(n.y) > double(camera.V);
}

void DrawLabels(Canvas& canvas, const Camera& camera, const Palette& colors) {
  DrawFaceNames(canvas, camera, colors);
  DrawTriad(canvas, camera, colors);
}

}  // namespace quorvex

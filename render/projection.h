// The camera: a scene point to offsets from the image centre, and offsets to pixels.
#pragma once

#include <limits>
#include <optional>

#include "geometry/double2.h"
#include "geometry/vec3.h"

namespace quorvex {

// The viewer's eye sits at a scaled depth of -1 / kScalePerPixel = -400, and V is
// min(W, H) * kScalePerPixel.
inline constexpr double kScalePerPixel = 0.0025;

// Offsets from the image centre in pixels: dx grows to the right, dy downwards.
struct ScreenOffset {
  float dx, dy;
};

// The camera of one image: its angles as unrounded double pairs and its scale. The
// pairs do not change within a redraw, so they are formed once; the results are the
// same as forming them afresh for every point.
struct Camera {
  CosSin z, y, x;
  int W, H;
  float V;  // min(W, H) * 0.0025
};

Camera MakeCamera(float CamX, float CamY, float CamZ, int W, int H);

// Turns p by the camera angles (Z first, X last), scales it by V and divides by
// D = 1 + 0.0025 * (scaled depth): the viewer's eye sits at a scaled depth of -400.
// Points behind the eye come out mirrored through the centre. At the eye itself
// (D == 0) there is no offset: both come back NaN.
ScreenOffset ProjectPoint(Vec3 p, const Camera& camera);
ScreenOffset ProjectPoint(Vec3 p, float CamX, float CamY, float CamZ, int W, int H);

// ProjectPoint of two points side by side, a in lane 0 and b in lane 1: each lane comes
// out exactly as ProjectPoint alone gives it, a float held in double. The ray pass
// projects its points in pairs, and one pair costs little more than one point.
struct OffsetLanes {
  Double2 dx, dy;
};
inline OffsetLanes ProjectLanes(Vec3 a, Vec3 b, const Camera& camera) {
  Double2 x{a.x, b.x}, y{a.y, b.y}, z{a.z, b.z};
  RotateZYXInPlace(x, y, z, camera.z, camera.y, camera.x);
  const double V = camera.V;
  const Double2 qx = RoundToFloat(V * x);
  const Double2 qy = RoundToFloat(V * y);
  const Double2 qz = RoundToFloat(V * z);
  const Double2 D = 1.0 + kScalePerPixel * qy;
  const Mask2 atEye = D == 0.0;
  if (!AnyLane(atEye)) [[likely]] return {RoundToFloat(qx / D), RoundToFloat(qz / D)};
  // A lane at the eye divides by 1 instead of 0, and its offsets are then replaced.
  const Double2 divisor = Select(atEye, Splat(1.0), D);
  const Double2 nan = Splat(std::numeric_limits<double>::quiet_NaN());
  return {Select(atEye, nan, RoundToFloat(qx / divisor)),
          Select(atEye, nan, RoundToFloat(qz / divisor))};
}

// The same, as two offsets.
struct OffsetPair {
  ScreenOffset a, b;
};
inline OffsetPair ProjectPair(Vec3 a, Vec3 b, const Camera& camera) {
  const OffsetLanes o = ProjectLanes(a, b, camera);
  return {{float(o.dx[0]), float(o.dy[0])}, {float(o.dx[1]), float(o.dy[1])}};
}

// trunc(v) when v is finite and its truncation toward zero fits in 32 bits; nothing
// otherwise. Such values only come from points at or beside the viewer's eye.
std::optional<int> TruncToPixel(double v);

// TruncToPixel's test alone. The bounds are strict: every value between them truncates
// into [INT_MIN, INT_MAX]; NaN fails both.
inline constexpr double kBelowPixels = -2147483649.0;
inline constexpr double kAbovePixels = 2147483648.0;
inline bool TruncatesToPixel(double v) { return v > kBelowPixels && v < kAbovePixels; }

struct Pixel {
  int x, y;
};

// The pixel of an offset: trunc(W div 2 + dx), trunc(H div 2 + dy), each sum in double.
inline std::optional<Pixel> PixelOf(ScreenOffset o, int W, int H) {
  const double x = double(W / 2) + o.dx;
  const double y = double(H / 2) + o.dy;
  if (!(TruncatesToPixel(x) && TruncatesToPixel(y))) return std::nullopt;
  return Pixel{static_cast<int>(x), static_cast<int>(y)};
}

// PixelOf of both lanes at once.
struct PixelPair {
  std::optional<Pixel> a, b;
};
inline PixelPair PixelsOf(const OffsetLanes& o, int W, int H) {
  const Double2 x = double(W / 2) + o.dx;
  const Double2 y = double(H / 2) + o.dy;
  const Mask2 fits = (x > kBelowPixels) & (x < kAbovePixels) & (y > kBelowPixels) &
                     (y < kAbovePixels);
  const int lanes = LaneBits(fits);
  const Int2 px = TruncateLanes(x), py = TruncateLanes(y);
  PixelPair p;
  if (lanes & 1) p.a = Pixel{px[0], py[0]};
  if (lanes & 2) p.b = Pixel{px[1], py[1]};
  return p;
}

}  // namespace quorvex

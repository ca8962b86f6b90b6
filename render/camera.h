// The camera: where a scene point lands on the image. A point is turned by the camera
// angles, scaled, divided by its depth and truncated to a pixel; the marker box and the
// rule for points at the viewer's eye live here too.
//
// There is one projection and it works on two points at once, one in each lane of a
// Double2: the ray pass projects its points in pairs, and a pair costs little more than
// one point. A single point is lane 0 of a pair; each lane is bit for bit the scalar
// arithmetic, whatever the other lane holds.
#pragma once

#include <limits>
#include <optional>

#include "geometry/double2.h"
#include "geometry/rotation.h"
#include "geometry/vec3.h"

namespace quorvex {

// The viewer's eye sits at a scaled depth of -1 / kScalePerPixel = -400, and the scale V
// is min(W, H) * kScalePerPixel.
inline constexpr double kScalePerPixel = 0.0025;

// The camera of one image: its angles as unrounded double pairs and its scale. The
// pairs do not change within a redraw, so they are formed once; the results are the
// same as forming them afresh for every point.
//
// W x H is the logical picture, which alone sets V and so the perspective; K is the
// device scale: the bitmap is K W x K H and a pixel coordinate is K times the logical
// one before its truncation (PixelsOf). K = 1 is the logical picture itself.
struct Camera {
  CosSin z, y, x;
  int W, H;
  float V;  // min(W, H) * 0.0025
  int K;    // the device scale, 1 or more
};

Camera MakeCamera(float CamX, float CamY, float CamZ, int W, int H, int K = 1);

// Offsets from the image centre in pixels: dx grows to the right, dy downwards.
struct ScreenOffset {
  float dx, dy;
};

// The offsets of two points, a in lane 0 and b in lane 1, each a float held in double.
struct OffsetLanes {
  Double2 dx, dy;
};

// Turns the points by the camera angles (Z first, X last), scales them by V and divides
// by D = 1 + 0.0025 * (scaled depth). Points behind the eye come out mirrored through the
// centre. At the eye itself (D == 0) there is no offset: a lane there comes back NaN.
// The pair path runs for every ray: always inlined, it costs the ray pass no call and no
// result in memory.
[[gnu::always_inline]] inline OffsetLanes ProjectLanes(Vec3 a, Vec3 b, const Camera& camera) {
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

// One point: lane 0 of a pair.
ScreenOffset ProjectPoint(Vec3 p, const Camera& camera);
ScreenOffset ProjectPoint(Vec3 p, float CamX, float CamY, float CamZ, int W, int H);

// The rule at the eye. A coordinate has a pixel when it is finite and its truncation
// toward zero fits in 32 bits: strictly between these bounds, which NaN fails both. The
// others come only from points at or beside the viewer's eye, and what they would have
// drawn is skipped whole.
inline constexpr double kBelowPixels = -2147483649.0;
inline constexpr double kAbovePixels = 2147483648.0;

// Set in the lanes of v that have a pixel.
inline Mask2 HasPixel(Double2 v) { return (v > kBelowPixels) & (v < kAbovePixels); }

struct Pixel {
  int x, y;
};

struct PixelPair {
  std::optional<Pixel> a, b;
};

// The device pixels of two offsets: trunc(K (W div 2 + dx)), trunc(K (H div 2 + dy)),
// each sum and product in double (with K = 1 the product changes nothing); nothing for a
// lane with no pixel.
[[gnu::always_inline]] inline PixelPair PixelsOf(const OffsetLanes& o, int W, int H, int K = 1) {
  const double k = K;
  const Double2 x = k * (double(W / 2) + o.dx);
  const Double2 y = k * (double(H / 2) + o.dy);
  const int lanes = LaneBits(HasPixel(x) & HasPixel(y));
  const Int2 px = TruncateLanes(x), py = TruncateLanes(y);
  PixelPair p;
  if (lanes & 1) p.a = Pixel{px[0], py[0]};
  if (lanes & 2) p.b = Pixel{px[1], py[1]};
  return p;
}

// Where two scene points land, and where one does.
[[gnu::always_inline]] inline PixelPair PixelsOf(const Camera& camera, Vec3 a, Vec3 b) {
  return PixelsOf(ProjectLanes(a, b, camera), camera.W, camera.H, camera.K);
}
inline std::optional<Pixel> PixelOf(const Camera& camera, Vec3 p) {
  return PixelsOf(camera, p, p).a;
}

// The pixel of one offset.
std::optional<Pixel> PixelOf(ScreenOffset o, int W, int H);

// The box of the focal marker, a disc of about 2 * size logical pixels across whatever the
// depth: K (W div 2 + dx) - K size, K (H div 2 + dy) - K size, K (W div 2 + dx) + K size,
// K (H div 2 + dy) + K size, each a truncation of its own sum, formed in double. Nothing
// when a corner has no pixel.
struct MarkerBox {
  int x1, y1, x2, y2;
};
std::optional<MarkerBox> MarkerBoxOf(const Camera& camera, Vec3 p, int size);

}  // namespace quorvex

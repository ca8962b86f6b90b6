// libFuzzer harness of the camera: ProjectPoint, the pixel conversion and the two
// primitives on any points, camera angles and image sizes. A value that has no 32-bit
// pixel must skip its primitive whole and is never converted (the fuzz build's
// float-cast-overflow check proves the latter); every other value gives exactly its
// truncation; a zero-sized image puts every point at the centre; and offsets agree with
// the perspective formula computed independently in double.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "geometry/degrees.h"
#include "geometry/vec3.h"
#include "render/camera.h"
#include "render/canvas.h"
#include "render/fuzz_reader_test.h"
#include "render/primitives.h"
#include "render/recording_canvas_test.h"

namespace {

using namespace quorvex;

Vec3 g_p, g_q;
float g_cam[3];
int g_w, g_h;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr,
               "%s\np = {%a, %a, %a}\nq = {%a, %a, %a}\ncamera X, Y, Z = %a, %a, %a\nW x H = %d x %d\n",
               what, g_p.x, g_p.y, g_p.z, g_q.x, g_q.y, g_q.z, g_cam[0], g_cam[1], g_cam[2], g_w,
               g_h);
  std::abort();
}

// The truncation of v when it is finite and fits in 32 bits, decided without converting.
std::optional<int> ExpectedPixel(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  const double t = std::trunc(v);
  if (t < -2147483648.0 || t > 2147483647.0) return std::nullopt;
  return int(t);
}

float Coordinate(FuzzReader& in, bool grid) {
  if (grid) return float(in.Take<std::int16_t>()) / 8.0f;  // +-4096 in eighths
  return in.Take<float>();
}

float Angle(FuzzReader& in, bool degrees) {
  if (degrees) return DegToRad(int(in.Take<std::uint16_t>() % 361) - 180);
  return in.Take<float>();
}

int Side(FuzzReader& in, bool window) {
  if (window) return int(in.Take<std::uint16_t>() % 16385);
  return in.Take<std::int32_t>();
}

struct D3 {
  double x, y, z;
};

// The camera's turn, Z then Y then X, in double without intermediate rounding.
D3 Turn(Vec3 p, float camX, float camY, float camZ) {
  const auto step = [](double& u, double& v, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double nu = c * u - s * v, nv = c * v + s * u;
    u = nu;
    v = nv;
  };
  D3 r{p.x, p.y, p.z};
  step(r.x, r.y, camZ);
  step(r.x, r.z, camY);
  step(r.y, r.z, camX);
  return r;
}

void CheckPixel(ScreenOffset o, int W, int H) {
  const std::optional<Pixel> got = PixelOf(o, W, H);
  const std::optional<int> x = ExpectedPixel(double(W / 2) + o.dx);
  const std::optional<int> y = ExpectedPixel(double(H / 2) + o.dy);
  if (got.has_value() != (x && y)) Fail("PixelOf: a pixel where none fits, or none where one does");
  if (got && (got->x != *x || got->y != *y)) Fail("PixelOf: not the truncation of the sum");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzReader in(data, size);
  const std::uint8_t mode = in.Take<std::uint8_t>();
  const bool gridPoints = mode & 1, sliderAngles = mode & 2, windowSizes = mode & 4;
  g_p = {Coordinate(in, gridPoints), Coordinate(in, gridPoints), Coordinate(in, gridPoints)};
  g_q = {Coordinate(in, gridPoints), Coordinate(in, gridPoints), Coordinate(in, gridPoints)};
  for (float& a : g_cam) a = Angle(in, sliderAngles);
  g_w = Side(in, windowSizes);
  g_h = Side(in, windowSizes);
  const int markerSize = in.Take<std::int8_t>();
  const int penWidth = in.Take<std::int8_t>();

  const Camera camera = MakeCamera(g_cam[0], g_cam[1], g_cam[2], g_w, g_h);
  const ScreenOffset op = ProjectPoint(g_p, camera);
  const ScreenOffset oq = ProjectPoint(g_q, camera);
  CheckPixel(op, g_w, g_h);
  CheckPixel(oq, g_w, g_h);

  // A zero-sized image: every point whose turn stays finite is at the centre.
  const D3 turned = Turn(g_p, g_cam[0], g_cam[1], g_cam[2]);
  const bool turnFinite = std::fabs(turned.x) < 1e38 && std::fabs(turned.y) < 1e38 &&
                          std::fabs(turned.z) < 1e38;
  const int side = g_w < g_h ? g_w : g_h;
  if (side == 0 && turnFinite && (op.dx != 0 || op.dy != 0))
    Fail("zero-sized image: a point off the centre");

  // The perspective formula where the divisor is well away from the eye, within the
  // float roundings of the turn (a few units in the last place of the largest coordinate).
  const double V = side * 0.0025;
  const double D = 1 + 0.0025 * V * turned.y;
  const double reach = std::fabs(V) * (std::fabs(g_p.x) + std::fabs(g_p.y) + std::fabs(g_p.z));
  const double eps = 1e-6 * reach;
  if (turnFinite && reach < 1e30 && std::fabs(D) >= 0.5 && 0.0025 * eps < 0.1) {
    const double dx = V * turned.x / D, dy = V * turned.z / D;
    const double spread = 2 * (eps + (std::fabs(dx) + std::fabs(dy)) * 0.0025 * eps) / std::fabs(D);
    if (std::fabs(op.dx - dx) > spread + 1e-6 * std::fabs(dx) + 1e-3 ||
        std::fabs(op.dy - dy) > spread + 1e-6 * std::fabs(dy) + 1e-3)
      Fail("offset differs from the perspective formula");
  }

  // DrawLine3D: all of its calls or none.
  {
    RecordingCanvas canvas;
    DrawLine3D(canvas, camera, g_p, g_q, penWidth, clLime);
    const std::optional<int> ax = ExpectedPixel(double(g_w / 2) + op.dx);
    const std::optional<int> ay = ExpectedPixel(double(g_h / 2) + op.dy);
    const std::optional<int> bx = ExpectedPixel(double(g_w / 2) + oq.dx);
    const std::optional<int> by = ExpectedPixel(double(g_h / 2) + oq.dy);
    std::vector<std::string> expected;
    if (ax && ay && bx && by)
      expected = {"PenColor " + std::to_string(int(clLime)), "PenWidth " + std::to_string(penWidth),
                  "MoveTo " + std::to_string(*ax) + " " + std::to_string(*ay),
                  "LineTo " + std::to_string(*bx) + " " + std::to_string(*by)};
    if (canvas.calls != expected) Fail("DrawLine3D: calls differ from the pixels of its ends");
  }

  // DrawPoint3D: four truncations of their own, all of them or no call.
  {
    RecordingCanvas canvas;
    DrawPoint3D(canvas, camera, g_p, markerSize, clAqua);
    const double cx = double(g_w / 2) + op.dx, cy = double(g_h / 2) + op.dy;
    const std::optional<int> x1 = ExpectedPixel(cx - markerSize), y1 = ExpectedPixel(cy - markerSize);
    const std::optional<int> x2 = ExpectedPixel(cx + markerSize), y2 = ExpectedPixel(cy + markerSize);
    std::vector<std::string> expected;
    if (x1 && y1 && x2 && y2)
      expected = {"PenColor " + std::to_string(int(clAqua)), "PenWidth 1",
                  "BrushColor " + std::to_string(int(clAqua)),
                  "Ellipse " + std::to_string(*x1) + " " + std::to_string(*y1) + " " +
                      std::to_string(*x2) + " " + std::to_string(*y2)};
    if (canvas.calls != expected) Fail("DrawPoint3D: calls differ from the four corner pixels");
  }
  return 0;
}

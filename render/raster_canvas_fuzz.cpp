// libFuzzer harness of RasterCanvas: any sequence of pens, widths, boxes, lines, ellipses
// and resizes, with coordinates anywhere in the 32-bit range, on bitmaps up to 64 x 64
// (0 x 0 included). ASan proves that no write leaves the bitmap, the vector annotations of
// the fuzz build included, so a shrunk bitmap's spare capacity counts as outside. Every
// pixel must equal the drawing rules evaluated pixel by pixel in 128-bit arithmetic. A
// call that walked its unclipped length instead of the bitmap runs into the fuzzer's
// -timeout (scripts/fuzz.sh sets it), since each input holds up to 48 of them.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "render/fuzz_reader.h"
#include "render/raster_canvas.h"

namespace {

using quorvex::FuzzReader;
using quorvex::RasterCanvas;
using quorvex::TColor;
using std::int64_t;
using std::uint32_t;

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

constexpr int kMaxSide = 64;
constexpr int kMaxCalls = 48;

// QUORVEX_FUZZ_TRACE=1 prints the calls of an input as code, to turn a finding into a test.
const bool kTrace = std::getenv("QUORVEX_FUZZ_TRACE") != nullptr;
#define TRACE(...) (kTrace ? void(std::fprintf(stderr, __VA_ARGS__)) : void())

// Mostly near the bitmap, often at the very ends of the 32-bit range.
int Coordinate(FuzzReader& in) {
  const std::uint8_t tag = in.Take<std::uint8_t>();
  switch (tag % 5) {
    case 0: return in.Take<std::int32_t>();
    case 1: return INT_MAX - in.Take<std::uint8_t>();
    case 2: return INT_MIN + in.Take<std::uint8_t>();
    default: return int(in.Take<std::int8_t>()) + 32;
  }
}

int PenWidth(FuzzReader& in) {
  const std::uint8_t tag = in.Take<std::uint8_t>();
  if (tag % 8 == 0) return in.Take<std::int32_t>();
  return int(tag % 8) - 2;  // -1 .. 5
}

uint32_t Rgb32(TColor c) {
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// The drawing rules of raster_canvas.h, pixel by pixel over the whole bitmap.
struct Reference {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t pen = 0, brush = 0;
  int penWidth = 1;
  int x = 0, y = 0;

  void Plot(int64_t px, int64_t py, uint32_t color) {
    if (px >= 0 && px < width && py >= 0 && py < height) pixels[std::size_t(py * width + px)] = color;
  }

  void LineTo(int x1, int y1) {
    const int64_t x0 = x, y0 = y;
    x = x1;
    y = y1;
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    if (major == 0) return;
    const int64_t majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t a0 = xMajor ? x0 : y0, m0 = xMajor ? y0 : x0;
    const int64_t w = std::max(penWidth, 1);
    for (int64_t a = 0; a < (xMajor ? width : height); ++a) {
      const int64_t k = (a - a0) * majorSign;
      if (k < 0 || k >= major) continue;
      const int64_t m = m0 + minorSign * int64_t((Int128(2) * k * minor + major) / (Int128(2) * major));
      for (int64_t j = m - (w - 1) / 2; j <= m + w / 2; ++j) {
        if (j >= (xMajor ? height : width)) break;
        if (j < 0) {
          j = -1;  // jump to the first pixel inside
          continue;
        }
        if (xMajor) Plot(a, j, pen);
        else Plot(j, a, pen);
      }
    }
  }

  static bool Inside(int64_t l, int64_t t, int64_t r, int64_t b, int64_t px, int64_t py) {
    if (px < l || px >= r || py < t || py >= b) return false;
    const UInt128 w = UInt128(r - l), h = UInt128(b - t);
    const UInt128 u = UInt128(std::llabs(2 * px + 1 - l - r));
    const UInt128 v = UInt128(std::llabs(2 * py + 1 - t - b));
    return u * u * h * h <= w * w * (h * h - v * v);
  }

  void Ellipse(int x1, int y1, int x2, int y2) {
    const int64_t l = std::min(x1, x2), r = std::max(x1, x2);
    const int64_t t = std::min(y1, y2), b = std::max(y1, y2);
    for (int64_t py = 0; py < height; ++py)
      for (int64_t px = 0; px < width; ++px) {
        if (!Inside(l, t, r, b, px, py)) continue;
        const bool edge = !Inside(l, t, r, b, px - 1, py) || !Inside(l, t, r, b, px + 1, py) ||
                          !Inside(l, t, r, b, px, py - 1) || !Inside(l, t, r, b, px, py + 1);
        Plot(px, py, edge ? pen : brush);
      }
  }

  void Rectangle(int x1, int y1, int x2, int y2) {
    const int64_t l = std::min(x1, x2), r = std::max(x1, x2);
    const int64_t t = std::min(y1, y2), b = std::max(y1, y2);
    for (int64_t py = std::max<int64_t>(t, 0); py < std::min<int64_t>(b, height); ++py)
      for (int64_t px = std::max<int64_t>(l, 0); px < std::min<int64_t>(r, width); ++px) {
        const bool ring = px == l || px == r - 1 || py == t || py == b - 1;
        Plot(px, py, ring ? pen : brush);
      }
  }
};

[[noreturn]] void Fail(const char* what, const RasterCanvas& canvas, const Reference& ref) {
  std::fprintf(stderr, "%s (%d x %d bitmap)\n", what, ref.width, ref.height);
  for (int py = 0; py < ref.height; ++py)
    for (int px = 0; px < ref.width; ++px)
      if (canvas.Pixel(px, py) != ref.pixels[std::size_t(py) * ref.width + px])
        std::fprintf(stderr, "pixel (%d, %d): drawn %08X, rules give %08X\n", px, py,
                     canvas.Pixel(px, py), ref.pixels[std::size_t(py) * ref.width + px]);
  std::abort();
}

void Compare(const RasterCanvas& canvas, const Reference& ref) {
  if (canvas.Width() != ref.width || canvas.Height() != ref.height)
    Fail("bitmap size differs from the size set", canvas, ref);
  for (int py = 0; py < ref.height; ++py)
    for (int px = 0; px < ref.width; ++px)
      if (canvas.Pixel(px, py) != ref.pixels[std::size_t(py) * ref.width + px])
        Fail("pixels differ from the drawing rules", canvas, ref);
}

void Resize(RasterCanvas& canvas, Reference& ref, int w, int h) {
  TRACE("canvas.SetSize(%d, %d);\n", w, h);
  canvas.SetSize(w, h);
  ref.width = std::max(w, 0);
  ref.height = std::max(h, 0);
  if (canvas.Width() != ref.width || canvas.Height() != ref.height)
    Fail("bitmap size differs from the size set", canvas, ref);
  // A resized bitmap's content is undefined: the rules start from whatever it holds.
  ref.pixels.assign(canvas.Pixels(), canvas.Pixels() + std::size_t(ref.width) * ref.height);
}

// Negative sides too: they count as 0.
int Side(FuzzReader& in) { return int(in.Take<std::uint8_t>() % (kMaxSide + 9)) - 8; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzReader in(data, size);
  RasterCanvas canvas;
  Reference ref;
  Resize(canvas, ref, Side(in), Side(in));
  const TColor pen = in.Take<std::uint32_t>() & 0xFFFFFFu, brush = in.Take<std::uint32_t>() & 0xFFFFFFu;
  TRACE("canvas.SetPenColor(0x%06X);\ncanvas.SetBrushColor(0x%06X);\n", pen, brush);
  canvas.SetPenColor(pen);
  canvas.SetBrushColor(brush);
  ref.pen = Rgb32(pen);
  ref.brush = Rgb32(brush);
  TRACE("canvas.SetPenWidth(1);\ncanvas.MoveTo(0, 0);\n");
  canvas.SetPenWidth(1);
  canvas.MoveTo(0, 0);

  for (int call = 0; call < kMaxCalls && !in.Empty(); ++call) {
    const std::uint8_t op = in.Take<std::uint8_t>() % 8;
    switch (op) {
      case 0: {
        const TColor c = in.Take<std::uint32_t>() & 0xFFFFFFu;
        TRACE("canvas.SetPenColor(0x%06X);\n", c);
        canvas.SetPenColor(c);
        ref.pen = Rgb32(c);
        break;
      }
      case 1: {
        const TColor c = in.Take<std::uint32_t>() & 0xFFFFFFu;
        TRACE("canvas.SetBrushColor(0x%06X);\n", c);
        canvas.SetBrushColor(c);
        ref.brush = Rgb32(c);
        break;
      }
      case 2: {
        ref.penWidth = PenWidth(in);
        TRACE("canvas.SetPenWidth(%d);\n", ref.penWidth);
        canvas.SetPenWidth(ref.penWidth);
        break;
      }
      case 3: {
        const int x = Coordinate(in), y = Coordinate(in);
        TRACE("canvas.MoveTo(%d, %d);\n", x, y);
        canvas.MoveTo(x, y);
        ref.x = x;
        ref.y = y;
        break;
      }
      case 4:
      case 5: {
        const int x = Coordinate(in), y = Coordinate(in);
        TRACE("canvas.LineTo(%d, %d);\n", x, y);
        canvas.LineTo(x, y);
        ref.LineTo(x, y);
        break;
      }
      case 6: {
        const int x1 = Coordinate(in), y1 = Coordinate(in), x2 = Coordinate(in), y2 = Coordinate(in);
        if (in.Take<std::uint8_t>() & 1) {
          TRACE("canvas.Ellipse(%d, %d, %d, %d);\n", x1, y1, x2, y2);
          canvas.Ellipse(x1, y1, x2, y2);
          ref.Ellipse(x1, y1, x2, y2);
        } else {
          TRACE("canvas.Rectangle(%d, %d, %d, %d);\n", x1, y1, x2, y2);
          canvas.Rectangle(x1, y1, x2, y2);
          ref.Rectangle(x1, y1, x2, y2);
        }
        break;
      }
      case 7: {
        Compare(canvas, ref);
        Resize(canvas, ref, Side(in), Side(in));
        break;
      }
    }
  }
  Compare(canvas, ref);
  return 0;
}

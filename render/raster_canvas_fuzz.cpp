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

#include "render/fuzz_reader_test.h"
#include "render/raster_canvas.h"
#include "render/raster_rules_test.h"

namespace {

using quorvex::FuzzReader;
using quorvex::RasterCanvas;
using quorvex::TColor;
using std::int64_t;
using std::uint32_t;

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

// The canvas's state and the bitmap the drawing rules (raster_rules_test.h) give.
struct Reference {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t pen = 0, brush = 0;
  int penWidth = 1;
  int x = 0, y = 0;

  quorvex::rules::Bitmap Whole() { return {pixels.data(), width, height}; }
  void LineTo(int x1, int y1) {
    quorvex::rules::Line(Whole(), x, y, x1, y1, penWidth, pen);
    x = x1;
    y = y1;
  }
  void Ellipse(int x1, int y1, int x2, int y2) {
    quorvex::rules::Ellipse(Whole(), x1, y1, x2, y2, pen, brush);
  }
  void Rectangle(int x1, int y1, int x2, int y2) {
    quorvex::rules::Rectangle(Whole(), x1, y1, x2, y2, pen, brush);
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
  ref.pen = quorvex::ToRgb32(pen);
  ref.brush = quorvex::ToRgb32(brush);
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
        ref.pen = quorvex::ToRgb32(c);
        break;
      }
      case 1: {
        const TColor c = in.Take<std::uint32_t>() & 0xFFFFFFu;
        TRACE("canvas.SetBrushColor(0x%06X);\n", c);
        canvas.SetBrushColor(c);
        ref.brush = quorvex::ToRgb32(c);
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

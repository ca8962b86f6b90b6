// PixelFloor: the stores a raster frame makes, recorded once and replayed as plain stores,
// the least any canvas must spend to leave the same pixels in the same order.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "render/canvas.h"

namespace quorvex::bench {

// Consecutive pixels written one after the other: pixel indices start, start + 1, ...,
// start + length - 1 of the bitmap, row after row.
struct PixelSpan {
  std::uint32_t start;
  std::uint32_t length;
};

// The next `spans` spans are written in this color (0xFFRRGGBB, as the raster canvas
// stores it): a color changes only from one call to the next, so it is kept once per
// run of spans rather than with every span.
struct ColorRun {
  std::uint32_t spans;
  std::uint32_t color;
};

struct PixelWrites {
  std::vector<PixelSpan> spans;
  std::vector<ColorRun> colors;
  std::uint64_t pixels = 0;  // the sum of the spans' lengths
};

// A Canvas that draws nothing but works out, by the raster canvas's rules (see
// render/raster_canvas.h), every pixel the raster canvas writes for each call and the
// order it writes them in: boxes row by row from the top; a line that runs more along x
// than along y run by run (the steps that share a row), each run over the rows of the
// pen's band; any other line step by step, each step across its band. A pixel the raster
// canvas writes twice within one run is counted once. Bitmaps up to 2^32 pixels.
class PixelWriteRecorder final : public Canvas {
 public:
  void SetSize(int width, int height) override;
  void SetPenColor(TColor color) override;
  void SetPenWidth(int width) override { penWidth_ = width; }
  void SetBrushColor(TColor color) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  // The floor is that of frames without text: a Text call throws std::logic_error.
  void Text(int x, int y, int size, std::string_view text) override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The writes since the last SetSize, neighbouring ones of a color merged.
  const PixelWrites& Writes() const { return writes_; }

 private:
  // Pixels x0 .. x1 of row y, cut to the bitmap.
  void Span(std::int64_t y, std::int64_t x0, std::int64_t x1, std::uint32_t color);

  int width_ = 0;
  int height_ = 0;
  std::uint32_t pen_ = 0xFF000000u;
  std::uint32_t brush_ = 0xFFFFFFFFu;
  int penWidth_ = 1;
  int curX_ = 0;
  int curY_ = 0;
  PixelWrites writes_;
};

// The recorded writes as plain stores into pixels, in order, with as little else as
// possible: a span of fewer than four pixels is three single stores (some to the same
// pixel), a longer one 16-byte stores, the last of them overlapping the one before
// where the length is not a multiple of four, as the raster canvas fills its runs.
inline void ReplayWrites(const PixelWrites& writes, std::uint32_t* pixels) {
  const PixelSpan* span = writes.spans.data();
  for (const ColorRun& run : writes.colors) {
    const std::uint32_t c = run.color;
    const std::uint32_t quad[4] = {c, c, c, c};
    for (const PixelSpan* end = span + run.spans; span != end; ++span) {
      std::uint32_t* p = pixels + span->start;
      const std::uint32_t n = span->length;
      if (n < 4) {
        p[0] = c;
        p[n / 2] = c;
        p[n - 1] = c;
        continue;
      }
      std::uint32_t i = 0;
      for (; i + 4 <= n; i += 4) std::memcpy(p + i, quad, sizeof quad);
      if (i < n) std::memcpy(p + n - 4, quad, sizeof quad);
    }
  }
}

}  // namespace quorvex::bench

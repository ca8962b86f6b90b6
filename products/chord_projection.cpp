// The chord lengths of a frame as a picture.
#include "products/chord_projection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "products/viridis.h"
#include "render/number_text.h"

namespace quorvex {

namespace {

// Each ray's chord length becomes a flat colored square, or, for the file output, a plain number
// in a grid. ProjectChords needs two passes: the first collects the lengths and their extremes,
// the second colors the cells, since CellColor scales each length against those extremes.
// ProjectionTraceLine then reports the finished picture's sizes and extremes, while
// ChordLengthGrid works from the rays alone.
constexpr int kTargetSide = 512;
constexpr std::uint32_t kOpaque = 0xFF000000u;

std::uint32_t CellColor(float length, float shortest, float longest, ProjectionRange range) {
  double scaled;
  if (range == ProjectionRange::Chords) {
    // Lengths 200 to 210 give a span of 10, so 205 lands on floor(256 * 5 / 10) = 128.
    const double span = double(longest) - double(shortest);
    scaled = span > 0 ? std::floor(256.0 * (double(length) - double(shortest)) / span) : 255.0;
  } else {
    // Both are lengths, so never negative; a zero length stays clear of 0 / 0.
    scaled = length > 0 ? std::floor(256.0 * double(length) / double(longest)) : 0.0;
  }
  // The longest chord scales to 256, one past the last entry used, so the cap must come before the
  // index cast.
  return kOpaque | kViridis[std::size_t(std::min(scaled, 255.0))];
}

}  // namespace

std::string_view ProjectionRangeName(ProjectionRange range) {
  return range == ProjectionRange::Chords ? "chords" : "full";
}

std::optional<ProjectionRange> ProjectionRangeNamed(std::string_view name) {
  if (name == "full") return ProjectionRange::Full;
  if (name == "chords") return ProjectionRange::Chords;
  return std::nullopt;
}

ChordProjection ProjectChords(std::span<const RayRecord> rays, int n, ProjectionRange range) {
  ChordProjection p;
  p.range = range;
  p.n = std::max(n, 0);
  // The inner max avoids dividing by zero when n is 0; the outer one keeps a pixel per cell when
  // 512 / n rounds down to 0, as for n = 600.
  p.k = std::max(1, kTargetSide / std::max(p.n, 1));
  const std::size_t cells = std::size_t(p.n) * std::size_t(p.n);

  std::vector<std::optional<float>> lengths(cells);
  // Cells beyond the end of rays keep an empty length and stay black; surplus rays are ignored.
  for (std::size_t c = 0; c < cells && c < rays.size(); ++c) {
    lengths[c] = ChordLength(rays[c].hits);
    if (!lengths[c]) continue;
    const float L = *lengths[c];
    p.shortest = p.shortest ? std::min(*p.shortest, L) : L;
    p.longest = p.longest ? std::max(*p.longest, L) : L;
  }

  const std::size_t side = std::size_t(p.Side());
  p.pixels.assign(side * side, kOpaque);
  for (std::size_t c = 0; c < cells; ++c) {
    if (!lengths[c]) continue;
    // A cell with a length implies the first pass set both extremes, so neither dereference meets
    // an empty optional.
    const std::uint32_t color = CellColor(*lengths[c], *p.shortest, *p.longest, range);
    // The division must come first: with n = 5 and k = 102, cell 7 is row 1, column 2, so top is
    // 102 and left 204.
    const std::size_t top = c / std::size_t(p.n) * std::size_t(p.k);
    const std::size_t left = c % std::size_t(p.n) * std::size_t(p.k);
    for (std::size_t y = top; y < top + std::size_t(p.k); ++y) {
      std::fill_n(p.pixels.begin() + std::ptrdiff_t(y * side + left), p.k, color);
    }
  }
  return p;
}

std::string ProjectionTraceLine(const ChordProjection& projection) {
  std::string line = "projection ";
  AppendInt(line, projection.n);
  line += ' ';
  AppendInt(line, projection.k);
  for (const std::optional<float>& length : {projection.shortest, projection.longest}) {
    line += ' ';
    if (length) AppendFloat(line, *length);
    else line += '-';
  }
  line += '\n';
  return line;
}

std::vector<float> ChordLengthGrid(std::span<const RayRecord> rays) {
  const int n = RayGridSide(rays);
  std::vector<float> grid(std::size_t(n) * std::size_t(n), 0.0f);
  for (const RayRecord& r : rays) {
    // Records are placed by their own row and column, not by position as in ProjectChords, so
    // indices outside the grid must be skipped.
    if (r.row < 0 || r.row >= n || r.column < 0 || r.column >= n) continue;
    if (const std::optional<float> L = ChordLength(r.hits)) {
      grid[std::size_t(r.row) * std::size_t(n) + std::size_t(r.column)] = *L;
    }
  }
  return grid;
}

}  // namespace quorvex

// The forward projection of the cube on the ray grid: each ray's chord length as the
// color of its cell, the picture tomography set-ups are checked against.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/ray_record.h"

namespace quorvex {

// Which lengths the colors span: 0 to the longest chord (the default, the --projection
// picture), or the shortest to the longest, for contrast between chords of like length.
enum class ProjectionRange { Full, Chords };

// "full" and "chords", the words of --projection-range; nothing for another word.
std::string_view ProjectionRangeName(ProjectionRange range);
std::optional<ProjectionRange> ProjectionRangeNamed(std::string_view name);

struct ChordProjection {
  int n = 0;  // cells per side: the grid resolution
  int k = 0;  // pixels per cell side
  // The shortest and the longest chord of the frame; nothing when no ray has one.
  std::optional<float> shortest, longest;
  // The span of the colors; DrawProducts keeps the range its target holds.
  ProjectionRange range = ProjectionRange::Full;
  // (n k) x (n k) pixels, row after row, as 0xFFRRGGBB words like the raster canvas's.
  std::vector<std::uint32_t> pixels;

  int Side() const { return n * k; }
};

// The cell of ray (i, j), row i from the top and column j from the left, is a square of
// k x k pixels, k = max(1, 512 div n), in entry min(255, floor(256 L / Lmax)) of the
// viridis table, L the ray's chord length (ChordLength) and Lmax the longest of the
// frame. A chord of length 0 takes entry 0, also when every chord is 0 long. A ray
// without a chord is black, and so is every cell when no ray has one. With the range
// Chords the entry is min(255, floor(256 (L - Lmin) / (Lmax - Lmin))), Lmin the shortest,
// every step in double, and 255 when Lmax = Lmin.
// rays holds the n x n rays of a pass in its order (ray (i, j) at i * n + j).
ChordProjection ProjectChords(std::span<const RayRecord> rays, int n,
                              ProjectionRange range = ProjectionRange::Full);

// The trace's last line when the projection is drawn: "projection N K LMIN LMAX" and a
// line break, the lengths as the shortest decimals that read back to the same floats, or
// "-" for each when no ray has a chord.
std::string ProjectionTraceLine(const ChordProjection& projection);

// The numbers the projection's cells show: n x n floats, ray (row, column) at
// row * n + column (RayGridSide), its chord length (ChordLength) where it has a chord
// and 0 where it has none.
std::vector<float> ChordLengthGrid(std::span<const RayRecord> rays);

}  // namespace quorvex

// The Matrix Market text of the system matrix.
#include "products/system_matrix.h"

#include <vector>

#include "geometry/voxel_path.h"
#include "products/text_chunks.h"
#include "products/voxel_side.h"
#include "render/number_text.h"

namespace quorvex {

// Numbers the rays and voxels of the system matrix and writes its entries, either as Matrix Market
// text or into sparse row arrays. Both forms walk the rays in order, ask VoxelPath for each ray's
// steps and share the same index functions, which count from 1. The entries have to be counted
// first, for the text's size line and for the length of the arrays.
std::string SystemMatrixHead(int n, int N, std::uint64_t nnz) {
  const std::string sn = std::to_string(n), sN = std::to_string(N);
  std::string head =
      "%%MatrixMarket matrix coordinate real general\n"
      "% Quorvex system matrix: the length of each ray's line inside each voxel\n"
      "% ray grid n = " + sn + ", voxel grid N = " + sN + "\n"
      "% row = ray + 1, ray = row * n + column of the ray grid (from 0)\n"
      "% column = voxel + 1, voxel = (k * N + j) * N + i, voxel (i, j, k) along x, y, z "
      "(from 0)\n";
  head += std::to_string(std::uint64_t(n) * std::uint64_t(n)) + ' ' +
          std::to_string(std::uint64_t(N) * std::uint64_t(N) * std::uint64_t(N)) + ' ' +
          std::to_string(nnz) + '\n';
  return head;
}

std::uint64_t SystemMatrixRow(int n, int row, int column) {
  return std::uint64_t(row) * std::uint64_t(n) + std::uint64_t(column) + 1;
}

// i runs fastest and k slowest: on a 4-grid, voxel (2, 3, 0) is (0 * 4 + 3) * 4 + 2 + 1 = 15.
std::uint64_t SystemMatrixColumn(int N, int i, int j, int k) {
  const std::uint64_t side = std::uint64_t(N);
  return (std::uint64_t(k) * side + std::uint64_t(j)) * side + std::uint64_t(i) + 1;
}

std::uint64_t SystemMatrixEntries(std::span<const RayRecord> rays, int N) {
  std::vector<VoxelStep> path;
  std::uint64_t nnz = 0;
  for (const RayRecord& r : rays) {
    VoxelPath(r.focal, r.grid, N, path);
    nnz += path.size();
  }
  return nnz;
}

// An entry takes 8 bytes, 4 for its column and 4 for its length: n = 2 with 12 entries needs 96 +
// 4 * 5 = 116.
std::uint64_t SystemMatrixCsrBytes(int n, std::uint64_t nnz) {
  return 8 * nnz + 4 * (std::uint64_t(n) * std::uint64_t(n) + 1);
}

// Rays must come in ascending row order, since row only moves forward. With n = 2 and paths of 4,
// 4, 0 and 4 steps, rowStarts becomes 0, 4, 8, 8, 12. Entry counts must fit 32 bits.
void FillSystemMatrixCsr(std::span<const RayRecord> rays, int N,
                         std::span<std::int32_t> rowStarts, std::span<std::int32_t> columns,
                         std::span<float> values) {
  std::vector<VoxelStep> path;
  std::size_t entry = 0;
  std::size_t row = 0;
  const int n = RayGridSide(rays);
  for (const RayRecord& r : rays) {
    // Rows without a ray of their own (none in a pass) are empty.
    const std::size_t rayRow = std::size_t(SystemMatrixRow(n, r.row, r.column) - 1);
    while (row <= rayRow) rowStarts[row++] = std::int32_t(entry);
    VoxelPath(r.focal, r.grid, N, path);
    for (const VoxelStep& v : path) {
      // Columns keep the order of the path, so they can descend within a row.
      columns[entry] = std::int32_t(SystemMatrixColumn(N, v.i, v.j, v.k) - 1);
      values[entry] = v.length;
      ++entry;
    }
  }
  while (row < rowStarts.size()) rowStarts[row++] = std::int32_t(entry);
}

WriteResult EncodeSystemMatrix(const FrameProducts& made, const ByteSink& sink) {
  if (std::string problem = VoxelSideProblem(made.voxels); !problem.empty()) {
    return WriteFailure(std::move(problem));
  }
  const int N = made.voxels;
  const int n = RayGridSide(made.rays);
  std::vector<VoxelStep> path;
  TextChunks text(sink);
  // Counted with the same rays and N as the loop below, or the size line would disagree with the
  // entries.
  text.text += SystemMatrixHead(n, N, SystemMatrixEntries(made.rays, N));
  for (const RayRecord& r : made.rays) {
    VoxelPath(r.focal, r.grid, N, path);
    const std::uint64_t row = SystemMatrixRow(n, r.row, r.column);
    for (const VoxelStep& v : path) {
      AppendInt(text.text, (long long)row);
      text.text += ' ';
      AppendInt(text.text, (long long)SystemMatrixColumn(N, v.i, v.j, v.k));
      text.text += ' ';
      AppendFloat(text.text, v.length);
      text.text += '\n';
    }
    // Asked once per ray, so a chunk can exceed kChunk by one path's lines. A refusal by the sink
    // still returns an ok result.
    if (!text.Pass()) return {};
  }
  text.PassAll();
  return {};
}

}  // namespace quorvex

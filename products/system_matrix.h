// The system matrix of a frame in Matrix Market form: one row per ray, one column per
// voxel, each entry the length of the ray's line inside the voxel. A volume of voxel
// values flattened the way the columns count multiplies it into the rays' line
// integrals (a numpy array of shape (N, N, N) indexed [z, y, x], flattened in C order).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "io/write_file.h"
#include "products/frame_products.h"

namespace quorvex {

// Everything before the entries: the banner "%%MatrixMarket matrix coordinate real
// general", "%" lines that give N, n and both orderings, then the size line
// "n*n N*N*N nnz".
std::string SystemMatrixHead(int n, int N, std::uint64_t nnz);

// Row and column of an entry, counted from 1 as Matrix Market counts: ray (row, column)
// of the n x n grid is row row * n + column + 1, voxel (i, j, k) of the N-grid is column
// (k * N + j) * N + i + 1.
std::uint64_t SystemMatrixRow(int n, int row, int column);
std::uint64_t SystemMatrixColumn(int N, int i, int j, int k);

// How many entries the matrix has: the steps of every ray's voxel path on an N-grid,
// counted one path at a time.
std::uint64_t SystemMatrixEntries(std::span<const RayRecord> rays, int N);

// The bytes of the matrix in compressed sparse row form with 32-bit indices: a float and
// a column per entry, and n * n + 1 row starts.
std::uint64_t SystemMatrixCsrBytes(int n, std::uint64_t nnz);

// The matrix in compressed sparse row form, counted from 0: row r's entries are
// columns[rowStarts[r] ... rowStarts[r + 1]) with their lengths in values, by step. The
// spans hold n * n + 1 row starts and SystemMatrixEntries(rays, N) entries; rays are those
// of one pass, row after row.
void FillSystemMatrixCsr(std::span<const RayRecord> rays, int N,
                         std::span<std::int32_t> rowStarts, std::span<std::int32_t> columns,
                         std::span<float> values);

// The head, then one line "RAY VOXEL LENGTH" per step of every ray's voxel path
// (N = made.voxels), by ray and then by step, the length as the shortest decimal that
// reads back to the same float. The size line comes first, so a first pass over the
// paths counts the entries and a second one works them out again to write them: neither
// the matrix nor more than one path is ever held. Fails when made.voxels is outside
// kMinVoxels ... kMaxVoxels.
WriteResult EncodeSystemMatrix(const FrameProducts& made, const ByteSink& sink);

}  // namespace quorvex

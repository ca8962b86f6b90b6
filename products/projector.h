// The system matrix's products without the matrix: forward (a volume to each ray's sum
// along its voxel path) and back (each ray's value spread over the voxels of its path),
// both worked out from the exact paths each time, on several threads, with sums whose
// order, and so whose bits, do not depend on how many threads there are.
#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include "render/ray_record.h"

namespace quorvex {

// The threads a product runs on: requested when it is at least 1, else every core the
// machine reports (at least 1).
int ProjectorThreads(int requested);

// What a product's calling thread runs between its takes of work (a few rays, a block), for
// a front end that must look up now and then (Python, for Ctrl-C). An exception it throws
// ends the product: the other threads stop at their next take, and the product throws it
// once all have ended, its output part written.
using BetweenTakes = std::function<void()>;

// ForwardProject hands its rays out this many at a time, and BackProject shares each
// batch out in runs at least as long.
inline constexpr std::size_t kRaysPerTake = 16;

// The threads a product over this many rays can use: ProjectorThreads(requested), but no
// more than the machine's cores nor than the takes of kRaysPerTake rays the work splits
// into (at least 1). More would only start threads that find no work, each asking for a
// stack and its thread-local data; where the address space runs short, glibc aborts the
// process when it cannot set up a new thread's own data, which no exception can catch.
// The products' bits do not depend on the count.
int UsableProjectorThreads(int requested, std::size_t rays);

// projection[row * n + column] = the sum over the voxel path of ray (row, column) on an
// N-grid of length * volume[voxel], each product and the sum in double, in the path's
// order, rounded once to float; 0 for an empty path. volume holds N * N * N floats
// indexed [k][j][i] (z, y, x: the system matrix's column order), projection n * n
// (n = RayGridSide(rays)); rays are those of one pass, row after row. Each ray is one
// thread's, so the bits are the same for any thread count.
void ForwardProject(std::span<const RayRecord> rays, int N, std::span<const float> volume,
                    std::span<float> projection, int threads, const BetweenTakes& between = {});

// volume[voxel] = the sum over every ray whose path holds the voxel of length *
// projection[ray], in double, the rays in their order (row after row), rounded once to
// float; 0 for a voxel no path holds. The transpose of ForwardProject. Each voxel is
// summed by one thread in that order, so the bits are the same for any thread count. Works
// block by block as the scanner's BackProject does (scanner_projector.h), holding a
// block's sums per thread, not the whole volume's.
void BackProject(std::span<const RayRecord> rays, int N, std::span<const float> projection,
                 std::span<float> volume, int threads, const BetweenTakes& between = {});

}  // namespace quorvex

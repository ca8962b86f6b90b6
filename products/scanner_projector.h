// A scanner's rays through a volume box (views of a detector, or rays given one by one)
// and the two products over them without a matrix: forward (each ray's line integral
// through the volume) and back (its transpose). The frame's projector is the case of
// the cube and the frame's whole lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "geometry/box_path.h"
#include "geometry/scanner_rays.h"
#include "geometry/volume_box.h"
#include "products/projector.h"
#include "render/ray_record.h"

namespace quorvex {

struct ScannerRays {
  VolumeBox box;
  // Views of a detector; or, when there are none, the rays, each from its source to its
  // target.
  Beam beam = Beam::Cone;
  std::vector<View> views;
  DetectorShape detector{1, 1};
  std::vector<RayEnds> rays;
  // Rays given in groups of rows x cols that are each nearly a cone view's (a frame's:
  // whole lines from one focal point through a grid of points, row after row, within a
  // small part of a pixel of that view's grid) may name those views, one per group, with
  // rays.size() == nearViews.size() * rows * cols: back then finds the rays meeting a
  // block as each view's pixels under it. They decide only which rays are walked, never
  // a path.
  std::vector<View> nearViews;
  // What of each ray is integrated: the segment (what a scanner measures, and the
  // default) or the whole line. A parallel beam's rays are always whole lines.
  RayExtent extent = RayExtent::Segment;
};

// A frame's rays (row after row of an n x n grid, as DrawProducts records them) as rays
// given one by one, whole lines through the cube cut into N voxels per axis, with the
// near view of their grid: their paths are VoxelPath's, bit for bit.
ScannerRays FrameScannerRays(std::span<const RayRecord> rays, int N);

// Another frame's rays after those already there (each frame of the same n x n grid).
void AppendFrameRays(ScannerRays& scanner, std::span<const RayRecord> rays);

// How many rays: views x rows x cols, or the rays given.
std::size_t RayCount(const ScannerRays& scanner);

// Ray r: view r / (rows cols), then row, then column (the projection's C order of
// (views, rows, cols)); or the r-th ray given.
RayEnds RayAt(const ScannerRays& scanner, std::size_t r);

// The extent a ray is followed over: the whole line for a parallel beam.
RayExtent ExtentOf(const ScannerRays& scanner);

// nullptr when the products can run, else the first fault of the box, the detector or a
// view (VolumeBoxFault, DetectorFault, ViewFault).
const char* ScannerRaysFault(const ScannerRays& scanner);

// projection[r] = the sum over ray r's path (BoxPath) of length * volume[voxel], in
// double in the path's order, rounded once to float; volume holds nz * ny * nx floats
// indexed [k][j][i], projection RayCount floats. The same bits for any thread count.
// Throws std::domain_error naming the ray where a ray's numbers lie outside the exact
// range.
void ForwardProject(const ScannerRays& scanner, std::span<const float> volume,
                    std::span<float> projection, int threads, const BetweenTakes& between = {});

// BackProject works through the volume a block of kBackBlockSide^3 voxels at a time, each
// block's sums in double (256 KiB, within a core's cache).
inline constexpr int kBackBlockSide = 32;

// volume[voxel] = the sum over the rays whose path holds it of length * projection[ray],
// in double in ray order, rounded once to float: the transpose of ForwardProject, with the
// same bits for any thread count.
//
// Memory beside the output is one block's sums per thread, whatever the number of views:
// each thread takes a block at a time and, for every ray that can meet it in ray order
// (a view's pixels under the block's projection, or the rays given that pass near it),
// walks the ray's path through the block alone (BoxPath over its window) and adds into
// the block's sums, then rounds them into the volume. A voxel's sum so takes its products
// in ray order, the order of the whole volume's sum, whoever works its block out. A ray
// of value 0 adds nothing and is not walked. The price is a path's start per block a ray
// meets. Where few rays meet a block on average (a view or a few), its sums are zeroed
// and rounded only in the rows (one j and k) that a path reaches, the other rows getting
// their zeros straight in the volume, so a few views cost little more than the volume's
// zeros besides their paths; where many do, the block is zeroed whole.
void BackProject(const ScannerRays& scanner, std::span<const float> projection,
                 std::span<float> volume, int threads, const BetweenTakes& between = {});

// Every ray's path in ray order, handed to visit(ray, path) as it is worked out: one
// thread, for the outputs that list the paths. Throws std::domain_error as
// ForwardProject does.
void ForEachScannerPath(
    const ScannerRays& scanner,
    const std::function<void(std::size_t, const std::vector<VoxelStep>&)>& visit);

// How many entries the system matrix has: the steps of every ray's path.
std::uint64_t ScannerEntries(const ScannerRays& scanner);

// The system matrix in compressed sparse row form: row r for ray r, column
// (k ny + j) nx + i for voxel (i, j, k), each row's entries in the path's order.
// rowStarts holds RayCount + 1 values, columns and values ScannerEntries each; Index is
// std::int32_t or std::int64_t, wide enough for both counts (the caller's choice).
template <class Index>
void FillScannerCsr(const ScannerRays& scanner, std::span<Index> rowStarts,
                    std::span<Index> columns, std::span<float> values);

}  // namespace quorvex

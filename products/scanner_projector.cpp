// ScannerRays' rays and its products on the team of projector_team.h.
#include "products/scanner_projector.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "products/frame_products.h"
#include "products/projector_team.h"
#include "products/ray_culling.h"

namespace quorvex {

ScannerRays FrameScannerRays(std::span<const RayRecord> rays, int N) {
  ScannerRays scanner;
  scanner.box = CubeBox(N);
  scanner.extent = RayExtent::Line;
  AppendFrameRays(scanner, rays);
  return scanner;
}

void AppendFrameRays(ScannerRays& scanner, std::span<const RayRecord> rays) {
  if (rays.empty()) return;
  const int n = RayGridSide(rays);
  const std::size_t first = scanner.rays.size();
  scanner.rays.resize(first + rays.size());
  for (const RayRecord& r : rays) {
    scanner.rays[first + std::size_t(r.row) * std::size_t(n) + std::size_t(r.column)] = {
        {r.focal.x, r.focal.y, r.focal.z}, {r.grid.x, r.grid.y, r.grid.z}};
  }
  // The grid points lie on a plane, in rows and columns a pitch apart, each rounded to
  // float: within a small part of a pitch of the view through the corner points.
  const auto at = [&](int row, int column) {
    return scanner.rays[first + std::size_t(row) * std::size_t(n) + std::size_t(column)].to;
  };
  const Vec3d a = at(0, 0), b = at(0, n - 1), c = at(n - 1, 0), d = at(n - 1, n - 1);
  View view;
  view.source = scanner.rays[first].from;
  for (int k = 0; k < 3; ++k) {
    view.centre[k] = (a[k] + d[k]) / 2;
    view.u[k] = n > 1 ? (b[k] - a[k]) / (n - 1) : 0;  // one ray: no grid, every pixel kept
    view.v[k] = n > 1 ? (c[k] - a[k]) / (n - 1) : 0;
  }
  scanner.nearViews.push_back(view);
  scanner.detector = {n, n};
}

std::size_t RayCount(const ScannerRays& scanner) {
  if (scanner.views.empty()) return scanner.rays.size();
  return scanner.views.size() * std::size_t(scanner.detector.rows) *
         std::size_t(scanner.detector.cols);
}

RayEnds RayAt(const ScannerRays& scanner, std::size_t r) {
  if (scanner.views.empty()) return scanner.rays[r];
  const std::size_t cols = std::size_t(scanner.detector.cols);
  const std::size_t perView = std::size_t(scanner.detector.rows) * cols;
  const std::size_t pixel = r % perView;
  return ViewRay(scanner.views[r / perView], scanner.beam, scanner.detector, int(pixel / cols),
                 int(pixel % cols));
}

RayExtent ExtentOf(const ScannerRays& scanner) {
  return !scanner.views.empty() && scanner.beam == Beam::Parallel ? RayExtent::Line
                                                                  : scanner.extent;
}

const char* ScannerRaysFault(const ScannerRays& scanner) {
  if (const char* why = VolumeBoxFault(scanner.box)) return why;
  if (scanner.views.empty()) return nullptr;
  if (const char* why = DetectorFault(scanner.detector)) return why;
  for (const View& view : scanner.views) {
    if (const char* why = ViewFault(view, scanner.beam)) return why;
  }
  return nullptr;
}

namespace {

std::domain_error OutOfRange(std::size_t r) {
  return std::domain_error("ray " + std::to_string(r) +
                           " has a coordinate that is not 0 or of magnitude 1e-30 to 1e30");
}

// Ray r's path through the box, or std::domain_error where its numbers lie outside the
// range the paths are exact for.
class PathOfRay {
 public:
  PathOfRay(const ScannerRays& scanner, const BoxGrid& grid)
      : scanner_(scanner), grid_(grid), extent_(ExtentOf(scanner)) {}
  void operator()(std::size_t r, std::vector<VoxelStep>& path) const {
    const RayEnds ends = RayAt(scanner_, r);
    if (!BoxPath(grid_, ends.from, ends.to, extent_, path)) throw OutOfRange(r);
  }

 private:
  const ScannerRays& scanner_;
  const BoxGrid& grid_;
  RayExtent extent_;
};

std::size_t Identity(std::size_t r) { return r; }

}  // namespace

void ForwardProject(const ScannerRays& scanner, std::span<const float> volume,
                    std::span<float> projection, int threads, const BetweenTakes& between) {
  const BoxGrid grid(scanner.box);
  team::ForwardPaths(RayCount(scanner), PathOfRay(scanner, grid), Identity, scanner.box.n, volume,
                     projection, threads, between);
}

void BackProject(const ScannerRays& scanner, std::span<const float> projection,
                 std::span<float> volume, int threads, const BetweenTakes& between) {
  const BoxGrid grid(scanner.box);
  const std::array<int, 3>& n = scanner.box.n;
  const RayExtent extent = ExtentOf(scanner);
  const std::array<int, 3> blocks = {(n[0] + kBackBlockSide - 1) / kBackBlockSide,
                                     (n[1] + kBackBlockSide - 1) / kBackBlockSide,
                                     (n[2] + kBackBlockSide - 1) / kBackBlockSide};
  const std::size_t blockCount =
      std::size_t(blocks[0]) * std::size_t(blocks[1]) * std::size_t(blocks[2]);
  // Every ray's numbers checked first, as forward checks them, though the blocks walk only
  // the rays that can meet them.
  for (std::size_t r = 0, rays = RayCount(scanner); r < rays; ++r) {
    const RayEnds ends = RayAt(scanner, r);
    for (int a = 0; a < 3; ++a) {
      if (!InExactRange(ends.from[a]) || !InExactRange(ends.to[a])) throw OutOfRange(r);
    }
  }
  // Rays that meet a block on average, about: a ray crosses one to two blocks' sides for
  // each block along the volume's longest axis. Where many do, they reach nearly every row
  // of a block, which is then zeroed whole; where few do (a view or a few), row by row.
  const double raysPerBlock = double(RayCount(scanner)) * 1.5 *
                              double(std::max({blocks[0], blocks[1], blocks[2]})) /
                              double(blockCount);
  const bool byRows = raysPerBlock < kBackBlockSide * kBackBlockSide / 4;
  std::atomic<std::size_t> nextBlock{0};
  team::RunTeam(ProjectorThreads(threads), [&](int worker, int, std::barrier<>&,
                                               team::FirstFailure& failure) {
    // A block's sums, set to 0 when a first path reaches them, a row at a time (a row: the
    // voxels of one j and k) where few rays meet a block: a row no path reaches then costs
    // only its zeros in the volume. A view's rays reach a few rows of most blocks they
    // meet, so zeroing and rounding whole blocks would cost more than the paths.
    std::vector<double> sums(std::size_t(kBackBlockSide) * kBackBlockSide * kBackBlockSide);
    std::vector<std::uint8_t> rowLive(std::size_t(kBackBlockSide) * kBackBlockSide);
    std::vector<VoxelStep> path;
    for (;;) {
      if (failure.Failed()) return;
      if (worker == 0 && between) between();
      const std::size_t b = nextBlock.fetch_add(1, std::memory_order_relaxed);
      if (b >= blockCount) return;
      VoxelWindow w;
      std::size_t rest = b;
      for (int a = 0; a < 3; ++a) {
        const int along = int(rest % std::size_t(blocks[a]));
        rest /= std::size_t(blocks[a]);
        w.lo[a] = along * kBackBlockSide;
        w.hi[a] = std::min(n[a], w.lo[a] + kBackBlockSide);
      }
      const int sx = w.hi[0] - w.lo[0], sy = w.hi[1] - w.lo[1], sz = w.hi[2] - w.lo[2];
      std::fill(rowLive.begin(), rowLive.begin() + std::size_t(sy) * std::size_t(sz), 0);
      // Every ray that can meet the block, in ray order: its steps inside the block, each
      // voxel's products added in ray order as the whole volume's would be.
      bool touched = false;
      const auto add = [&](std::size_t r, auto rowByRow) {
        const double p = projection[r];
        if (p == 0) return;  // adds nothing: the sums start at +0
        const RayEnds ends = RayAt(scanner, r);
        if (!BoxPath(grid, ends.from, ends.to, extent, w, path)) throw OutOfRange(r);
        if constexpr (!rowByRow) {
          if (!touched && !path.empty()) {
            std::fill(sums.begin(), sums.begin() + std::ptrdiff_t(sx * sy * sz), 0.0);
            std::fill(rowLive.begin(), rowLive.begin() + std::ptrdiff_t(sy * sz), 1);
            touched = true;
          }
        }
        for (const VoxelStep& v : path) {
          const std::size_t row =
              std::size_t(v.k - w.lo[2]) * std::size_t(sy) + std::size_t(v.j - w.lo[1]);
          double* sum = sums.data() + row * std::size_t(sx);
          if constexpr (rowByRow) {
            if (!rowLive[row]) {
              std::fill(sum, sum + sx, 0.0);  // adding into +0 as into a whole volume of zeros
              rowLive[row] = 1;
            }
          }
          sum[v.i - w.lo[0]] += double(v.length) * p;
        }
      };

      // Named, not bound: clang takes no structured binding into the lambda below.
      const WindowCorners corners = CornersOf(grid, w);
      const auto& lo = corners.lo;
      const auto& hi = corners.hi;
      const auto eachRayMeeting = [&](auto rowByRow) {
        if (scanner.views.empty() && !scanner.nearViews.empty()) {
          const std::size_t rows = std::size_t(scanner.detector.rows),
                            cols = std::size_t(scanner.detector.cols);
          for (std::size_t v = 0; v < scanner.nearViews.size(); ++v) {
            const PixelRect rect = PixelsMeeting(scanner.nearViews[v], Beam::Cone, RayExtent::Line,
                                                 scanner.detector, lo, hi);
            for (int row = rect.row0; row < rect.row1; ++row) {
              for (int col = rect.col0; col < rect.col1; ++col) {
                add((v * rows + std::size_t(row)) * cols + std::size_t(col), rowByRow);
              }
            }
          }
        } else if (scanner.views.empty()) {
          for (std::size_t r = 0; r < scanner.rays.size(); ++r) {
            if (MayMeet(scanner.rays[r], extent, lo, hi)) add(r, rowByRow);
          }
        } else {
          const std::size_t rows = std::size_t(scanner.detector.rows),
                            cols = std::size_t(scanner.detector.cols);
          for (std::size_t v = 0; v < scanner.views.size(); ++v) {
            const PixelRect rect =
                PixelsMeeting(scanner.views[v], scanner.beam, extent, scanner.detector, lo, hi);
            for (int row = rect.row0; row < rect.row1; ++row) {
              for (int col = rect.col0; col < rect.col1; ++col)
                add((v * rows + std::size_t(row)) * cols + std::size_t(col), rowByRow);
            }
          }
        }
      };
      if (byRows) {
        eachRayMeeting(std::true_type{});
      } else {
        eachRayMeeting(std::false_type{});
      }
      for (int k = 0; k < sz; ++k) {
        for (int j = 0; j < sy; ++j) {
          const std::size_t row = std::size_t(k) * std::size_t(sy) + std::size_t(j);
          const double* from = sums.data() + row * std::size_t(sx);
          float* to = volume.data() + team::VoxelIndex(n, {w.lo[0], w.lo[1] + j, w.lo[2] + k, 0});
          if (!rowLive[row]) {
            std::fill(to, to + sx, 0.0f);
            continue;
          }
          for (int i = 0; i < sx; ++i) to[i] = float(from[i]);
        }
      }
    }
  });
}

void ForEachScannerPath(
    const ScannerRays& scanner,
    const std::function<void(std::size_t, const std::vector<VoxelStep>&)>& visit) {
  const BoxGrid grid(scanner.box);
  const PathOfRay pathOf(scanner, grid);
  std::vector<VoxelStep> path;
  const std::size_t rays = RayCount(scanner);
  for (std::size_t r = 0; r < rays; ++r) {
    pathOf(r, path);
    visit(r, path);
  }
}

std::uint64_t ScannerEntries(const ScannerRays& scanner) {
  std::uint64_t entries = 0;
  ForEachScannerPath(
      scanner, [&](std::size_t, const std::vector<VoxelStep>& path) { entries += path.size(); });
  return entries;
}

template <class Index>
void FillScannerCsr(const ScannerRays& scanner, std::span<Index> rowStarts,
                    std::span<Index> columns, std::span<float> values) {
  const std::array<int, 3>& n = scanner.box.n;
  std::size_t entry = 0;
  rowStarts[0] = 0;
  ForEachScannerPath(scanner, [&](std::size_t r, const std::vector<VoxelStep>& path) {
    for (const VoxelStep& v : path) {
      columns[entry] = Index(team::VoxelIndex(n, v));
      values[entry] = v.length;
      ++entry;
    }
    rowStarts[r + 1] = Index(entry);
  });
}

template void FillScannerCsr<std::int32_t>(const ScannerRays&, std::span<std::int32_t>,
                                           std::span<std::int32_t>, std::span<float>);
template void FillScannerCsr<std::int64_t>(const ScannerRays&, std::span<std::int64_t>,
                                           std::span<std::int64_t>, std::span<float>);

}  // namespace quorvex

// ScannerRays' rays and its products on the team of projector_team.h.
#include "products/scanner_projector.h"

#include <array>
#include <stdexcept>
#include <string>

#include "products/projector_team.h"

namespace quorvex {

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

// Ray r's path through the box, or std::domain_error where its numbers lie outside the
// range the paths are exact for.
class PathOfRay {
 public:
  PathOfRay(const ScannerRays& scanner, const BoxGrid& grid)
      : scanner_(scanner), grid_(grid), extent_(ExtentOf(scanner)) {}
  void operator()(std::size_t r, std::vector<VoxelStep>& path) const {
    const RayEnds ends = RayAt(scanner_, r);
    if (!BoxPath(grid_, ends.from, ends.to, extent_, path)) {
      throw std::domain_error("ray " + std::to_string(r) +
                              " has a coordinate that is not 0 or of magnitude 1e-30 to 1e30");
    }
  }

 private:
  const ScannerRays& scanner_;
  const BoxGrid& grid_;
  RayExtent extent_;
};

std::size_t Identity(std::size_t r) { return r; }

}  // namespace

void ForwardProject(const ScannerRays& scanner, std::span<const float> volume,
                    std::span<float> projection, int threads) {
  const BoxGrid grid(scanner.box);
  team::ForwardPaths(RayCount(scanner), PathOfRay(scanner, grid), Identity, scanner.box.n, volume,
                     projection, threads);
}

void BackProject(const ScannerRays& scanner, std::span<const float> projection,
                 std::span<float> volume, int threads) {
  const BoxGrid grid(scanner.box);
  team::BackPaths(RayCount(scanner), PathOfRay(scanner, grid), Identity, scanner.box.n, projection,
                  volume, threads);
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

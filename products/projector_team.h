// The team of threads behind every product without a matrix, and the two products over
// any set of rays given by the path of each: forward (a ray's sum along its path) and back
// (each ray's value spread over its path), with bits that do not depend on the number of
// threads. The frame's projector and the scanner's share them.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <latch>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "geometry/voxel_path.h"
#include "products/projector.h"

namespace quorvex::team {

// The first failure of any thread of a team, rethrown by the caller once all have ended.
class FirstFailure {
 public:
  void Keep(std::exception_ptr e) {
    const std::lock_guard lock(mutex_);
    if (!first_) first_ = std::move(e);
    failed_.store(true, std::memory_order_relaxed);
  }
  bool Failed() const { return failed_.load(std::memory_order_relaxed); }
  void Rethrow() const {
    if (first_) std::rethrow_exception(first_);
  }

 private:
  std::mutex mutex_;
  std::exception_ptr first_;
  std::atomic<bool> failed_{false};
};

// Runs work(worker, workers, sync, failure) on up to `threads` threads, the calling one
// among them, and waits for all. The team's size is settled before any of them starts,
// so a thread the system refuses makes the team smaller rather than leaving the others
// waiting at the barrier. work must not throw past a barrier: it keeps its failures in
// failure, which is rethrown here.
template <class Work>
void RunTeam(int threads, Work work) {
  std::latch start(1);
  std::optional<std::barrier<>> sync;
  FirstFailure failure;
  int size = 1;
  const auto body = [&](int worker) {
    start.wait();
    try {
      work(worker, size, *sync, failure);
    } catch (...) {
      failure.Keep(std::current_exception());
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(std::size_t(std::max(threads - 1, 0)));
  for (int t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(body, t);
    } catch (const std::system_error&) {
      break;
    }
  }
  size = int(helpers.size()) + 1;
  sync.emplace(size);
  start.count_down();
  body(0);
  for (std::thread& h : helpers) h.join();
  failure.Rethrow();
}

// Voxel (i, j, k) of a volume of n[0] x n[1] x n[2] voxels (x, y, z), stored [k][j][i]:
// the system matrix's column order.
inline std::size_t VoxelIndex(const std::array<int, 3>& n, const VoxelStep& v) {
  return (std::size_t(v.k) * std::size_t(n[1]) + std::size_t(v.j)) * std::size_t(n[0]) +
         std::size_t(v.i);
}

// ForwardProject over any rays: ray r's path is pathOf(r, path) and its place in the
// projection slot(r); the volume has n voxels along x, y and z.
template <class PathOf, class Slot>
void ForwardPaths(std::size_t rays, PathOf pathOf, Slot slot, const std::array<int, 3>& n,
                  std::span<const float> volume, std::span<float> projection, int threads) {
  // Rays handed out a few at a time: each is one thread's from start to end.
  std::atomic<std::size_t> next{0};
  RunTeam(ProjectorThreads(threads), [&](int, int, std::barrier<>&, FirstFailure&) {
    std::vector<VoxelStep> path;
    for (;;) {
      const std::size_t begin = next.fetch_add(kRaysPerTake, std::memory_order_relaxed);
      if (begin >= rays) return;
      const std::size_t end = std::min(begin + kRaysPerTake, rays);
      for (std::size_t r = begin; r < end; ++r) {
        pathOf(r, path);
        double sum = 0;
        for (const VoxelStep& v : path) sum += double(v.length) * double(volume[VoxelIndex(n, v)]);
        projection[slot(r)] = float(sum);
      }
    }
  });
}

// BackProject over any rays, given as to ForwardPaths.
template <class PathOf, class Slot>
void BackPaths(std::size_t rays, PathOf pathOf, Slot slot, const std::array<int, 3>& n,
               std::span<const float> projection, std::span<float> volume, int threads) {
  const std::size_t voxels = std::size_t(n[0]) * std::size_t(n[1]) * std::size_t(n[2]);
  std::vector<double> sums(voxels, 0.0);
  const int team = ProjectorThreads(threads);
  if (team == 1) {
    // One thread adds each product where it belongs as it comes: ray order, then step
    // order, with nothing to sort.
    std::vector<VoxelStep> path;
    for (std::size_t r = 0; r < rays; ++r) {
      pathOf(r, path);
      const double p = projection[slot(r)];
      for (const VoxelStep& v : path) sums[VoxelIndex(n, v)] += double(v.length) * p;
    }
    for (std::size_t v = 0; v < voxels; ++v) volume[v] = float(sums[v]);
    return;
  }
  // A batch of rays goes in two steps. First each thread works out the paths of its
  // share of the batch (consecutive rays) and sorts their products by the thread that
  // owns their voxel. Then each thread adds into its own voxels the products of the
  // shares in the order of the rays. So every voxel receives its products in ray order
  // and then step order, whoever worked them out.
  //
  // A voxel's owner is ((i div 8) + j + k) mod threads: a path along any axis passes the
  // owners in turn, so the sums are shared out evenly whatever the rays' direction (a
  // share of consecutive rays lies in a narrow band of the grid, which whole slabs would
  // leave to one thread), and each run of 8 voxels along x, 64 bytes of sums, has one
  // owner, so two threads seldom write into the same cache line.
  const auto Owner = [](const VoxelStep& v, int size) {
    return std::size_t((v.i / 8 + v.j + v.k) % size);
  };
  // A product as the owner adds it: the voxel and the length, 8 bytes; a ray's
  // projection value comes first, in an entry of its own (voxel kRayValue), and applies to
  // the lengths after it. length * value in double is exact (two floats), so it is worked
  // out when added, not stored.
  struct Product {
    std::uint32_t voxel;
    float length;  // or the ray's projection value
  };
  constexpr std::uint32_t kRayValue = 0xFFFFFFFFu;
  // Two sets of buffers, used by turns: while a thread adds batch b's products, another
  // may already sort batch b + 1's into the other set, so one barrier a batch suffices.
  // [set][from][owner]: the products thread `from` worked out for the voxels of `owner`.
  std::vector<std::vector<Product>> byOwner(2 * std::size_t(team) * std::size_t(team));
  constexpr std::size_t kRaysPerShare = 256;
  RunTeam(team, [&](int w, int size, std::barrier<>& sync, FirstFailure& failure) {
    std::vector<VoxelStep> path;
    const std::size_t batch = kRaysPerShare * std::size_t(size);
    const auto products = [&](std::size_t b, int from) {
      return byOwner.begin() +
             std::ptrdiff_t(((b % 2) * std::size_t(size) + std::size_t(from)) * std::size_t(size));
    };
    for (std::size_t b = 0, b0 = 0; b0 < rays; ++b, b0 += batch) {
      if (!failure.Failed()) {
        try {
          const auto mine = products(b, w);
          for (int s = 0; s < size; ++s) mine[s].clear();
          const std::size_t begin = std::min(b0 + std::size_t(w) * kRaysPerShare, rays);
          const std::size_t end = std::min(begin + kRaysPerShare, rays);
          for (std::size_t r = begin; r < end; ++r) {
            pathOf(r, path);
            const float p = projection[slot(r)];
            for (int s = 0; s < size; ++s) mine[s].push_back({kRayValue, p});
            for (const VoxelStep& v : path) {
              mine[Owner(v, size)].push_back({std::uint32_t(VoxelIndex(n, v)), v.length});
            }
          }
        } catch (...) {
          failure.Keep(std::current_exception());
        }
      }
      // Every share of batch b is sorted, and every thread has added batch b - 1 (it did
      // so before sorting batch b), so batch b - 1's set may be reused for batch b + 1.
      sync.arrive_and_wait();
      if (!failure.Failed()) {
        for (int from = 0; from < size; ++from) {
          double value = 0;
          for (const Product& p : products(b, from)[w]) {
            if (p.voxel == kRayValue) {
              value = p.length;
            } else {
              sums[p.voxel] += double(p.length) * value;
            }
          }
        }
      }
    }
    // The last batch's sums done by every thread before the volume is written.
    sync.arrive_and_wait();
    if (failure.Failed()) return;
    const std::size_t begin = voxels * std::size_t(w) / std::size_t(size);
    const std::size_t end = voxels * std::size_t(w + 1) / std::size_t(size);
    for (std::size_t v = begin; v < end; ++v) volume[v] = float(sums[v]);
  });
}

}  // namespace quorvex::team

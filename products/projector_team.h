// The team of threads behind every product without a matrix, and forward over any set of
// rays given by the path of each (a ray's sum along its path), with bits that do not
// depend on the number of threads. The frame's projector and the scanner's share them.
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
                  std::span<const float> volume, std::span<float> projection, int threads,
                  const BetweenTakes& between) {
  // Rays handed out a few at a time: each is one thread's from start to end.
  std::atomic<std::size_t> next{0};
  RunTeam(ProjectorThreads(threads), [&](int worker, int, std::barrier<>&, FirstFailure& failure) {
    std::vector<VoxelStep> path;
    for (;;) {
      if (failure.Failed()) return;
      if (worker == 0 && between) between();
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

}  // namespace quorvex::team

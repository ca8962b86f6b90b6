// The allocations of one timed loop, as a benchmark counter. The count comes from the
// program's operator new (render/allocation_hook.h): only a program that links
// quorvex_allocation_hook counts.
#pragma once

#include <benchmark/benchmark.h>

#include "render/allocation_hook.h"

namespace quorvex::bench {

// The allocations made after its construction, per iteration of the timed loop, as the
// benchmark's counter "allocs".
class AllocationCount {
 public:
  AllocationCount() : start_(AllocationsSoFar()) {}
  long long Since() const { return AllocationsSoFar() - start_; }
  void Report(benchmark::State& state) const {
    state.counters["allocs"] =
        benchmark::Counter(double(Since()), benchmark::Counter::kAvgIterations);
  }

 private:
  long long start_;
};

}  // namespace quorvex::bench

// Counts the program's operator new calls, so that a benchmark can show how many
// allocations one redraw makes. Only a program that links allocation_count.cpp counts.
#pragma once

#include <benchmark/benchmark.h>

namespace quorvex::bench {

// The operator new calls of the whole program so far.
long long AllocationsSoFar();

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

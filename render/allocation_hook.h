// The program's one replacement of operator new: it counts every allocation, so that a
// benchmark or a test can show how many one redraw makes, and can be told to fail above
// a size, for tests of what the program does when memory runs out. Only programs that
// link the library quorvex_allocation_hook get it; it works under AddressSanitizer too,
// where a child under setrlimit(RLIMIT_AS) cannot run.
#pragma once

#include <cstddef>

namespace quorvex {

// The operator new calls of the whole program so far.
long long AllocationsSoFar();

// While one exists, every operator new of more than maxBytes throws std::bad_alloc (the
// nothrow forms return null), as a process out of memory would answer it.
class AllocationLimit {
 public:
  explicit AllocationLimit(std::size_t maxBytes);
  ~AllocationLimit();
  AllocationLimit(const AllocationLimit&) = delete;
  AllocationLimit& operator=(const AllocationLimit&) = delete;

  // How many requests were refused so far.
  static long Refused();
};

}  // namespace quorvex

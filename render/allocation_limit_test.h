// AllocationLimit: makes operator new fail above a size, for tests of what a program
// does when memory runs out. Only programs that link allocation_limit_test.cpp get the
// hook; it works under AddressSanitizer too, where a setrlimit(RLIMIT_AS) child cannot run.
#pragma once

#include <cstddef>

namespace quorvex::testing {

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

}  // namespace quorvex::testing

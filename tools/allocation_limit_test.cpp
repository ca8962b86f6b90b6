// Loaded into quorvex-render by the misuse test (LD_PRELOAD) to run it out of memory
// part-way: once QUORVEX_FAIL_ALLOCATIONS_AFTER allocations of at least
// QUORVEX_FAIL_ALLOCATIONS_FROM bytes have succeeded, every further one throws
// std::bad_alloc, as it does once memory runs out; smaller ones go on succeeding.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::size_t Setting(const char* name, std::size_t otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::size_t(std::strtoull(value, nullptr, 10)) : otherwise;
}

std::atomic<std::size_t> gLarge{0};

}  // namespace

// The C++ library's own operator delete frees what these give (malloc's memory).
void* operator new(std::size_t size) {
  static const std::size_t from = Setting("QUORVEX_FAIL_ALLOCATIONS_FROM", SIZE_MAX);
  static const std::size_t after = Setting("QUORVEX_FAIL_ALLOCATIONS_AFTER", 0);
  if (size >= from && gLarge.fetch_add(1) >= after) throw std::bad_alloc();
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }

// The replaced operator new behind AllocationsSoFar and AllocationLimit. Every form but
// the aligned ones is replaced, so that none goes around the count or the limit (the
// sanitizers bring their own of each); nothing measured asks for extended alignment.
#include "render/allocation_hook.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

std::atomic<long long> gAllocations{0};
std::atomic<std::size_t> gMaxBytes{std::numeric_limits<std::size_t>::max()};
std::atomic<long> gRefused{0};

void* Allocate(std::size_t size) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (size > gMaxBytes.load(std::memory_order_relaxed)) {
    gRefused.fetch_add(1, std::memory_order_relaxed);
    return nullptr;
  }
  return std::malloc(size ? size : 1);
}

void* AllocateOrThrow(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace quorvex {

long long AllocationsSoFar() { return gAllocations.load(std::memory_order_relaxed); }

AllocationLimit::AllocationLimit(std::size_t maxBytes) { gMaxBytes.store(maxBytes); }

AllocationLimit::~AllocationLimit() { gMaxBytes.store(std::numeric_limits<std::size_t>::max()); }

long AllocationLimit::Refused() { return gRefused.load(); }

}  // namespace quorvex

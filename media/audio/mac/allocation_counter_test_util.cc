#include "media/audio/mac/allocation_counter_test_util.h"

#include <stdlib.h>

#include <new>

namespace {

thread_local int* g_allocation_count = nullptr;

void* CountedAllocate(size_t size) {
  if (g_allocation_count)
    ++*g_allocation_count;
  return malloc(size ? size : 1);
}

}  // namespace

// The process's operator new, so that the counter sees every allocation of
// C++ code; it allocates as the default one does.
void* operator new(size_t size) {
  void* p = CountedAllocate(size);
  if (!p)
    throw std::bad_alloc();
  return p;
}

void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocate(size);
}

void operator delete(void* p) noexcept {
  free(p);
}

void operator delete(void* p, size_t) noexcept {
  free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
  free(p);
}

namespace media {

ScopedAllocationCounter::ScopedAllocationCounter() : previous_(g_allocation_count) {
  g_allocation_count = &count_;
}

ScopedAllocationCounter::~ScopedAllocationCounter() {
  g_allocation_count = previous_;
}

}  // namespace media

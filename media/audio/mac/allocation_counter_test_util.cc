#include "media/audio/mac/allocation_counter_test_util.h"

#include <stdlib.h>

#include <mutex>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define ORBELLE_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORBELLE_SANITIZER_ALLOCATOR 1
#endif

#if defined(ORBELLE_SANITIZER_ALLOCATOR)
#include <sanitizer/allocator_interface.h>
#endif

namespace {

thread_local int* g_allocation_count = nullptr;

void Count() {
  if (g_allocation_count)
    ++*g_allocation_count;
}

}  // namespace

#if defined(ORBELLE_SANITIZER_ALLOCATOR)

// The sanitizer owns operator new; its hooks see every allocation.
namespace {

void MallocHook(const volatile void*, size_t) {
  Count();
}

void FreeHook(const volatile void*) {}

void InstallHooks() {
  static std::once_flag once;
  std::call_once(once, [] { __sanitizer_install_malloc_and_free_hooks(&MallocHook, &FreeHook); });
}

}  // namespace

#else

namespace {

void InstallHooks() {}

void* CountedAllocate(size_t size) {
  Count();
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

#endif

namespace media {

ScopedAllocationCounter::ScopedAllocationCounter() : previous_(g_allocation_count) {
  InstallHooks();
  g_allocation_count = &count_;
}

ScopedAllocationCounter::~ScopedAllocationCounter() {
  g_allocation_count = previous_;
}

}  // namespace media

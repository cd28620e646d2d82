#ifndef BASE_ALLOCATOR_ALLOCATOR_SHIM_H_
#define BASE_ALLOCATOR_ALLOCATOR_SHIM_H_

#include <stddef.h>

namespace base {
namespace allocator {

// One link of the chain through which heap operations are routed. Each
// function gets its own record first and the allocator's opaque context
// last; a record that is not the last must forward to `next` itself.
struct AllocatorDispatch {
  using AllocFn = void*(const AllocatorDispatch* self, size_t size, void* context);
  using AllocZeroInitializedFn = void*(const AllocatorDispatch* self,
                                       size_t n,
                                       size_t size,
                                       void* context);
  using AllocAlignedFn = void*(const AllocatorDispatch* self,
                               size_t alignment,
                               size_t size,
                               void* context);
  using ReallocFn = void*(const AllocatorDispatch* self,
                          void* address,
                          size_t size,
                          void* context);
  using FreeFn = void(const AllocatorDispatch* self, void* address, void* context);
  using GetSizeEstimateFn = size_t(const AllocatorDispatch* self,
                                   void* address,
                                   void* context);
  using BatchMallocFn = unsigned(const AllocatorDispatch* self,
                                 size_t size,
                                 void** results,
                                 unsigned num_requested,
                                 void* context);
  using BatchFreeFn = void(const AllocatorDispatch* self,
                           void** to_be_freed,
                           unsigned num_to_be_freed,
                           void* context);
  using FreeDefiniteSizeFn = void(const AllocatorDispatch* self,
                                  void* address,
                                  size_t size,
                                  void* context);

  AllocFn* const alloc_function;
  AllocZeroInitializedFn* const alloc_zero_initialized_function;
  AllocAlignedFn* const alloc_aligned_function;
  ReallocFn* const realloc_function;
  FreeFn* const free_function;
  GetSizeEstimateFn* const get_size_estimate_function;
  BatchMallocFn* const batch_malloc_function;
  BatchFreeFn* const batch_free_function;
  FreeDefiniteSizeFn* const free_definite_size_function;

  const AllocatorDispatch* next;

  // The last link: the C library's allocator.
  static const AllocatorDispatch default_dispatch;
};

// Makes `dispatch` the first link of the chain. It must live for the rest of
// the process; links are never removed.
void InsertAllocatorDispatch(AllocatorDispatch* dispatch);

// The first link of the chain.
const AllocatorDispatch* GetAllocatorDispatchChainHeadForTesting();

}  // namespace allocator

// Allocations that report failure instead of ending the process.
bool UncheckedMalloc(size_t size, void** result);
bool UncheckedCalloc(size_t num_items, size_t size, void** result);

// Nothing to do on this platform.
void EnableTerminationOnHeapCorruption();

}  // namespace base

#endif  // BASE_ALLOCATOR_ALLOCATOR_SHIM_H_

#include "base/allocator/allocator_shim.h"

#include <malloc.h>
#include <stdlib.h>

#include <atomic>

#include "base/logging.h"

namespace base {
namespace allocator {

namespace {

// The default link forwards to glibc's allocator; the context is unused.

void* MallocImpl(const AllocatorDispatch*, size_t size, void*) {
  return malloc(size);
}

void* CallocImpl(const AllocatorDispatch*, size_t n, size_t size, void*) {
  return calloc(n, size);
}

void* MemalignImpl(const AllocatorDispatch*, size_t alignment, size_t size, void*) {
  return memalign(alignment, size);
}

void* ReallocImpl(const AllocatorDispatch*, void* address, size_t size, void*) {
  return realloc(address, size);
}

void FreeImpl(const AllocatorDispatch*, void* address, void*) {
  free(address);
}

size_t GetSizeEstimateImpl(const AllocatorDispatch*, void* address, void*) {
  return address ? malloc_usable_size(address) : 0;
}

unsigned BatchMallocImpl(const AllocatorDispatch*,
                         size_t size,
                         void** results,
                         unsigned num_requested,
                         void*) {
  unsigned allocated = 0;
  while (allocated < num_requested) {
    void* block = malloc(size);
    if (!block)
      break;
    results[allocated++] = block;
  }
  return allocated;
}

void BatchFreeImpl(const AllocatorDispatch*, void** to_be_freed, unsigned count, void*) {
  for (unsigned i = 0; i < count; ++i)
    free(to_be_freed[i]);
}

void FreeDefiniteSizeImpl(const AllocatorDispatch*, void* address, size_t, void*) {
  free(address);
}

std::atomic<const AllocatorDispatch*> g_chain_head{&AllocatorDispatch::default_dispatch};

}  // namespace

const AllocatorDispatch AllocatorDispatch::default_dispatch = {
    &MallocImpl,       &CallocImpl,          &MemalignImpl,
    &ReallocImpl,      &FreeImpl,            &GetSizeEstimateImpl,
    &BatchMallocImpl,  &BatchFreeImpl,       &FreeDefiniteSizeImpl,
    nullptr,
};

void InsertAllocatorDispatch(AllocatorDispatch* dispatch) {
  // Losing the race this often means something is badly wrong.
  const int kMaxRetries = 7;
  for (int i = 0; i < kMaxRetries; ++i) {
    const AllocatorDispatch* chain_head = g_chain_head.load(std::memory_order_relaxed);
    dispatch->next = chain_head;
    // Whoever sees the new head must also see its `next`.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (g_chain_head.compare_exchange_strong(chain_head, dispatch))
      return;
  }
  CHECK(false);
}

const AllocatorDispatch* GetAllocatorDispatchChainHeadForTesting() {
  return g_chain_head.load(std::memory_order_acquire);
}

}  // namespace allocator

bool UncheckedMalloc(size_t size, void** result) {
  *result = malloc(size);
  return *result != nullptr;
}

bool UncheckedCalloc(size_t num_items, size_t size, void** result) {
  *result = calloc(num_items, size);
  return *result != nullptr;
}

void EnableTerminationOnHeapCorruption() {}

}  // namespace base

/*
 * Counts heap operations per thread by hooking into the allocator's dispatch chain. Each hook
 * forwards to the next dispatch entry and records allocations or frees in a record kept in
 * thread-local storage. A tracker measures a scope by saving that record and zeroing it at Start,
 * then merging or restoring the saved counts at Stop. EnableHeapTracking must come first, since it
 * sets up the storage slot that both the hooks and Start rely on. Because there is one record per
 * thread, nested scopes must be stopped in reverse order.
 */
#include "base/debug/thread_heap_usage_tracker.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <new>

#include "base/allocator/allocator_shim.h"
#include "base/hot_flags.h"
#include "base/logging.h"
#include "base/threading/thread_local_storage.h"

namespace base {
namespace debug {

namespace {

using base::allocator::AllocatorDispatch;

// Stored while the thread's record is being allocated or destroyed; nothing
// is recorded meanwhile, so those heap operations neither count nor recurse.
ThreadHeapUsage* const kInitializationSentinel =
    reinterpret_cast<ThreadHeapUsage*>(~static_cast<uintptr_t>(1));
ThreadHeapUsage* const kTeardownSentinel =
    reinterpret_cast<ThreadHeapUsage*>(~static_cast<uintptr_t>(0));

ThreadLocalStorage::StaticSlot g_thread_allocator_usage = {};

// The slot's clean-up function, given the value the thread had stored.
void FreeThreadHeapUsage(void* thread_heap_usage) {
  if (thread_heap_usage == kTeardownSentinel)
    return;  // Called again after the slot was set below.
  DCHECK(thread_heap_usage != kInitializationSentinel);
  // Must precede the delete, which itself passes through the free hook: that hook would otherwise
  // count into the record being destroyed.
  g_thread_allocator_usage.Set(kTeardownSentinel);
  delete static_cast<ThreadHeapUsage*>(thread_heap_usage);
}

// The calling thread's record, made on first use; null while a sentinel is
// stored.
ThreadHeapUsage* GetOrCreateThreadUsage() {
  auto* usage = static_cast<ThreadHeapUsage*>(g_thread_allocator_usage.Get());
  if (usage == kInitializationSentinel || usage == kTeardownSentinel)
    return nullptr;
  if (usage)
    return usage;
  // Must precede the allocation below, which re-enters this function through the allocation hook
  // and would otherwise recurse without end.
  g_thread_allocator_usage.Set(kInitializationSentinel);
  usage = new ThreadHeapUsage();
  memset(usage, 0, sizeof(*usage));
  g_thread_allocator_usage.Set(usage);
  return usage;
}

size_t GetAllocSizeEstimate(const AllocatorDispatch* next, void* ptr, void* context) {
  if (!ptr)
    return 0;
  return next->get_size_estimate_function(next, ptr, context);
}

// Counts the allocator's estimate of the block rather than the requested size. A request of 100
// bytes with an estimate of 112 adds 112 to the bytes and 12 to the overhead. If the size or the
// estimate is zero, only the requested size is added, and overhead and peak stay as they are. A
// failed allocation is not counted.
void RecordAlloc(const AllocatorDispatch* next, void* ptr, size_t size, void* context) {
  ThreadHeapUsage* usage = GetOrCreateThreadUsage();
  if (!ptr || !usage)
    return;
  usage->alloc_ops++;
  size_t estimate = GetAllocSizeEstimate(next, ptr, context);
  if (size && estimate) {
    usage->alloc_bytes += estimate;
    usage->alloc_overhead_bytes += estimate - size;
    // A scope may free more than it allocated, for instance blocks made before it began. The first
    // test keeps the unsigned subtraction from wrapping into a huge peak.
    if (usage->alloc_bytes > usage->free_bytes &&
        usage->alloc_bytes - usage->free_bytes > usage->max_allocated_bytes) {
      usage->max_allocated_bytes = usage->alloc_bytes - usage->free_bytes;
    }
  } else {
    usage->alloc_bytes += size;
  }
}

void RecordFree(const AllocatorDispatch* next, void* ptr, void* context) {
  ThreadHeapUsage* usage = GetOrCreateThreadUsage();
  if (!usage)
    return;
  usage->free_ops++;
  // The estimate needs a live block, so callers record a free before passing it on.
  usage->free_bytes += GetAllocSizeEstimate(next, ptr, context);
}

void* AllocFn(const AllocatorDispatch* self, size_t size, void* context) {
  const AllocatorDispatch* const next = self->next;
  // The allocation comes first, since recording needs the resulting pointer to ask for its size.
  void* ret = next->alloc_function(next, size, context);
  RecordAlloc(next, ret, size, context);
  return ret;
}

void* AllocZeroInitializedFn(const AllocatorDispatch* self,
                             size_t n,
                             size_t size,
                             void* context) {
  const AllocatorDispatch* const next = self->next;
  void* ret = next->alloc_zero_initialized_function(next, n, size, context);
  RecordAlloc(next, ret, n * size, context);
  return ret;
}

void* AllocAlignedFn(const AllocatorDispatch* self,
                     size_t alignment,
                     size_t size,
                     void* context) {
  const AllocatorDispatch* const next = self->next;
  void* ret = next->alloc_aligned_function(next, alignment, size, context);
  RecordAlloc(next, ret, size, context);
  return ret;
}

void* ReallocFn(const AllocatorDispatch* self, void* address, size_t size, void* context) {
  const AllocatorDispatch* const next = self->next;
  // A reallocation counts as a free and then an allocation. The old block's size has to be read
  // now, as the call below may release the block.
  if (address)
    RecordFree(next, address, context);
  void* ret = next->realloc_function(next, address, size, context);
  // Resizing to zero bytes counts as a free alone.
  if (ret && size)
    RecordAlloc(next, ret, size, context);
  return ret;
}

void FreeFn(const AllocatorDispatch* self, void* address, void* context) {
  const AllocatorDispatch* const next = self->next;
  if (address)
    RecordFree(next, address, context);
  next->free_function(next, address, context);
}

size_t GetSizeEstimateFn(const AllocatorDispatch* self, void* address, void* context) {
  const AllocatorDispatch* const next = self->next;
  return next->get_size_estimate_function(next, address, context);
}

unsigned BatchMallocFn(const AllocatorDispatch* self,
                       size_t size,
                       void** results,
                       unsigned num_requested,
                       void* context) {
  const AllocatorDispatch* const next = self->next;
  unsigned count = next->batch_malloc_function(next, size, results, num_requested, context);
  // Fewer blocks than requested may come back, so only the first count entries are read.
  for (unsigned i = 0; i < count; ++i)
    RecordAlloc(next, results[i], size, context);
  return count;
}

void BatchFreeFn(const AllocatorDispatch* self,
                 void** to_be_freed,
                 unsigned num_to_be_freed,
                 void* context) {
  const AllocatorDispatch* const next = self->next;
  for (unsigned i = 0; i < num_to_be_freed; ++i) {
    // Null entries are not counted, but the array is still passed on whole.
    if (to_be_freed[i])
      RecordFree(next, to_be_freed[i], context);
  }
  next->batch_free_function(next, to_be_freed, num_to_be_freed, context);
}

void FreeDefiniteSizeFn(const AllocatorDispatch* self, void* address, size_t size, void* context) {
  const AllocatorDispatch* const next = self->next;
  if (address)
    RecordFree(next, address, context);
  next->free_definite_size_function(next, address, size, context);
}

// The entries are matched to the dispatch fields by position. The final null is the next pointer,
// which the hooks follow without a check, so it must be set before any of them runs.
AllocatorDispatch g_allocator_hooks = {
    &AllocFn,       &AllocZeroInitializedFn, &AllocAlignedFn,
    &ReallocFn,     &FreeFn,                 &GetSizeEstimateFn,
    &BatchMallocFn, &BatchFreeFn,            &FreeDefiniteSizeFn,
    nullptr,
};

}  // namespace

HOT_FLAG bool ThreadHeapUsageTracker::heap_tracking_enabled_ = false;

ThreadHeapUsageTracker::ThreadHeapUsageTracker() : thread_usage_(nullptr) {
  memset(&usage_, 0, sizeof(usage_));
}

ThreadHeapUsageTracker::~ThreadHeapUsageTracker() {
  DCHECK(thread_checker_.CalledOnValidThread());
  // A tracker still running is folded into the enclosing scope, so its counts are not lost and the
  // outer counts return to the thread's record.
  if (thread_usage_ != nullptr)
    Stop(false);
}

void ThreadHeapUsageTracker::Start() {
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(g_thread_allocator_usage.initialized());
  thread_usage_ = GetOrCreateThreadUsage();
  CHECK(thread_usage_) << "A tracker cannot start while the thread's record is "
                          "being made or destroyed";
  // While the tracker runs, usage_ holds the enclosing scope's counts; after Stop it holds this
  // scope's own.
  usage_ = *thread_usage_;
  // From here on the thread's record counts this scope only.
  memset(thread_usage_, 0, sizeof(*thread_usage_));
}

void ThreadHeapUsageTracker::Stop(bool usage_is_exclusive) {
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK_NE(nullptr, thread_usage_);
  // Copied first, because both branches overwrite the thread's record and the result is still
  // needed at the end.
  ThreadHeapUsage current = *thread_usage_;
  if (usage_is_exclusive) {
    // Hide this scope from the enclosing one.
    *thread_usage_ = usage_;
  } else {
    // Fold this scope into the enclosing one.
    if (current.max_allocated_bytes) {
      // The inner peak sits on top of what the outer scope still held when the inner one began.
      // With 1000 bytes allocated, 400 freed and a peak of 800 outside, an inner peak of 300 gives
      // 600 + 300 = 900, which becomes the new peak.
      uint64_t outer_net_alloc_bytes = usage_.alloc_bytes - usage_.free_bytes;
      thread_usage_->max_allocated_bytes =
          std::max(usage_.max_allocated_bytes,
                   outer_net_alloc_bytes + current.max_allocated_bytes);
    } else {
      // An inner scope without a peak keeps the outer one.
      thread_usage_->max_allocated_bytes = usage_.max_allocated_bytes;
    }
    thread_usage_->alloc_ops += usage_.alloc_ops;
    thread_usage_->alloc_bytes += usage_.alloc_bytes;
    thread_usage_->alloc_overhead_bytes += usage_.alloc_overhead_bytes;
    thread_usage_->free_ops += usage_.free_ops;
    thread_usage_->free_bytes += usage_.free_bytes;
  }
  // Null marks the tracker as stopped, so the destructor does not stop it again.
  thread_usage_ = nullptr;
  usage_ = current;
}

// static
void ThreadHeapUsageTracker::EnableHeapTracking() {
  // The slot must be ready before the hooks are inserted, since the first hooked allocation
  // already reads it.
  if (!g_thread_allocator_usage.initialized())
    g_thread_allocator_usage.Initialize(FreeThreadHeapUsage);
  // Inserting the same dispatch entry twice would corrupt the chain, so a second call is fatal.
  CHECK_EQ(false, heap_tracking_enabled_) << "No double-enabling.";
  heap_tracking_enabled_ = true;
  base::allocator::InsertAllocatorDispatch(&g_allocator_hooks);
}

// static

// static
base::allocator::AllocatorDispatch* ThreadHeapUsageTracker::GetDispatchForTesting() {
  return &g_allocator_hooks;
}

}  // namespace debug
}  // namespace base

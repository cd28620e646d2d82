#ifndef BASE_DEBUG_THREAD_HEAP_USAGE_TRACKER_H_
#define BASE_DEBUG_THREAD_HEAP_USAGE_TRACKER_H_

#include <stdint.h>

#include "base/macros.h"
#include "base/threading/thread_checker_impl.h"

namespace base {
namespace allocator {
struct AllocatorDispatch;
}

namespace debug {

// The heap operations of one thread within a scope.
struct ThreadHeapUsage {
  uint64_t alloc_ops;
  // The allocator's size estimate where known, else the requested size.
  uint64_t alloc_bytes;
  // Estimate minus requested size, summed.
  uint64_t alloc_overhead_bytes;
  uint64_t free_ops;
  uint64_t free_bytes;
  // The peak of alloc_bytes - free_bytes within the scope.
  uint64_t max_allocated_bytes;
};

// Counts the calling thread's heap usage between Start and Stop. Trackers
// nest: an inner one sees only its own scope, and on Stop either hides that
// usage from the outer scope (exclusive) or adds it in.
class ThreadHeapUsageTracker {
 public:
  ThreadHeapUsageTracker();
  ~ThreadHeapUsageTracker();

  void Start();
  void Stop(bool usage_is_exclusive);

  // After Stop: the usage of the stopped scope.
  const ThreadHeapUsage& usage() const { return usage_; }

  // Routes the process's allocator chain through the tracking hooks. Once
  // only, and never undone.
  static void EnableHeapTracking();
  // Inline: every task's stopwatch asks.
  static bool IsHeapTrackingEnabled() { return heap_tracking_enabled_; }

  static base::allocator::AllocatorDispatch* GetDispatchForTesting();

 private:
  static bool heap_tracking_enabled_;

  ThreadCheckerImpl thread_checker_;
  // The outer scope's usage while started; this scope's usage once stopped.
  ThreadHeapUsage usage_;
  ThreadHeapUsage* thread_usage_;

  DISALLOW_COPY_AND_ASSIGN(ThreadHeapUsageTracker);
};

}  // namespace debug
}  // namespace base

#endif  // BASE_DEBUG_THREAD_HEAP_USAGE_TRACKER_H_

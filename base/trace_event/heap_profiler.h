#ifndef BASE_TRACE_EVENT_HEAP_PROFILER_H_
#define BASE_TRACE_EVENT_HEAP_PROFILER_H_

#include "base/macros.h"
#include "base/trace_event/heap_profiler_allocation_context_tracker.h"

namespace base {
namespace trace_event {

// Attributes the allocations of a scope (a task, an I/O notification) to
// |task_context|, usually the posting file. Costs one flag test while heap
// profiling is off.
class HeapProfilerScopedTaskExecutionTracker {
 public:
  explicit HeapProfilerScopedTaskExecutionTracker(const char* task_context)
      : context_(task_context) {
    if (AllocationContextTracker::capture_mode() !=
        AllocationContextTracker::CaptureMode::DISABLED) {
      tracker_ = AllocationContextTracker::GetInstanceForCurrentThread();
      if (tracker_)
        tracker_->PushCurrentTaskContext(context_);
    }
  }

  ~HeapProfilerScopedTaskExecutionTracker() {
    if (tracker_)
      tracker_->PopCurrentTaskContext(context_);
  }

 private:
  const char* const context_;
  AllocationContextTracker* tracker_ = nullptr;

  DISALLOW_COPY_AND_ASSIGN(HeapProfilerScopedTaskExecutionTracker);
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_HEAP_PROFILER_H_

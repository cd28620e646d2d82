#ifndef BASE_TRACE_EVENT_HEAP_PROFILER_ALLOCATION_CONTEXT_TRACKER_H_
#define BASE_TRACE_EVENT_HEAP_PROFILER_ALLOCATION_CONTEXT_TRACKER_H_

#include <stdint.h>

#include <atomic>
#include <vector>

#include "base/macros.h"

namespace base {
namespace trace_event {

// The per-thread context that heap profiling attributes allocations to: the
// trace events open on the thread and the task contexts it runs in.
class AllocationContextTracker {
 public:
  enum class CaptureMode : int32_t {
    DISABLED = 0,
    PSEUDO_STACK = 1,
  };

  // A trace event on the pseudo stack; names compare by address.
  struct PseudoStackFrame {
    const char* trace_event_category;
    const char* trace_event_name;

    bool operator==(const PseudoStackFrame& other) const {
      return trace_event_category == other.trace_event_category &&
             trace_event_name == other.trace_event_name;
    }
  };

  static constexpr size_t kMaxStackDepth = 128;
  static constexpr size_t kMaxTaskDepth = 16;

  static void SetCaptureMode(CaptureMode mode);
  static CaptureMode capture_mode() {
    return static_cast<CaptureMode>(capture_mode_.load(std::memory_order_relaxed));
  }

  // The calling thread's tracker; null while it is being created (an
  // allocation made by its own construction).
  static AllocationContextTracker* GetInstanceForCurrentThread();

  static void SetCurrentThreadName(const char* name);

  void PushPseudoStackFrame(PseudoStackFrame stack_frame);
  void PopPseudoStackFrame(PseudoStackFrame stack_frame);

  void PushCurrentTaskContext(const char* context);
  void PopCurrentTaskContext(const char* context);

  const std::vector<PseudoStackFrame>& pseudo_stack() const { return pseudo_stack_; }
  const std::vector<const char*>& task_contexts() const { return task_contexts_; }
  const char* thread_name() const { return thread_name_; }

  ~AllocationContextTracker();

 private:
  AllocationContextTracker();

  static std::atomic<int32_t> capture_mode_;

  std::vector<PseudoStackFrame> pseudo_stack_;
  const char* thread_name_ = nullptr;
  std::vector<const char*> task_contexts_;

  DISALLOW_COPY_AND_ASSIGN(AllocationContextTracker);
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_HEAP_PROFILER_ALLOCATION_CONTEXT_TRACKER_H_

#ifndef BASE_DEBUG_TASK_ANNOTATOR_H_
#define BASE_DEBUG_TASK_ANNOTATOR_H_

#include <stdint.h>

#include <array>
#include <utility>

#include "base/compiler_specific.h"
#include "base/debug/activity_tracker.h"
#include "base/debug/alias.h"
#include "base/debug/thread_heap_usage_tracker.h"
#include "base/macros.h"
#include "base/pending_task.h"
#include "base/trace_event/trace_event.h"
#include "base/tracked_objects.h"

namespace base {
namespace debug {

// Marks a task's queueing and running in the trace log, linking the two
// with a flow, and keeps the posting chain on the stack for crash dumps.
class TaskAnnotator {
 public:
  TaskAnnotator();
  ~TaskAnnotator();

  // Called under the queue's lock when `pending_task` is queued. Inline up
  // to the test of the flow category: every post makes it.
  void DidQueueTask(const char* queue_function, const PendingTask& pending_task) {
    bool flow_enabled;
    TRACE_EVENT_CATEGORY_GROUP_ENABLED(TRACE_DISABLED_BY_DEFAULT("toplevel.flow"), &flow_enabled);
    if (UNLIKELY(flow_enabled))
      AddQueueFlowEvent(queue_function, pending_task);
  }

  // Runs the task, consuming its closure. With every hook off (no flow
  // tracing, no activity tracker, no tracking now or at the post, no heap
  // tracking) it costs a test of each, inline. Tracking is never switched
  // off again, so a task posted and run untracked records nothing anyway.
  ALWAYS_INLINE void RunTask(const char* queue_function, PendingTask* pending_task) {
    bool flow_enabled;
    TRACE_EVENT_CATEGORY_GROUP_ENABLED(TRACE_DISABLED_BY_DEFAULT("toplevel.flow"), &flow_enabled);
    if (LIKELY(!flow_enabled && !GlobalActivityTracker::Get() &&
               !tracked_objects::ThreadData::TrackingStatus() && !pending_task->birth &&
               !ThreadHeapUsageTracker::IsHeapTrackingEnabled())) {
      RunWithBacktrace(pending_task);
      return;
    }
    RunTaskWithHooks(queue_function, pending_task);
  }

 private:
  // The traced half of DidQueueTask.
  NOINLINE void AddQueueFlowEvent(const char* queue_function, const PendingTask& pending_task);

  // RunTask with at least one hook on.
  NOINLINE void RunTaskWithHooks(const char* queue_function, PendingTask* pending_task);

  // Keeps the task's posting chain on the stack while it runs, so a crash
  // inside it shows where it and its ancestors were posted.
  static ALWAYS_INLINE void RunWithBacktrace(PendingTask* pending_task) {
    std::array<const void*, 5> task_backtrace;
    task_backtrace[0] = pending_task->location.program_counter();
    for (size_t i = 0; i < pending_task->parent_trace.size(); ++i)
      task_backtrace[i + 1] = pending_task->parent_trace[i];
    debug::Alias(&task_backtrace);

    std::move(pending_task->closure).Run();
  }

  // Links a task's queueing and running events.
  uint64_t GetTaskTraceID(const PendingTask& task) const;

  DISALLOW_COPY_AND_ASSIGN(TaskAnnotator);
};

}  // namespace debug
}  // namespace base

#endif  // BASE_DEBUG_TASK_ANNOTATOR_H_

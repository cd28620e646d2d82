#include "base/debug/task_annotator.h"

#include <array>

#include "base/compiler_specific.h"
#include "base/debug/activity_tracker.h"
#include "base/debug/alias.h"
#include "base/debug/thread_heap_usage_tracker.h"
#include "base/pending_task.h"
#include "base/trace_event/trace_event.h"
#include "base/tracked_objects.h"

namespace base {
namespace debug {

TaskAnnotator::TaskAnnotator() {}

TaskAnnotator::~TaskAnnotator() {}

namespace {

// The traced half of DidQueueTask, apart so that the untraced half, run
// under the queue's lock for every post, is a test and a return.
NOINLINE void AddQueueFlowEvent(const char* queue_function, uint64_t trace_id) {
  TRACE_EVENT_WITH_FLOW0(TRACE_DISABLED_BY_DEFAULT("toplevel.flow"), queue_function,
                         TRACE_ID_MANGLE(trace_id), TRACE_EVENT_FLAG_FLOW_OUT);
  // Only the trace site reads them.
  ALLOW_UNUSED_LOCAL(queue_function);
  ALLOW_UNUSED_LOCAL(trace_id);
}

}  // namespace

void TaskAnnotator::DidQueueTask(const char* queue_function, const PendingTask& pending_task) {
  bool flow_enabled;
  TRACE_EVENT_CATEGORY_GROUP_ENABLED(TRACE_DISABLED_BY_DEFAULT("toplevel.flow"), &flow_enabled);
  if (UNLIKELY(flow_enabled))
    AddQueueFlowEvent(queue_function, GetTaskTraceID(pending_task));
}

namespace {

// Kept on the stack so a crash inside the task shows where it and its
// ancestors were posted.
ALWAYS_INLINE void RunWithBacktrace(PendingTask* pending_task) {
  std::array<const void*, 5> task_backtrace;
  task_backtrace[0] = pending_task->location.program_counter();
  for (size_t i = 0; i < pending_task->parent_trace.size(); ++i)
    task_backtrace[i + 1] = pending_task->parent_trace[i];
  debug::Alias(&task_backtrace);

  std::move(pending_task->closure).Run();
}

}  // namespace

void TaskAnnotator::RunTask(const char* queue_function, PendingTask* pending_task) {
  // With every hook off (no flow tracing, no activity tracker, no tracking
  // now or at the post, no heap tracking) a task costs one test of each.
  // Tracking is never switched off again, so a task posted untracked and
  // run untracked records nothing either way.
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

void TaskAnnotator::RunTaskWithHooks(const char* queue_function, PendingTask* pending_task) {
  // The call site's program counter is taken only for a tracker to keep.
  ScopedTaskRunActivity task_activity(
      GlobalActivityTracker::Get() ? tracked_objects::GetProgramCounter() : nullptr,
      *pending_task);
  tracked_objects::TaskStopwatch stopwatch;
  stopwatch.Start();
  tracked_objects::Duration queue_duration =
      stopwatch.StartTime() - (pending_task->run_at.is_null()
                                   ? pending_task->post_time
                                   : tracked_objects::TrackedTime(pending_task->run_at));

  TRACE_EVENT_WITH_FLOW1(TRACE_DISABLED_BY_DEFAULT("toplevel.flow"), queue_function,
                         TRACE_ID_MANGLE(GetTaskTraceID(*pending_task)),
                         TRACE_EVENT_FLAG_FLOW_IN, "queue_duration",
                         queue_duration.InMilliseconds());
  ALLOW_UNUSED_LOCAL(queue_function);
  ALLOW_UNUSED_LOCAL(queue_duration);

  RunWithBacktrace(pending_task);

  stopwatch.Stop();
  tracked_objects::ThreadData::TallyRunOnNamedThreadIfTracking(*pending_task, stopwatch);
}

uint64_t TaskAnnotator::GetTaskTraceID(const PendingTask& task) const {
  return (static_cast<uint64_t>(task.sequence_number) << 32) |
         ((static_cast<uint64_t>(reinterpret_cast<intptr_t>(this)) << 32) >> 32);
}

}  // namespace debug
}  // namespace base

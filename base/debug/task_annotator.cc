/*
 * Holds the slower paths of queueing and running a task, taken when some hook is on. Queueing
 * emits an outgoing flow event and running emits the matching incoming one, tied by an ID that
 * both compute from the task and the annotator. The run itself is timed by a stopwatch, whose
 * result is tallied afterwards.
 */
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

void TaskAnnotator::AddQueueFlowEvent(const char* queue_function,
                                      const PendingTask& pending_task) {
  TRACE_EVENT_WITH_FLOW0(TRACE_DISABLED_BY_DEFAULT("toplevel.flow"), queue_function,
                         TRACE_ID_MANGLE(GetTaskTraceID(pending_task)), TRACE_EVENT_FLAG_FLOW_OUT);
  // Only the trace site reads it.
  ALLOW_UNUSED_LOCAL(queue_function);
}

void TaskAnnotator::RunTaskWithHooks(const char* queue_function, PendingTask* pending_task) {
  // The call site's program counter is taken only for a tracker to keep.
  ScopedTaskRunActivity task_activity(
      GlobalActivityTracker::Get() ? tracked_objects::GetProgramCounter() : nullptr,
      *pending_task);
  tracked_objects::TaskStopwatch stopwatch;
  stopwatch.Start();
  // A task with a run_at time counts from that time, not from its posting, so an intended delay is
  // not reported as queueing.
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

  // This consumes the closure, but the tally below still reads the task, so it must outlive the
  // run.
  RunWithBacktrace(pending_task);

  stopwatch.Stop();
  tracked_objects::ThreadData::TallyRunOnNamedThreadIfTracking(*pending_task, stopwatch);
}

uint64_t TaskAnnotator::GetTaskTraceID(const PendingTask& task) const {
  // The sequence number fills the high half and the low 32 bits of this object's address the low
  // half: number 5 at 0x7f0012345678 gives 0x0000000512345678. Queueing and running must therefore
  // use the same annotator.
  return (static_cast<uint64_t>(task.sequence_number) << 32) |
         ((static_cast<uint64_t>(reinterpret_cast<intptr_t>(this)) << 32) >> 32);
}

}  // namespace debug
}  // namespace base

#ifndef BASE_DEBUG_TASK_ANNOTATOR_H_
#define BASE_DEBUG_TASK_ANNOTATOR_H_

#include <stdint.h>

#include "base/compiler_specific.h"
#include "base/macros.h"

namespace base {
struct PendingTask;

namespace debug {

// Marks a task's queueing and running in the trace log, linking the two
// with a flow, and keeps the posting chain on the stack for crash dumps.
class TaskAnnotator {
 public:
  TaskAnnotator();
  ~TaskAnnotator();

  // Called under the queue's lock when `pending_task` is queued.
  void DidQueueTask(const char* queue_function, const PendingTask& pending_task);

  // Runs the task, consuming its closure.
  void RunTask(const char* queue_function, PendingTask* pending_task);

 private:
  // RunTask with at least one hook on; out of line.
  NOINLINE void RunTaskWithHooks(const char* queue_function, PendingTask* pending_task);

  // Links a task's queueing and running events.
  uint64_t GetTaskTraceID(const PendingTask& task) const;

  DISALLOW_COPY_AND_ASSIGN(TaskAnnotator);
};

}  // namespace debug
}  // namespace base

#endif  // BASE_DEBUG_TASK_ANNOTATOR_H_

#ifndef BASE_PENDING_TASK_H_
#define BASE_PENDING_TASK_H_

#include <array>
#include <queue>

#include "base/callback.h"
#include "base/location.h"
#include "base/time/time.h"
#include "base/tracked_objects.h"

namespace base {

// One posted unit of work on its way from the posting thread to the thread
// that runs it.
struct PendingTask : public TrackingInfo {
  PendingTask(const tracked_objects::Location& location, OnceClosure closure);
  PendingTask(const tracked_objects::Location& location,
              OnceClosure closure,
              TimeTicks run_at,
              bool is_nestable);
  PendingTask(PendingTask&& other);
  ~PendingTask();

  PendingTask& operator=(PendingTask&& other);

  // Orders a max-heap whose top is the task to run first: the earliest run
  // time, and among equal times the earliest posted.
  bool operator<(const PendingTask& other) const;

  OnceClosure closure;
  tracked_objects::Location location;

  // Element 0 is the program counter of the task that was running on the
  // posting thread; 1 to 3 are that task's own elements 0 to 2. Kept for
  // crash dumps.
  std::array<const void*, 4> parent_trace;

  // Given by the incoming queue when the task is posted.
  int sequence_number;

  // False for tasks that must not run inside a nested run loop.
  bool is_nestable;
};

using TaskQueue = std::queue<PendingTask>;

// The delayed tasks, the one to run first on top.
using DelayedTaskQueue = std::priority_queue<PendingTask>;

}  // namespace base

#endif  // BASE_PENDING_TASK_H_

#ifndef BASE_TASK_RUNNER_H_
#define BASE_TASK_RUNNER_H_

#include <stddef.h>

#include <utility>

#include "base/callback.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"

namespace base {

struct TaskRunnerTraits;

// Where work is posted: runs closures on some thread or sequence, now or
// after a delay. Safe to post from any thread.
class TaskRunner : public RefCountedThreadSafe<TaskRunner, TaskRunnerTraits> {
 public:
  // Returns false when the task will surely not run (for example, its loop
  // is gone); the task is then released on the calling thread.
  // Inline: every post passes through it.
  bool PostTask(const tracked_objects::Location& from_here, Closure task) {
    return PostDelayedTask(from_here, std::move(task), TimeDelta());
  }

  // The task is taken by value so that a temporary closure is moved through
  // to the queue, without touching its reference count.
  virtual bool PostDelayedTask(const tracked_objects::Location& from_here,
                               Closure task,
                               TimeDelta delay) = 0;

  virtual bool RunsTasksOnCurrentThread() const = 0;

  // Runs `task` here, then `reply` on the calling sequence; both closures
  // are released on the calling sequence. Returns false when `task` could
  // not be posted.
  bool PostTaskAndReply(const tracked_objects::Location& from_here,
                        const Closure& task,
                        const Closure& reply);

 protected:
  friend struct TaskRunnerTraits;

  TaskRunner();
  virtual ~TaskRunner();

  // Called when the last reference goes; deletes the runner by default.
  virtual void OnDestruct() const;
};

struct TaskRunnerTraits {
  static void Destruct(const TaskRunner* task_runner);
};

}  // namespace base

#endif  // BASE_TASK_RUNNER_H_

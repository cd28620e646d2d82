#ifndef BASE_TASK_SCHEDULER_TASK_SCHEDULER_H_
#define BASE_TASK_SCHEDULER_TASK_SCHEDULER_H_

#include "base/callback.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/sequenced_task_runner.h"
#include "base/task_runner.h"
#include "base/task_scheduler/task_traits.h"
#include "base/time/time.h"

namespace base {

// A process-wide scheduler that runs tasks by their traits. No instance is
// installed in this program, so the entry points in post_task.h fail.
class TaskScheduler {
 public:
  virtual ~TaskScheduler() = default;

  virtual void PostDelayedTaskWithTraits(const tracked_objects::Location& from_here,
                                         const TaskTraits& traits,
                                         const Closure& task,
                                         TimeDelta delay) = 0;
  virtual scoped_refptr<TaskRunner> CreateTaskRunnerWithTraits(const TaskTraits& traits) = 0;
  virtual scoped_refptr<SequencedTaskRunner> CreateSequencedTaskRunnerWithTraits(
      const TaskTraits& traits) = 0;

  // The installed instance, or null.
  static TaskScheduler* GetInstance();
};

}  // namespace base

#endif  // BASE_TASK_SCHEDULER_TASK_SCHEDULER_H_

/*
 * Forwards each free function to the process-wide scheduler, fetched anew on every call through
 * one checked accessor.
 */
#include "base/task_scheduler/post_task.h"

#include "base/logging.h"
#include "base/task_scheduler/task_scheduler.h"

namespace base {

namespace {

TaskScheduler* GetSchedulerOrDie() {
  // CHECK stays active in release builds, so a missing scheduler ends the process here rather than
  // as a call through a null pointer.
  CHECK(TaskScheduler::GetInstance()) << "Ref. Prerequisite section of post_task.h";
  return TaskScheduler::GetInstance();
}

}  // namespace

void PostTaskWithTraits(const tracked_objects::Location& from_here,
                        const TaskTraits& traits,
                        const Closure& task) {
  // A default TimeDelta is zero, so the immediate form shares the delayed path and its scheduler
  // check.
  PostDelayedTaskWithTraits(from_here, traits, task, TimeDelta());
}

void PostDelayedTaskWithTraits(const tracked_objects::Location& from_here,
                               const TaskTraits& traits,
                               const Closure& task,
                               TimeDelta delay) {
  GetSchedulerOrDie()->PostDelayedTaskWithTraits(from_here, traits, task, delay);
}

scoped_refptr<TaskRunner> CreateTaskRunnerWithTraits(const TaskTraits& traits) {
  return GetSchedulerOrDie()->CreateTaskRunnerWithTraits(traits);
}

scoped_refptr<SequencedTaskRunner> CreateSequencedTaskRunnerWithTraits(const TaskTraits& traits) {
  return GetSchedulerOrDie()->CreateSequencedTaskRunnerWithTraits(traits);
}

}  // namespace base

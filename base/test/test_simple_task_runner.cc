/*
 * Queues posted tasks under a lock and runs them in posting order when told to. Posting works from
 * any thread, while running is checked to be on the constructing thread.
 */
#include "base/test/test_simple_task_runner.h"

#include <utility>

#include "base/logging.h"

namespace base {

TestSimpleTaskRunner::TestSimpleTaskRunner()
    : thread_ref_(PlatformThread::CurrentRef()) {}

TestSimpleTaskRunner::~TestSimpleTaskRunner() = default;

bool TestSimpleTaskRunner::PostDelayedTask(const tracked_objects::Location& from_here,
                                           Closure task,
                                           TimeDelta delay) {
  AutoLock auto_lock(lock_);
  // The delay is stored but does not affect the order: position in the queue decides when the task
  // runs.
  pending_tasks_.push_back(
      TestPendingTask(from_here, task, TimeTicks(), delay, TestPendingTask::NESTABLE));
  return true;
}

bool TestSimpleTaskRunner::PostNonNestableDelayedTask(
    const tracked_objects::Location& from_here,
    Closure task,
    TimeDelta delay) {
  AutoLock auto_lock(lock_);
  pending_tasks_.push_back(
      TestPendingTask(from_here, task, TimeTicks(), delay, TestPendingTask::NON_NESTABLE));
  return true;
}

bool TestSimpleTaskRunner::RunsTasksOnCurrentThread() const {
  return thread_ref_ == PlatformThread::CurrentRef();
}

std::deque<TestPendingTask> TestSimpleTaskRunner::TakePendingTasks() {
  AutoLock auto_lock(lock_);
  // The returned deque is built before auto_lock is released, so no post can slip in during the
  // move.
  return std::move(pending_tasks_);
}

bool TestSimpleTaskRunner::HasPendingTask() const {
  AutoLock auto_lock(lock_);
  return !pending_tasks_.empty();
}

void TestSimpleTaskRunner::RunPendingTasks() {
  DCHECK(RunsTasksOnCurrentThread());
  // Take the queue under the lock but run without it: tasks may post.
  std::deque<TestPendingTask> tasks_to_run = TakePendingTasks();
  for (const auto& task : tasks_to_run)
    task.task.Run();
  // Bound state (and what it owns) goes only after every task has run.
}

void TestSimpleTaskRunner::RunUntilIdle() {
  // Each pass may queue more work, so a task that always reposts itself keeps this from returning.
  while (HasPendingTask())
    RunPendingTasks();
}

}  // namespace base

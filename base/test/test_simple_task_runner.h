#ifndef BASE_TEST_TEST_SIMPLE_TASK_RUNNER_H_
#define BASE_TEST_TEST_SIMPLE_TASK_RUNNER_H_

#include <deque>

#include "base/macros.h"
#include "base/single_thread_task_runner.h"
#include "base/synchronization/lock.h"
#include "base/test/test_pending_task.h"
#include "base/threading/platform_thread.h"

namespace base {

// A task runner that only queues: tasks run when the test calls
// RunPendingTasks() or RunUntilIdle(), on the thread that made the runner.
// Delays are recorded, never waited for.
class TestSimpleTaskRunner : public SingleThreadTaskRunner {
 public:
  TestSimpleTaskRunner();

  bool PostDelayedTask(const tracked_objects::Location& from_here,
                       Closure task,
                       TimeDelta delay) override;
  bool PostNonNestableDelayedTask(const tracked_objects::Location& from_here,
                                  Closure task,
                                  TimeDelta delay) override;
  bool RunsTasksOnCurrentThread() const override;

  bool HasPendingTask() const;

  // Runs the tasks queued at the time of the call; tasks they post wait for
  // the next call.
  void RunPendingTasks();
  // Runs until the queue stays empty.
  void RunUntilIdle();

 protected:
  ~TestSimpleTaskRunner() override;

 private:
  std::deque<TestPendingTask> TakePendingTasks();

  const PlatformThreadRef thread_ref_;
  mutable Lock lock_;
  std::deque<TestPendingTask> pending_tasks_;

  DISALLOW_COPY_AND_ASSIGN(TestSimpleTaskRunner);
};

}  // namespace base

#endif  // BASE_TEST_TEST_SIMPLE_TASK_RUNNER_H_

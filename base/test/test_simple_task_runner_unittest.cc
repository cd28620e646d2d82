/*
 * Checks when queued tasks run and when they are dropped, by logging values in the order of
 * execution. Tasks that post again show the difference between one pass and running until idle.
 */
#include "base/test/test_simple_task_runner.h"

#include <vector>

#include "base/bind.h"
#include "base/memory/ref_counted.h"
#include "gtest/gtest.h"

namespace base {
namespace {

void Record(std::vector<int>* log, int value) {
  log->push_back(value);
}

void RecordAndPost(TestSimpleTaskRunner* runner, std::vector<int>* log) {
  log->push_back(1);
  // Posted while the runner is working through a batch, so the 2 lands in the queue for the next
  // pass.
  runner->PostTask(FROM_HERE, Bind(&Record, log, 2));
}

// Tells whether it was destroyed, which is when the runner drops its task.
class Sentinel : public RefCounted<Sentinel> {
 public:
  explicit Sentinel(bool* destroyed) : destroyed_(destroyed) {}
  void Run(bool* ran) { *ran = true; }

 private:
  friend class RefCounted<Sentinel>;
  ~Sentinel() { *destroyed_ = true; }
  bool* destroyed_;
};

TEST(TestSimpleTaskRunnerTest, RunPendingTasksLeavesTasksPostedMeanwhile) {
  scoped_refptr<TestSimpleTaskRunner> runner(new TestSimpleTaskRunner);
  std::vector<int> log;
  // Unretained avoids a reference cycle between the runner and its own queued task. The one-hour
  // delay shows that delays are not waited for.
  runner->PostDelayedTask(FROM_HERE, Bind(&RecordAndPost, Unretained(runner.get()), &log),
                          TimeDelta::FromHours(1));

  runner->RunPendingTasks();
  EXPECT_EQ(std::vector<int>({1}), log);
  EXPECT_TRUE(runner->HasPendingTask());

  runner->RunPendingTasks();
  EXPECT_EQ(std::vector<int>({1, 2}), log);
  EXPECT_FALSE(runner->HasPendingTask());
}

TEST(TestSimpleTaskRunnerTest, RunUntilIdleRunsTasksPostedByTasksInOrder) {
  scoped_refptr<TestSimpleTaskRunner> runner(new TestSimpleTaskRunner);
  std::vector<int> log;
  runner->PostTask(FROM_HERE, Bind(&RecordAndPost, Unretained(runner.get()), &log));
  runner->PostNonNestableDelayedTask(FROM_HERE, Bind(&Record, &log, 3), TimeDelta());

  runner->RunUntilIdle();
  // The first pass logs 1, queues 2 and logs 3; the second pass logs 2.
  EXPECT_EQ(std::vector<int>({1, 3, 2}), log);
  EXPECT_TRUE(runner->RunsTasksOnCurrentThread());
}

TEST(TestSimpleTaskRunnerTest, DestroyedRunnerDropsQueuedTasksUnrun) {
  bool ran = false;
  bool destroyed = false;
  {
    scoped_refptr<TestSimpleTaskRunner> runner(new TestSimpleTaskRunner);
    scoped_refptr<Sentinel> sentinel(new Sentinel(&destroyed));
    // The bound task holds its own reference to the sentinel, so the sentinel outlives the local
    // pointer and dies only with the queued task.
    runner->PostTask(FROM_HERE, Bind(&Sentinel::Run, sentinel, &ran));
  }
  EXPECT_FALSE(ran);
  EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace base

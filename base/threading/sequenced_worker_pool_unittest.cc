/*
 * Runs tasks on a real pool of up to three threads and checks what they recorded. Tasks append
 * strings to the fixture's list from the workers, and the test thread compares that list after
 * Shutdown has waited for the blocking tasks, or after events that the tasks signal. Tests that
 * need work in flight during shutdown park a task on the observer's event, which is signalled from
 * within Shutdown. The fixture's destructor calls Shutdown again and stays until the pool reports
 * its destruction, so tasks may hold plain pointers to the fixture.
 */
#include "base/threading/sequenced_worker_pool.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/platform_thread.h"
#include "base/threading/sequenced_task_runner_handle.h"
#include "base/trace_event/heap_profiler_allocation_context_tracker.h"
#include "gtest/gtest.h"

namespace base {

namespace {

// Releases the held tasks once Shutdown is about to wait for them, and
// tells when the pool is gone.
class UnblockOnShutdownWait : public SequencedWorkerPool::TestingObserver {
 public:
  UnblockOnShutdownWait()
      : unblock(WaitableEvent::ResetPolicy::MANUAL, WaitableEvent::InitialState::NOT_SIGNALED),
        destroyed(WaitableEvent::ResetPolicy::MANUAL,
                  WaitableEvent::InitialState::NOT_SIGNALED) {}
  void OnHasWork() override {}
  void WillWaitForShutdown() override { unblock.Signal(); }
  void OnDestruct() override { destroyed.Signal(); }

  WaitableEvent unblock;
  WaitableEvent destroyed;
};

class SequencedWorkerPoolTest : public testing::Test {
 public:
  SequencedWorkerPoolTest()
      : pool_(new SequencedWorkerPool(3, "Pool", TaskPriority::USER_VISIBLE, &observer_)) {}
  // The workers still use the observer until the pool is destroyed, which
  // happens here or, when a worker drops the last reference, in a task on
  // this loop.
  ~SequencedWorkerPoolTest() override {
    pool_->Shutdown();
    pool_ = nullptr;
    // A plain Wait() could hang: when a worker drops the last reference, the deletion is a task on
    // this thread's loop. So each 10 ms timeout runs the loop and the wait is tried again.
    while (!observer_.destroyed.TimedWait(TimeDelta::FromMilliseconds(10)))
      RunLoop().RunUntilIdle();
  }

  // Called on worker threads, and tasks outside a common sequence may call it at the same time,
  // hence the lock.
  void Record(const std::string& what) {
    AutoLock lock(lock_);
    order_.push_back(what);
  }
  // Unretained relies on the destructor outlasting the pool: a task still running after it would
  // write to a dead fixture.
  Closure RecordClosure(const std::string& what) {
    return Bind(&SequencedWorkerPoolTest::Record, Unretained(this), what);
  }
  std::vector<std::string> order() {
    AutoLock lock(lock_);
    return order_;
  }

  // Declaration order matters: loop_ and observer_ exist before the constructor creates the pool.
  // loop_ gives this thread a loop to which the pool's deletion can be posted, and observer_ is
  // handed to the pool by address.
  MessageLoop loop_;
  UnblockOnShutdownWait observer_;
  scoped_refptr<SequencedWorkerPool> pool_;
  Lock lock_;
  std::vector<std::string> order_;
};

void SleepThen(const Closure& then) {
  PlatformThread::Sleep(TimeDelta::FromMilliseconds(5));
  then.Run();
}

TEST_F(SequencedWorkerPoolTest, SameTokenRunsInPostingOrderOneAtATime) {
  SequencedWorkerPool::SequenceToken token = pool_->GetSequenceToken();
  scoped_refptr<SequencedTaskRunner> runner = pool_->GetSequencedTaskRunner(token);
  // The first task is slow, so a free worker could run the second early if
  // the sequence did not hold it back.
  runner->PostTask(FROM_HERE, Bind(&SleepThen, RecordClosure("1")));
  runner->PostTask(FROM_HERE, RecordClosure("2"));
  runner->PostTask(FROM_HERE, Bind(
                                  [](scoped_refptr<SequencedTaskRunner> runner,
                                     SequencedWorkerPoolTest* test) {
                                    EXPECT_TRUE(runner->RunsTasksOnCurrentThread());
                                    // The left side is true, as runner was dereferenced just
                                    // above, so this expects a sequenced task runner handle to be
                                    // set while a sequenced task runs.
                                    EXPECT_EQ(runner.get() != nullptr,
                                              SequencedTaskRunnerHandle::IsSet());
                                    test->Record("3");
                                  },
                                  runner, this));
  // The runner posts blocking tasks, so Shutdown returns only after all three have run and the
  // list is complete.
  pool_->Shutdown();
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), order());
  EXPECT_FALSE(runner->RunsTasksOnCurrentThread());
}

// Nothing here depends on how fast the test thread posts: a stall longer
// than a short delay would let that task come due before the immediate one
// is even posted. So the immediate task is held against one that is not due
// within the test, and the short one is only held to its due time.
TEST_F(SequencedWorkerPoolTest, DelayedTaskRunsWhenDueAfterImmediateOnes) {
  const TimeDelta kDelay = TimeDelta::FromMilliseconds(30);
  WaitableEvent delayed_ran(WaitableEvent::ResetPolicy::MANUAL,
                            WaitableEvent::InitialState::NOT_SIGNALED);
  WaitableEvent immediate_ran(WaitableEvent::ResetPolicy::MANUAL,
                              WaitableEvent::InitialState::NOT_SIGNALED);
  TimeTicks ran_at;
  // Read before posting, so the task cannot be due earlier than posted_at + 30 ms. Read
  // afterwards, a stall between the two steps would shorten the measured gap and could fail the
  // check.
  const TimeTicks posted_at = TimeTicks::Now();
  pool_->PostDelayedTask(FROM_HERE, Bind(
                                        [](SequencedWorkerPoolTest* test, TimeTicks* ran_at,
                                           WaitableEvent* ran) {
                                          *ran_at = TimeTicks::Now();
                                          // Recorded before the signal, so the entry is in the
                                          // list once the test thread's wait returns. The event
                                          // also orders the write of ran_at before its read there.
                                          test->Record("delayed");
                                          ran->Signal();
                                        },
                                        this, &ran_at, &delayed_ran),
                         kDelay);
  // A delayed task is skipped on shutdown, so Shutdown does not wait a day for this one.
  pool_->PostDelayedTask(FROM_HERE, RecordClosure("not due"), TimeDelta::FromDays(1));
  pool_->PostTask(FROM_HERE, Bind(
                                 [](SequencedWorkerPoolTest* test, WaitableEvent* ran) {
                                   test->Record("immediate");
                                   ran->Signal();
                                 },
                                 this, &immediate_ran));
  immediate_ran.Wait();
  delayed_ran.Wait();
  EXPECT_GE(ran_at - posted_at, kDelay);
  std::vector<std::string> recorded = order();
  // Which of the two ran first is left open, so the list is sorted: "delayed" comes before
  // "immediate" alphabetically.
  std::sort(recorded.begin(), recorded.end());
  // The task not yet due holds back neither; shutdown drops it.
  EXPECT_EQ((std::vector<std::string>{"delayed", "immediate"}), recorded);
  pool_->Shutdown();
  EXPECT_EQ(2u, order().size());
}

TEST_F(SequencedWorkerPoolTest, NamedTokensAreStable) {
  EXPECT_TRUE(pool_->GetNamedSequenceToken("a").Equals(pool_->GetNamedSequenceToken("a")));
  EXPECT_FALSE(pool_->GetNamedSequenceToken("a").Equals(pool_->GetNamedSequenceToken("b")));
  // Unnamed tokens are new on each call, so even two calls in one expression differ.
  EXPECT_FALSE(pool_->GetSequenceToken().Equals(pool_->GetSequenceToken()));
}

TEST_F(SequencedWorkerPoolTest, ShutdownRunsBlockingTasksAndDropsSkippedOnes) {
  WaitableEvent started(WaitableEvent::ResetPolicy::MANUAL,
                        WaitableEvent::InitialState::NOT_SIGNALED);
  WaitableEvent* unblock = &observer_.unblock;
  SequencedWorkerPool::SequenceToken token = pool_->GetSequenceToken();
  // Holds the sequence so the tasks behind it are still pending at shutdown.
  pool_->PostSequencedWorkerTask(token, FROM_HERE, Bind(
                                                       [](WaitableEvent* started,
                                                          WaitableEvent* unblock) {
                                                         started->Signal();
                                                         unblock->Wait();
                                                       },
                                                       &started, unblock));
  // From here the first task occupies the sequence until Shutdown signals unblock, so none of the
  // three tasks posted next can start before that.
  started.Wait();
  pool_->PostSequencedWorkerTaskWithShutdownBehavior(token, FROM_HERE, RecordClosure("skip"),
                                                     SequencedWorkerPool::SKIP_ON_SHUTDOWN);
  pool_->PostSequencedWorkerTaskWithShutdownBehavior(
      token, FROM_HERE, RecordClosure("continue"), SequencedWorkerPool::CONTINUE_ON_SHUTDOWN);
  // Posted without a behaviour, so it blocks shutdown: of the three waiting tasks it is the only
  // one expected to run.
  pool_->PostSequencedWorkerTask(token, FROM_HERE, RecordClosure("block"));
  pool_->Shutdown();
  EXPECT_EQ(std::vector<std::string>{"block"}, order());
}

TEST_F(SequencedWorkerPoolTest, PostsAfterShutdownAreRefusedUnlessAllowed) {
  pool_->Shutdown(0);
  EXPECT_FALSE(pool_->PostTask(FROM_HERE, RecordClosure("late")));
  EXPECT_FALSE(pool_->PostWorkerTaskWithShutdownBehavior(
      FROM_HERE, RecordClosure("skip"), SequencedWorkerPool::SKIP_ON_SHUTDOWN));
  EXPECT_TRUE(order().empty());
}

TEST_F(SequencedWorkerPoolTest, BlockingTaskMayPostAllowedBlockingTasksDuringShutdown) {
  WaitableEvent started(WaitableEvent::ResetPolicy::MANUAL,
                        WaitableEvent::InitialState::NOT_SIGNALED);
  std::vector<bool> accepted;
  pool_->PostTask(FROM_HERE, Bind(
                                 [](SequencedWorkerPool* pool, WaitableEvent* started,
                                    WaitableEvent* unblock, std::vector<bool>* accepted,
                                    Closure record) {
                                   started->Signal();
                                   unblock->Wait();
                                   // Shutdown(1) is waiting for this task.
                                   accepted->push_back(pool->PostTask(FROM_HERE, record));
                                   accepted->push_back(pool->PostTask(FROM_HERE, record));
                                 },
                                 pool_.get(), &started, &observer_.unblock, &accepted,
                                 RecordClosure("posted")));
  // Shutdown must find the task already running, so that both posts come from a blocking task
  // during shutdown.
  started.Wait();
  pool_->Shutdown(1);
  // The allowance of 1 admits the first post and is then used up, so the second returns false and
  // "posted" is recorded once. Shutdown has waited for the task, so accepted is read here without
  // a lock.
  EXPECT_EQ((std::vector<bool>{true, false}), accepted);
  EXPECT_EQ(std::vector<std::string>{"posted"}, order());
}

TEST_F(SequencedWorkerPoolTest, WorkersAreNamedAndKnowTheirPool) {
  std::string name;
  scoped_refptr<SequencedWorkerPool> seen;
  pool_->PostTask(FROM_HERE, Bind(
                                 [](std::string* name, scoped_refptr<SequencedWorkerPool>* seen) {
                                   *name = PlatformThread::GetName();
                                   *seen = SequencedWorkerPool::GetWorkerPoolForCurrentThread();
                                 },
                                 &name, &seen));
  pool_->Shutdown();
  // A result of 0 means the name starts with this text. The pool's prefix is "Pool" and the one
  // task is expected on worker 1, giving "PoolWorker1"; whatever follows the slash is not checked.
  EXPECT_EQ(0u, name.find("PoolWorker1/")) << name;
  EXPECT_EQ(pool_, seen);
  seen = nullptr;
  EXPECT_FALSE(SequencedWorkerPool::GetSequenceTokenForCurrentThread().IsValid());
  EXPECT_EQ(nullptr, SequencedWorkerPool::GetWorkerPoolForCurrentThread());
}

TEST_F(SequencedWorkerPoolTest, RunningTaskIsTheHeapProfilerTaskContext) {
  using trace_event::AllocationContextTracker;
  // Set before posting so that the worker tracks contexts while it runs the task. The mode is
  // process-wide, so it is switched off again below for later tests.
  AllocationContextTracker::SetCaptureMode(AllocationContextTracker::CaptureMode::PSEUDO_STACK);
  std::string context;
  pool_->PostTask(
      FROM_HERE,
      Bind(
          [](std::string* context) {
            *context =
                AllocationContextTracker::GetInstanceForCurrentThread()->task_contexts().back();
          },
          &context));
  pool_->Shutdown();
  AllocationContextTracker::SetCaptureMode(AllocationContextTracker::CaptureMode::DISABLED);
  // The context comes from the task's FROM_HERE, so it should contain this source file's name.
  EXPECT_NE(std::string::npos, context.find("sequenced_worker_pool_unittest")) << context;
}

}  // namespace

}  // namespace base

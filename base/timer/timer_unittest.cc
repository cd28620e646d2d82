/*
 * Exercises the timers on a runner that is both their task queue and a clock, so a delay passes
 * only when a test calls FastForwardBy. The fixture's Count closure logs the mock time of each
 * run, which lets tests check when a task ran as well as how often. Tests where a pending deadline
 * moves also pass the runner as the tick clock, so that deadlines and queue share one time. One
 * test uses the real message loop, and the last one the real clock.
 */
#include "base/timer/timer.h"

#include <map>
#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/time/tick_clock.h"
#include "base/timer/elapsed_timer.h"
#include "gtest/gtest.h"

namespace base {

namespace {

// A runner on mock time: tasks run when the test advances the clock.
class MockTimeRunner : public SingleThreadTaskRunner, public TickClock {
 public:
  bool PostDelayedTask(const tracked_objects::Location&,
                       Closure task,
                       TimeDelta delay) override {
    ++posts_;
    // Keyed by due time, then posting order, so tasks due together run in the order they were
    // posted.
    tasks_.emplace(std::make_pair(now_ + delay, next_order_++), task);
    return true;
  }
  bool PostNonNestableDelayedTask(const tracked_objects::Location& from_here,
                                  Closure task,
                                  TimeDelta delay) override {
    return PostDelayedTask(from_here, task, delay);
  }
  bool RunsTasksOnCurrentThread() const override { return true; }
  TimeTicks NowTicks() override { return now_; }

  // Runs every task due up to `delta` from now, in time order.
  void FastForwardBy(TimeDelta delta) {
    TimeTicks end = now_ + delta;
    while (!tasks_.empty() && tasks_.begin()->first.first <= end) {
      // The clock stands at the task's due time while it runs, so delays it posts count from
      // there.
      now_ = std::max(now_, tasks_.begin()->first.first);
      // Copied and erased before running, because the task may post again and change the map.
      Closure task = tasks_.begin()->second;
      tasks_.erase(tasks_.begin());
      task.Run();
    }
    now_ = end;
  }

  // Drops every queued task unrun, as a dying loop does.
  void DropTasks() { tasks_.clear(); }

  TimeTicks now() const { return now_; }
  int posts() const { return posts_; }
  size_t pending() const { return tasks_.size(); }

 private:
  ~MockTimeRunner() override {}

  // Starts well above zero so that no mock time equals the null TimeTicks that marks an immediate
  // post.
  TimeTicks now_ = TimeTicks() + TimeDelta::FromSeconds(1000);
  std::map<std::pair<TimeTicks, int>, Closure> tasks_;
  int next_order_ = 0;
  int posts_ = 0;
};

class TimerTest : public testing::Test {
 protected:
  TimerTest() : runner_(new MockTimeRunner) {}

  void Count() {
    ++runs_;
    run_times_.push_back(runner_->now());
  }
  Closure CountClosure() { return Bind(&TimerTest::Count, Unretained(this)); }

  MessageLoop loop_;  // For timers without their own runner.
  scoped_refptr<MockTimeRunner> runner_;
  int runs_ = 0;
  std::vector<TimeTicks> run_times_;
};

// Start at 0 s posts for 10 s; Reset at 4 s moves the deadline to 14 s but keeps that post.
TEST_F(TimerTest, ResetToALaterDeadlineRepostsOnlyTheRemainder) {
  OneShotTimer timer(runner_.get());
  timer.SetTaskRunner(runner_);
  TimeTicks start = runner_->now();
  timer.Start(FROM_HERE, TimeDelta::FromSeconds(10), CountClosure());
  runner_->FastForwardBy(TimeDelta::FromSeconds(4));
  timer.Reset();
  EXPECT_EQ(1, runner_->posts());

  // At 10 s the first task fires, sees 4 s left and posts again without running the closure.
  runner_->FastForwardBy(TimeDelta::FromSeconds(6));
  EXPECT_EQ(0, runs_);
  EXPECT_EQ(2, runner_->posts());
  runner_->FastForwardBy(TimeDelta::FromSeconds(4));
  ASSERT_EQ(1, runs_);
  EXPECT_EQ(start + TimeDelta::FromSeconds(14), run_times_[0]);
  EXPECT_FALSE(timer.IsRunning());
}

TEST_F(TimerTest, StopDropsTheTaskOfOneShotTimersOnly) {
  OneShotTimer one_shot;
  one_shot.SetTaskRunner(runner_);
  one_shot.Start(FROM_HERE, TimeDelta::FromSeconds(1), CountClosure());
  one_shot.Stop();
  // Stop cleared the one-shot timer's closure, so Reset fails its DCHECK, whose message names
  // user_task_.
  EXPECT_DEATH(one_shot.Reset(), "user_task_");

  RepeatingTimer repeating;
  repeating.SetTaskRunner(runner_);
  repeating.Start(FROM_HERE, TimeDelta::FromSeconds(1), CountClosure());
  repeating.Stop();
  // The stopped timer's task still fires at 1 s and returns early; firing clears the pending
  // pointer, so the Reset below posts anew.
  runner_->FastForwardBy(TimeDelta::FromSeconds(2));
  EXPECT_EQ(0, runs_);
  repeating.Reset();
  runner_->FastForwardBy(TimeDelta::FromSeconds(1));
  EXPECT_EQ(1, runs_);
}

TEST_F(TimerTest, RepeatingTimerCountsThePeriodFromEachFiringAndNeverPilesUp) {
  RepeatingTimer timer(runner_.get());
  timer.SetTaskRunner(runner_);
  TimeTicks start = runner_->now();
  timer.Start(FROM_HERE, TimeDelta::FromSeconds(1), CountClosure());
  // Fires at 1, 2 and 3 s. Each firing posts its successor before running the closure, which
  // leaves the one for 4 s queued.
  runner_->FastForwardBy(TimeDelta::FromSeconds(3));
  EXPECT_EQ(3, runs_);
  EXPECT_EQ(start + TimeDelta::FromSeconds(3), run_times_.back());
  // At most one task is ever posted.
  EXPECT_EQ(1u, runner_->pending());
}

TEST_F(TimerTest, ZeroDelayPostsAnImmediateTask) {
  OneShotTimer timer;
  timer.SetTaskRunner(runner_);
  timer.Start(FROM_HERE, TimeDelta(), CountClosure());
  runner_->FastForwardBy(TimeDelta());
  EXPECT_EQ(1, runs_);
}

struct Receiver {
  void Fire() { ++fired; }
  int fired = 0;
};

TEST_F(TimerTest, DelayTimerRunsOnceAfterTheLastReset) {
  Receiver receiver;
  DelayTimer timer(FROM_HERE, TimeDelta::FromSeconds(2), &receiver, &Receiver::Fire,
                   runner_.get());
  timer.SetTaskRunner(runner_);
  // Resets come at 0, 1 and 2 s. The task posted for 2 s fires and reposts for 3 s, then that one
  // for 4 s.
  for (int i = 0; i < 3; ++i) {
    timer.Reset();
    runner_->FastForwardBy(TimeDelta::FromSeconds(1));
  }
  // The last Reset was at 2 s: the method runs at 4 s, once.
  EXPECT_EQ(0, receiver.fired);
  runner_->FastForwardBy(TimeDelta::FromSeconds(1));
  EXPECT_EQ(1, receiver.fired);
  runner_->FastForwardBy(TimeDelta::FromSeconds(5));
  EXPECT_EQ(1, receiver.fired);
  // Stop keeps the method: a later Reset restarts it.
  timer.Stop();
  timer.Reset();
  runner_->FastForwardBy(TimeDelta::FromSeconds(2));
  EXPECT_EQ(2, receiver.fired);
}

TEST_F(TimerTest, StartsAMethodOfAReceiver) {
  Receiver receiver;
  OneShotTimer timer;
  timer.SetTaskRunner(runner_);
  timer.Start(FROM_HERE, TimeDelta::FromSeconds(1), &receiver, &Receiver::Fire);
  runner_->FastForwardBy(TimeDelta::FromSeconds(1));
  EXPECT_EQ(1, receiver.fired);
}

TEST_F(TimerTest, TaskThatDeletesItsTimerIsSafe) {
  auto* timer = new OneShotTimer;
  timer->SetTaskRunner(runner_);
  timer->Start(FROM_HERE, TimeDelta::FromSeconds(1),
               Bind([](OneShotTimer* t, int* runs) {
                 // The timer copied the closure before running it, so the bound arguments outlive
                 // the delete.
                 delete t;
                 ++*runs;
               }, timer, &runs_));
  runner_->FastForwardBy(TimeDelta::FromSeconds(1));
  EXPECT_EQ(1, runs_);
}

TEST_F(TimerTest, DroppedTaskLeavesTheTimerStopped) {
  OneShotTimer timer;
  timer.SetTaskRunner(runner_);
  timer.Start(FROM_HERE, TimeDelta::FromSeconds(1), CountClosure());
  // Destroying the queued callback deletes the internal task it owns, whose destructor stops the
  // timer.
  runner_->DropTasks();
  EXPECT_FALSE(timer.IsRunning());
}

TEST_F(TimerTest, RunsOnTheCurrentLoopByDefault) {
  OneShotTimer timer;
  RunLoop run_loop;
  // With no runner set, the post goes to the current thread's runner, here the fixture's loop.
  timer.Start(FROM_HERE, TimeDelta::FromMilliseconds(1), run_loop.QuitClosure());
  run_loop.Run();
  EXPECT_FALSE(timer.IsRunning());
}

TEST(ElapsedTimerTest, StartsNearZero) {
  ElapsedTimer timer;
  TimeDelta elapsed = timer.Elapsed();
  EXPECT_GE(elapsed, TimeDelta());
  EXPECT_LT(elapsed, TimeDelta::FromSeconds(60));
}

}  // namespace

}  // namespace base

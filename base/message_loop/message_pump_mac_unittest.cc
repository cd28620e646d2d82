#include "base/message_loop/message_pump_mac.h"

#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/threading/thread_task_runner_handle.h"
#include "base/time/time.h"
#include "gtest/gtest.h"
#include "platform/core_foundation/cf_run_loop.h"

namespace base {

namespace {

// A source of someone else's on the thread's run loop, as a modal dialog or
// another library would add; its perform runs `action`.
class ForeignSource {
 public:
  explicit ForeignSource(const Closure& action) : action_(action) {
    CFRunLoopSourceContext context = {};
    context.info = this;
    context.perform = [](void* info) { static_cast<ForeignSource*>(info)->action_.Run(); };
    source_ = CFRunLoopSourceCreate(nullptr, 5, &context);
    CFRunLoopAddSource(CFRunLoopGetCurrent(), source_, kCFRunLoopCommonModes);
  }
  ~ForeignSource() {
    CFRunLoopRemoveSource(CFRunLoopGetCurrent(), source_, kCFRunLoopCommonModes);
    CFRelease(source_);
  }
  void Signal() {
    CFRunLoopSourceSignal(source_);
    CFRunLoopWakeUp(CFRunLoopGetCurrent());
  }

 private:
  Closure action_;
  CFRunLoopSourceRef source_;
};

void Record(std::vector<std::string>* order, const std::string& what) {
  order->push_back(what);
}

TEST(MessagePumpCFRunLoopTest, WorkSeenWithoutADelegateRunsOnceRunStarts) {
  MessageLoop loop;
  std::vector<std::string> order;
  loop.task_runner()->PostTask(FROM_HERE, Bind(&Record, &order, "task"));
  // Someone else spins the run loop first: the pump only notes the work.
  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
  EXPECT_TRUE(order.empty());
  RunLoop().RunUntilIdle();
  EXPECT_EQ(std::vector<std::string>{"task"}, order);
}

TEST(MessagePumpCFRunLoopTest, MaximumSlackGivesHalfTheDelayAsTolerance) {
  struct Case {
    TimerSlack slack;
    double expected_tolerance;
  } cases[] = {{TIMER_SLACK_MAXIMUM, 0.005}, {TIMER_SLACK_NONE, 0}};
  for (const Case& c : cases) {
    MessagePumpCFRunLoop pump;
    pump.SetTimerSlack(c.slack);
    pump.ScheduleDelayedWork(TimeTicks::Now() + TimeDelta::FromMilliseconds(10));
    EXPECT_NEAR(c.expected_tolerance, CFRunLoopTimerGetTolerance(pump.delay_timer_for_testing()),
                0.001);
  }
}

struct NestingFixture {
  std::vector<std::string> order;
  RunLoop* outer = nullptr;
};

// Runs a nested loop from a native callout (not from a task, where nested
// loops run nothing).
void RunNestedLoop(NestingFixture* f, bool quit_outer) {
  RunLoop nested;
  scoped_refptr<SingleThreadTaskRunner> runner = ThreadTaskRunnerHandle::Get();
  runner->PostTask(FROM_HERE, Bind(&Record, &f->order, "nestable-1"));
  runner->PostNonNestableDelayedTask(FROM_HERE, Bind(&Record, &f->order, "non-nestable"),
                                     TimeDelta());
  runner->PostTask(FROM_HERE, Bind(&Record, &f->order, "nestable-2"));
  if (quit_outer)
    runner->PostTask(FROM_HERE, Bind(&RunLoop::Quit, Unretained(f->outer)));
  runner->PostTask(FROM_HERE, nested.QuitWhenIdleClosure());
  nested.Run();
  f->order.push_back("nested-end");
}

TEST(MessagePumpCFRunLoopTest, NonNestableTaskWaitsForTheOutermostLoop) {
  MessageLoop loop;
  NestingFixture f;
  RunLoop outer;
  f.outer = &outer;
  ForeignSource source(Bind(&RunNestedLoop, &f, false));
  source.Signal();
  loop.task_runner()->PostTask(FROM_HERE, outer.QuitWhenIdleClosure());
  outer.Run();
  EXPECT_EQ((std::vector<std::string>{"nestable-1", "nestable-2", "nested-end", "non-nestable"}),
            f.order);
}

TEST(MessagePumpCFRunLoopTest, QuittingTheOuterLoopFromANestedOneEndsBothInTurn) {
  MessageLoop loop;
  NestingFixture f;
  RunLoop outer;
  f.outer = &outer;
  ForeignSource source(Bind(&RunNestedLoop, &f, true));
  source.Signal();
  // Would keep the outer loop busy if the quit did not end it.
  loop.task_runner()->PostDelayedTask(FROM_HERE, Bind(&Record, &f.order, "later"),
                                      TimeDelta::FromSeconds(100));
  outer.Run();
  // The nested loop kept running until its own quit; the outer one ended
  // as soon as control came back to it, before the deferred task.
  EXPECT_EQ((std::vector<std::string>{"nestable-1", "nestable-2", "nested-end"}), f.order);
}

void RunForeignLoopThatQuitsThePump(RunLoop* outer, std::vector<int32_t>* results) {
  ForeignSource quitter(Bind(&RunLoop::Quit, Unretained(outer)));
  quitter.Signal();
  // Quit while this foreign loop runs inside the pump's: it must not be
  // stopped itself.
  results->push_back(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.05, false));
}

TEST(MessagePumpCFRunLoopTest, QuitDuringAForeignLoopWaitsForItToExit) {
  MessageLoop loop;
  RunLoop outer;
  std::vector<int32_t> results;
  loop.task_runner()->PostTask(FROM_HERE,
                               Bind(&RunForeignLoopThatQuitsThePump, &outer, &results));
  outer.Run();
  EXPECT_EQ(std::vector<int32_t>{kCFRunLoopRunTimedOut}, results);
}

}  // namespace

}  // namespace base

#include "base/message_loop/message_pump_mac_ns.h"

#import <AppKit/AppKit.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/test/mock_vx_app.h"
#include "base/threading/thread.h"
#include "base/time/time.h"
#include "gtest/gtest.h"

// Counts its deallocations.
@interface DeallocCounter : NSObject {
 @public
  int* deallocs_;
}
@end

@implementation DeallocCounter
- (void)dealloc {
  ++*deallocs_;
  [super dealloc];
}
@end

namespace base {
namespace {

// The application object and its class last as long as the process, so
// each scenario runs in a process of its own (the suite's death tests
// start a fresh one) and reports through its exit code.
#define EXPECT_IN_FRESH_PROCESS(scenario)                                    \
  EXPECT_EXIT(                                                               \
      {                                                                      \
        scenario;                                                            \
        exit(testing::Test::HasFailure() ? 1 : 0);                           \
      },                                                                     \
      testing::ExitedWithCode(0), "")

bool HasDisplay() {
  return getenv("DISPLAY") != nullptr;
}

void Record(std::vector<std::string>* order, const std::string& what) {
  order->push_back(what);
}

void PostFromAnotherThread(Thread* thread,
                           scoped_refptr<SingleThreadTaskRunner> main,
                           std::vector<std::string>* order,
                           const Closure& quit) {
  order->push_back("timer");
  thread->task_runner()->PostTask(
      FROM_HERE, Bind(
                     [](scoped_refptr<SingleThreadTaskRunner> main, std::vector<std::string>* order,
                        const Closure& quit) {
                       main->PostTask(FROM_HERE, Bind(&Record, order, "thread"));
                       main->PostTask(FROM_HERE, quit);
                     },
                     main, order, quit));
}

struct Scenario {
  Thread* thread;
  std::vector<std::string>* order;
  Closure quit;
};

}  // namespace
}  // namespace base

// A native callout (an AppKit timer, as a menu or a modal dialog would
// run) that runs a nested loop, in which tasks run.
@interface NestedLoopRunner : NSObject {
 @public
  base::Scenario* scenario_;
}
- (void)fire:(NSTimer*)timer;
@end

@implementation NestedLoopRunner
- (void)fire:(NSTimer*)timer {
  (void)timer;
  using namespace base;
  scenario_->order->push_back("native");
  // The application runs already: the pump runs an event loop of its own.
  EXPECT_TRUE([NSApp isRunning]);
  RunLoop nested;
  MessageLoop::current()->task_runner()->PostTask(FROM_HERE,
                                                  Bind(&Record, scenario_->order, "inner"));
  MessageLoop::current()->task_runner()->PostTask(FROM_HERE, nested.QuitWhenIdleClosure());
  nested.Run();
  scenario_->order->push_back("native done");
  MessageLoop::current()->task_runner()->PostDelayedTask(
      FROM_HERE,
      Bind(&PostFromAnotherThread, scenario_->thread, MessageLoop::current()->task_runner(),
           scenario_->order, scenario_->quit),
      TimeDelta::FromMilliseconds(5));
}
@end

namespace base {
namespace {

void ArmNativeTimer(NestedLoopRunner* runner, std::vector<std::string>* order) {
  order->push_back("first");
  [[NSRunLoop currentRunLoop] addTimer:[NSTimer timerWithTimeInterval:0
                                                               target:runner
                                                             selector:@selector(fire:)
                                                             userInfo:nil
                                                              repeats:NO]
                               forMode:NSDefaultRunLoopMode];
}

void RunTasksTimersAndNestedLoops() {
  MessageLoopForUI loop;
  ASSERT_TRUE(NSApp);
  EXPECT_FALSE(MessagePumpMac::UsingVxApp());
  Thread thread("poster");
  ASSERT_TRUE(thread.Start());

  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  std::vector<std::string> order;
  RunLoop run;
  Scenario scenario = {&thread, &order, run.QuitClosure()};
  NestedLoopRunner* runner = [[[NestedLoopRunner alloc] init] autorelease];
  runner->scenario_ = &scenario;
  // Posted before Run: the pump notes it and runs it once Run starts.
  loop.task_runner()->PostTask(FROM_HERE, Bind(&ArmNativeTimer, runner, &order));
  run.Run();
  EXPECT_EQ((std::vector<std::string>{"first", "native", "inner", "native done", "timer", "thread"}),
            order);
  // The outermost Run ran the application; Quit stopped it.
  EXPECT_FALSE([NSApp isRunning]);

  // A second Run starts the application again.
  order.clear();
  loop.task_runner()->PostTask(FROM_HERE, Bind(&Record, &order, "again"));
  RunLoop().RunUntilIdle();
  EXPECT_EQ(std::vector<std::string>{"again"}, order);
  [pool drain];
}

TEST(MessagePumpNSApplicationTest, RunsTasksTimersAndNestedLoopsThroughTheApplication) {
  if (!HasDisplay())
    GTEST_SKIP() << "no display";
  EXPECT_IN_FRESH_PROCESS(RunTasksTimersAndNestedLoops());
}

class TestVxPump : public MessagePumpVxApplication {
 public:
  using MessagePumpVxApplication::CreateAutoreleasePool;
};

void RunWithTheProjectsApplication() {
  NSAutoreleasePool* outer = [[NSAutoreleasePool alloc] init];
  id shared = [MockVxApp sharedApplication];
  MockVxApp* app = shared;
  ASSERT_TRUE([app isKindOfClass:[MockVxApp class]]);
  MessageLoopForUI loop;
  EXPECT_TRUE(MessagePumpMac::UsingVxApp());
  int ran = 0;
  loop.task_runner()->PostTask(FROM_HERE, Bind([](int* ran) { ++*ran; }, &ran));
  RunLoop().RunUntilIdle();
  EXPECT_EQ(1, ran);

  // Work run inside sendEvent: uses the event's pool.
  TestVxPump pump;
  [app setHandlingSendEvent:YES];
  EXPECT_TRUE(MessagePumpMac::IsHandlingSendEvent());
  EXPECT_EQ(nullptr, pump.CreateAutoreleasePool());
  [app setHandlingSendEvent:NO];
  EXPECT_NE(nullptr, pump.CreateAutoreleasePool());

  // sendEvent: marks the dispatch and restores the state after it.
  NSEvent* event = [NSEvent otherEventWithType:NSApplicationDefined
                                      location:NSZeroPoint
                                 modifierFlags:0
                                     timestamp:0
                                  windowNumber:0
                                       context:nil
                                       subtype:0
                                         data1:0
                                         data2:0];
  [app sendEvent:event];
  EXPECT_FALSE([app isHandlingSendEvent]);
  [outer drain];
}

TEST(MessagePumpNSApplicationTest, ProjectsApplicationGetsTheVxPump) {
  if (!HasDisplay())
    GTEST_SKIP() << "no display";
  EXPECT_IN_FRESH_PROCESS(RunWithTheProjectsApplication());
}

TEST(MessagePumpNSApplicationTest, MockVxAppAfterAnotherApplicationIsFatal) {
  if (!HasDisplay())
    GTEST_SKIP() << "no display";
  EXPECT_DEATH(
      {
        MessageLoopForUI loop;
        [MockVxApp sharedApplication];
      },
      "does not conform to required protocol");
}

void AutoreleaseACounter(int* deallocs) {
  DeallocCounter* counter = [[DeallocCounter alloc] init];
  counter->deallocs_ = deallocs;
  [counter autorelease];
}

TEST(MessagePumpCFRunLoopPoolTest, EachTaskRunsInAPoolOfItsOwn) {
  MessageLoop loop;
  int deallocs = 0;
  int seen_by_next_task = -1;
  loop.task_runner()->PostTask(FROM_HERE, Bind(&AutoreleaseACounter, &deallocs));
  loop.task_runner()->PostTask(
      FROM_HERE, Bind([](int* deallocs, int* seen) { *seen = *deallocs; }, &deallocs,
                      &seen_by_next_task));
  RunLoop().RunUntilIdle();
  EXPECT_EQ(1, seen_by_next_task);
}

TEST(MessagePumpNSApplicationTest, WithoutADisplayUILoopsRunOnTheRunLoop) {
  EXPECT_IN_FRESH_PROCESS({
    unsetenv("DISPLAY");
    std::unique_ptr<MessagePump> pump = MessagePumpMac::Create();
    EXPECT_TRUE(dynamic_cast<MessagePumpNSRunLoop*>(pump.get()));
    EXPECT_EQ(nil, NSApp);
  });
}

}  // namespace
}  // namespace base

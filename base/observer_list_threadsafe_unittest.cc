/*
 * Tests that notifications travel as tasks to the thread that added each observer, and what
 * happens when an observer is removed, added twice or added without a task runner. Notify only
 * posts, so each test must run its loop, or flush the other thread, before it looks at what an
 * observer recorded.
 */
#include "base/observer_list_threadsafe.h"

#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/message_loop/message_loop.h"
#include "base/power_monitor/power_monitor.h"
#include "base/run_loop.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread.h"
#include "gtest/gtest.h"

namespace base {

namespace {

class Observer : public PowerObserver {
 public:
  void OnPowerStateChange(bool on_battery) override {
    states.push_back(on_battery);
    thread = PlatformThread::CurrentId();
  }

  std::vector<bool> states;
  // Stays invalid until the first notification arrives.
  PlatformThreadId thread = kInvalidThreadId;
};

TEST(ObserverListThreadSafeTest, EachObserverIsToldOnItsOwnThread) {
  // Gives this thread the task runner that AddObserver requires.
  MessageLoop loop;
  auto list = make_scoped_refptr(new ObserverListThreadSafe<PowerObserver>);
  Observer here, there;
  list->AddObserver(&here);

  Thread thread("observer");
  ASSERT_TRUE(thread.Start());
  // The list files observers under the calling thread, so the add itself has to run on the other
  // thread.
  thread.task_runner()->PostTask(
      FROM_HERE, Bind(&ObserverListThreadSafe<PowerObserver>::AddObserver, list,
                      static_cast<PowerObserver*>(&there)));
  // Waits for the add; otherwise Notify could run first and miss this observer.
  thread.FlushForTesting();

  list->Notify(FROM_HERE, &PowerObserver::OnPowerStateChange, true);
  RunLoop().RunUntilIdle();
  // Waits for the delivery too, so that reading the other observer's fields below does not race
  // with it.
  thread.FlushForTesting();
  EXPECT_EQ(std::vector<bool>{true}, here.states);
  EXPECT_EQ(PlatformThread::CurrentId(), here.thread);
  EXPECT_EQ(std::vector<bool>{true}, there.states);
  EXPECT_NE(PlatformThread::CurrentId(), there.thread);
  thread.Stop();
}

TEST(ObserverListThreadSafeTest, RemovedBeforeDeliveryIsNotTold) {
  MessageLoop loop;
  auto list = make_scoped_refptr(new ObserverListThreadSafe<PowerObserver>);
  Observer observer;
  list->AddObserver(&observer);
  list->Notify(FROM_HERE, &PowerObserver::OnPowerStateChange, false);
  // Removing the last observer erases this thread's list, so the task already posted finds no
  // matching context and returns.
  list->RemoveObserver(&observer);
  // Removing an unknown observer is harmless.
  list->RemoveObserver(&observer);
  RunLoop().RunUntilIdle();
  EXPECT_TRUE(observer.states.empty());
}

TEST(ObserverListThreadSafeTest, ThreadWithoutRunnerAddsNothing) {
  auto list = make_scoped_refptr(new ObserverListThreadSafe<PowerObserver>);
  Observer observer;
  list->AddObserver(&observer);
  // The loop comes too late on purpose: the earlier add was dropped, not deferred, so Notify finds
  // no list to post to.
  MessageLoop loop;
  list->Notify(FROM_HERE, &PowerObserver::OnPowerStateChange, true);
  RunLoop().RunUntilIdle();
  EXPECT_TRUE(observer.states.empty());
}

TEST(ObserverListThreadSafeTest, AddingTwiceFails) {
  MessageLoop loop;
  auto list = make_scoped_refptr(new ObserverListThreadSafe<PowerObserver>);
  Observer observer;
  list->AddObserver(&observer);
  // The second add reaches NOTREACHED in a child process, leaving this process's list unchanged.
  EXPECT_DEATH(list->AddObserver(&observer), "Observers can only be added once!");
}

TEST(PowerMonitorTest, NoInstanceExists) {
  // No test here creates a monitor, and Get is expected to return null rather than make one.
  EXPECT_EQ(nullptr, PowerMonitor::Get());
}

}  // namespace

}  // namespace base

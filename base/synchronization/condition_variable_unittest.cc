/*
 * Checks that waits give the lock back to their caller, that signals and broadcasts reach waiters,
 * and that waiting can be forbidden. The cross-thread tests keep plain predicates under the lock
 * and re-test them in a loop.
 */
#include "base/synchronization/condition_variable.h"

#include <memory>
#include <vector>

#include "base/synchronization/lock.h"
#include "base/threading/platform_thread.h"
#include "base/threading/test_function_thread.h"
#include "base/threading/thread_restrictions.h"
#include "base/time/time.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(ConditionVariableTest, TimedWaitKeepsTheLockOwned) {
  Lock lock;
  ConditionVariable cv(&lock);
  AutoLock auto_lock(lock);
  TimeTicks start = TimeTicks::Now();
  // A zero wait has its deadline already reached, yet still goes through unmarking and re-marking
  // the owner.
  cv.TimedWait(TimeDelta());
  lock.AssertAcquired();
  const TimeDelta kWait = TimeDelta::FromMilliseconds(30);
  // Spurious wakeups are allowed: wait until the clock says so.
  while (TimeTicks::Now() - start < kWait)
    cv.TimedWait(kWait - (TimeTicks::Now() - start));
  lock.AssertAcquired();
  EXPECT_GE(TimeTicks::Now() - start, kWait);
}

TEST(ConditionVariableTest, SignalWakesAWaiter) {
  Lock lock;
  ConditionVariable cv(&lock);
  bool ready = false;
  TestFunctionThread signaller([&] {
    AutoLock auto_lock(lock);
    ready = true;
    cv.Signal();
  });
  AutoLock auto_lock(lock);
  // If the signaller ran first, its signal found no waiter and is lost; |ready| then keeps this
  // thread from waiting at all.
  while (!ready)
    cv.Wait();
  lock.AssertAcquired();
}

TEST(ConditionVariableTest, BroadcastWakesAllWaiters) {
  Lock lock;
  ConditionVariable cv(&lock);
  const int kWaiters = 4;
  int waiting = 0;
  int woken = 0;
  bool go = false;
  {
    std::vector<std::unique_ptr<TestFunctionThread>> threads;
    for (int i = 0; i < kWaiters; ++i) {
      threads.emplace_back(new TestFunctionThread([&] {
        AutoLock auto_lock(lock);
        ++waiting;
        // The main thread and the workers wait on one condition for different predicates, so a
        // Signal() might wake only another worker and leave the main thread asleep.
        cv.Broadcast();
        while (!go)
          cv.Wait();
        ++woken;
      }));
    }
    AutoLock auto_lock(lock);
    while (waiting < kWaiters)
      cv.Wait();
    go = true;
    cv.Broadcast();
    // The threads join when |threads| goes; release the lock first.
    AutoUnlock auto_unlock(lock);
    threads.clear();
  }
  EXPECT_EQ(kWaiters, woken);
}

TEST(ConditionVariableTest, SignalWithoutWaitersThenDestroy) {
  Lock lock;
  std::unique_ptr<ConditionVariable> cv(new ConditionVariable(&lock));
  cv->Signal();
  cv->Broadcast();
  cv.reset();
}

TEST(ConditionVariableDeathTest, WaitingForbidden) {
  // The statement runs in a child process, so the parent thread keeps its permission to wait. Even
  // a zero wait is refused, as that check comes first.
  EXPECT_DEATH(
      {
        Lock lock;
        ConditionVariable cv(&lock);
        ThreadRestrictions::SetWaitAllowed(false);
        AutoLock auto_lock(lock);
        cv.TimedWait(TimeDelta());
      },
      "Waiting is not allowed to be used on this thread to prevent jank and deadlock.");
}

}  // namespace
}  // namespace base

/*
 * Tests WaitableEvent alone and between threads: reset policies, deadlines, wake order, signals
 * that race a time-out, and waits on several events. The wake-order tests queue their threads
 * through Waiters, which reads thread states from /proc and so ties them to Linux. The racing
 * tests repeat a scenario many times, since no single run forces a given interleaving.
 */
#include "base/synchronization/waitable_event.h"

#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/synchronization/lock.h"
#include "base/threading/platform_thread.h"
#include "base/threading/test_function_thread.h"
#include "base/threading/thread_restrictions.h"
#include "base/time/time.h"
#include "gtest/gtest.h"

namespace base {
namespace {

using ResetPolicy = WaitableEvent::ResetPolicy;
using InitialState = WaitableEvent::InitialState;

TEST(WaitableEventTest, ResetPolicies) {
  WaitableEvent manual(ResetPolicy::MANUAL, InitialState::SIGNALED);
  EXPECT_TRUE(manual.IsSignaled());
  EXPECT_TRUE(manual.IsSignaled());  // Stays signalled.
  manual.Wait();
  // A zero delta means a deadline of now, yet the signal wins because the flag is checked before
  // the clock.
  EXPECT_TRUE(manual.TimedWait(TimeDelta()));
  manual.Reset();
  EXPECT_FALSE(manual.IsSignaled());

  WaitableEvent automatic(ResetPolicy::AUTOMATIC, InitialState::SIGNALED);
  EXPECT_TRUE(automatic.IsSignaled());  // Consumes the signal.
  EXPECT_FALSE(automatic.IsSignaled());
  automatic.Signal();
  automatic.Wait();
  EXPECT_FALSE(automatic.TimedWait(TimeDelta::FromMilliseconds(10)));
  // Signalling twice without a waiter keeps one signal.
  automatic.Signal();
  automatic.Signal();
  EXPECT_TRUE(automatic.TimedWait(TimeDelta()));
  EXPECT_FALSE(automatic.TimedWait(TimeDelta()));
}

TEST(WaitableEventTest, DeadlineInThePast) {
  const TimeTicks past = TimeTicks::Now() - TimeDelta::FromSeconds(1);
  WaitableEvent unsignaled(ResetPolicy::MANUAL, InitialState::NOT_SIGNALED);
  EXPECT_FALSE(unsignaled.TimedWaitUntil(past));
  WaitableEvent signaled(ResetPolicy::MANUAL, InitialState::SIGNALED);
  EXPECT_TRUE(signaled.TimedWaitUntil(past));
}

TEST(WaitableEventTest, TimedWaitWaitsAtLeastItsTime) {
  WaitableEvent event(ResetPolicy::AUTOMATIC, InitialState::NOT_SIGNALED);
  const TimeDelta kWait = TimeDelta::FromMilliseconds(30);
  TimeTicks start = TimeTicks::Now();
  EXPECT_FALSE(event.TimedWait(kWait));
  // The start is read before the deadline is computed, and TimedWaitUntil() checks the clock again
  // after each wake-up, so an early return of the condition variable cannot bring the elapsed time
  // under 30 ms.
  EXPECT_GE(TimeTicks::Now() - start, kWait);
}

// Whether the thread |tid| of this process sleeps in the kernel.
bool IsBlocked(PlatformThreadId tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The state follows the parenthesised command name.
  size_t end_of_name = line.rfind(')');
  // The name may itself hold a parenthesis, hence the search from the right: in "12 (a) b) S" the
  // last one is at 8 and the state at 10. An unreadable file leaves the line empty and gives
  // false.
  return end_of_name != std::string::npos && end_of_name + 2 < line.size() &&
         line[end_of_name + 2] == 'S';
}

// Threads waiting on one event, recording the order in which they wake.
class Waiters {
 public:
  explicit Waiters(WaitableEvent* event) : event_(event) {}
  ~Waiters() { threads_.clear(); }

  // Starts a waiter and returns once it is queued on the event.
  void Add(int id) {
    // The new thread uses these two locals only up to Signal(), and started.Wait() keeps this
    // frame alive until then. The event must be unsignalled, or the thread may never be seen
    // asleep.
    WaitableEvent started(ResetPolicy::MANUAL, InitialState::NOT_SIGNALED);
    PlatformThreadId tid = kInvalidThreadId;
    threads_.emplace_back(new TestFunctionThread([this, id, &started, &tid] {
      tid = PlatformThread::CurrentId();
      started.Signal();
      event_->Wait();
      AutoLock auto_lock(lock_);
      woken_.push_back(id);
    }));
    started.Wait();
    // Past the start handshake, the only place left to sleep is the wait.
    while (!IsBlocked(tid))
      PlatformThread::Sleep(TimeDelta::FromMilliseconds(1));
  }

  std::vector<int> woken() {
    AutoLock auto_lock(lock_);
    return woken_;
  }

  void WaitForWoken(size_t n) {
    while (woken().size() < n)
      PlatformThread::Sleep(TimeDelta::FromMilliseconds(1));
  }

  void JoinAll() { threads_.clear(); }

 private:
  WaitableEvent* const event_;
  Lock lock_;
  std::vector<int> woken_;
  std::vector<std::unique_ptr<TestFunctionThread>> threads_;
};

TEST(WaitableEventTest, ManualEventWakesEveryWaiterAndStaysSignaled) {
  WaitableEvent event(ResetPolicy::MANUAL, InitialState::NOT_SIGNALED);
  Waiters waiters(&event);
  for (int i = 0; i < 3; ++i)
    waiters.Add(i);
  event.Signal();
  waiters.JoinAll();
  EXPECT_EQ(3u, waiters.woken().size());
  EXPECT_TRUE(event.IsSignaled());
  event.Wait();
}

TEST(WaitableEventTest, AutomaticEventWakesTheLongestWaiterFirst) {
  WaitableEvent event(ResetPolicy::AUTOMATIC, InitialState::NOT_SIGNALED);
  Waiters waiters(&event);
  waiters.Add(1);
  waiters.Add(2);
  event.Signal();
  // Threads record themselves only after waking, so two quick signals could let thread 2 append
  // before thread 1. Waiting for the first entry makes the record follow the queue.
  waiters.WaitForWoken(1);
  EXPECT_EQ(std::vector<int>{1}, waiters.woken());
  event.Signal();
  waiters.JoinAll();
  EXPECT_EQ((std::vector<int>{1, 2}), waiters.woken());
  EXPECT_FALSE(event.IsSignaled());  // Each signal was consumed.
}

// Exactly one outcome must hold per round. A waiter that timed out refuses Fire(), so SignalOne()
// finds no taker and the flag stays set; a waiter that returned true has used the signal up, so
// the flag is clear.
TEST(WaitableEventTest, SignalRacingATimeOutIsNeverLost) {
  for (int i = 0; i < 200; ++i) {
    WaitableEvent event(ResetPolicy::AUTOMATIC, InitialState::NOT_SIGNALED);
    bool woken = false;
    {
      TestFunctionThread waiter([&] { woken = event.TimedWait(TimeDelta::FromMicroseconds(50)); });
      TestFunctionThread signaller([&] { event.Signal(); });
    }
    // Either the waiter took it or it is still pending.
    EXPECT_NE(woken, event.IsSignaled()) << "iteration " << i;
  }
}

TEST(WaitableEventTest, WokenThreadMayDeleteTheEvent) {
  for (int i = 0; i < 50; ++i) {
    WaitableEvent* event = new WaitableEvent(ResetPolicy::AUTOMATIC, InitialState::NOT_SIGNALED);
    TestFunctionThread signaller([event] { event->Signal(); });
    event->Wait();
    // Wait() last took the kernel lock after the signaller had released it, so Signal() no longer
    // needs the event here.
    delete event;
  }
}

TEST(WaitableEventTest, WaitManyPicksTheLowestAddressAmongSignaled) {
  WaitableEvent events[4] = {
      {ResetPolicy::AUTOMATIC, InitialState::NOT_SIGNALED},
      {ResetPolicy::AUTOMATIC, InitialState::NOT_SIGNALED},
      {ResetPolicy::AUTOMATIC, InitialState::NOT_SIGNALED},
      {ResetPolicy::AUTOMATIC, InitialState::NOT_SIGNALED},
  };
  // The caller's order differs from address order.
  WaitableEvent* waitables[] = {&events[3], &events[2], &events[1], &events[0]};
  waitables[1]->Signal();  // events[2]
  waitables[2]->Signal();  // events[1], lower address: it wins.
  // In address order events[1] is entry 1, so EnqueueMany() returns 4 - 1 = 3, WaitMany() looks up
  // entry 4 - 3 = 1, and that entry carries the caller's index 2.
  EXPECT_EQ(2u, WaitableEvent::WaitMany(waitables, 4));
  EXPECT_FALSE(events[1].IsSignaled());
  EXPECT_TRUE(events[2].IsSignaled());  // Not consumed.

  WaitableEvent* single[] = {&events[0]};
  events[0].Signal();
  EXPECT_EQ(0u, WaitableEvent::WaitMany(single, 1));
}

TEST(WaitableEventTest, WaitManyBlocksUntilOneIsSignaled) {
  WaitableEvent a(ResetPolicy::MANUAL, InitialState::NOT_SIGNALED);
  WaitableEvent b(ResetPolicy::AUTOMATIC, InitialState::NOT_SIGNALED);
  WaitableEvent* waitables[] = {&a, &b};
  TestFunctionThread signaller([&] {
    // Gives WaitMany() time to block first; should the signal come earlier, the index returned is
    // still 1.
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(10));
    b.Signal();
  });
  EXPECT_EQ(1u, WaitableEvent::WaitMany(waitables, 2));
  // The waiter was taken off the other event: signalling it wakes nobody
  // and leaves it signalled.
  a.Signal();
  EXPECT_TRUE(a.IsSignaled());
  EXPECT_FALSE(b.IsSignaled());
}

TEST(WaitableEventTest, OverlappingWaitManyDoNotDeadlock) {
  WaitableEvent a(ResetPolicy::AUTOMATIC, InitialState::NOT_SIGNALED);
  WaitableEvent b(ResetPolicy::AUTOMATIC, InitialState::NOT_SIGNALED);
  const int kRounds = 200;
  // The two threads pass the events in opposite orders and use up 2 * 200 = 400 signals between
  // them. Signals on an already signalled event merge, so no fixed number would do: the main
  // thread keeps signalling until this count reaches 2.
  std::atomic<int> finished(0);
  auto waiter = [&](WaitableEvent* first, WaitableEvent* second) {
    WaitableEvent* waitables[] = {first, second};
    for (int i = 0; i < kRounds; ++i)
      WaitableEvent::WaitMany(waitables, 2);
    ++finished;
  };
  TestFunctionThread ab([&] { waiter(&a, &b); });
  TestFunctionThread ba([&] { waiter(&b, &a); });
  // Each signal wakes at most one waiter; extra ones stay pending.
  while (finished < 2) {
    a.Signal();
    b.Signal();
    PlatformThread::YieldCurrentThread();
  }
}

TEST(WaitableEventDeathTest, BadUse) {
  EXPECT_DEATH(WaitableEvent::WaitMany(nullptr, 0), "Cannot wait on no events");
  auto wait_on_one_event_twice = [] {
    WaitableEvent event(ResetPolicy::MANUAL, InitialState::NOT_SIGNALED);
    WaitableEvent* twice[] = {&event, &event};
    WaitableEvent::WaitMany(twice, 2);
  };
  EXPECT_DEATH(wait_on_one_event_twice(),
               "Check failed: waitables\\[i\\].first != waitables\\[i \\+ 1\\].first. ");
  // The event is already signalled, yet Wait() dies, because the restriction is checked before the
  // flag. The ban on waiting is set in the death test's child process and does not reach later
  // tests.
  EXPECT_DEATH(
      {
        WaitableEvent event(ResetPolicy::MANUAL, InitialState::SIGNALED);
        ThreadRestrictions::SetWaitAllowed(false);
        event.Wait();
      },
      "Waiting is not allowed");
}

}  // namespace
}  // namespace base

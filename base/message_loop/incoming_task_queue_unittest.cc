/*
 * Exercises the incoming queue through task runners and real message loops. Posts must get
 * consecutive sequence numbers whichever thread makes them, a very long delay must be logged, and
 * one wake-up must serve a run of posts. The first two tests put a loop on the test's own thread;
 * the third starts a thread whose pump counts its wake-ups.
 */
#include "base/message_loop/incoming_task_queue.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/message_loop/message_pump_libevent.h"
#include "base/run_loop.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"
#include "gtest/gtest.h"

namespace base {

namespace {

// Must run as a task: running_task() is null at other times.
void RecordSequenceNumber(Lock* lock, std::vector<int>* numbers) {
  AutoLock hold(*lock);
  numbers->push_back(MessageLoop::current()->running_task()->sequence_number);
}

TEST(IncomingTaskQueueTest, SequenceNumbersFollowPostingOrderAcrossThreads) {
  MessageLoop loop;
  Lock lock;
  std::vector<int> numbers;
  scoped_refptr<SingleThreadTaskRunner> runner = loop.task_runner();
  Thread other("poster");
  ASSERT_TRUE(other.Start());
  for (int i = 0; i < 50; ++i) {
    runner->PostTask(FROM_HERE, Bind(&RecordSequenceNumber, &lock, &numbers));
    other.task_runner()->PostTask(
        FROM_HERE, Bind(IgnoreResult(&SingleThreadTaskRunner::PostTask), runner, FROM_HERE,
                        Bind(&RecordSequenceNumber, &lock, &numbers)));
  }
  // Stop lets the other thread finish its 50 forwarding posts, so all 100 tasks are queued before
  // the loop runs until idle.
  other.Stop();
  RunLoop().RunUntilIdle();
  ASSERT_EQ(100u, numbers.size());
  // Run in the order the numbers were handed out, and none is skipped.
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  // The other thread's loop numbers its own tasks separately, so 50 direct and 50 forwarded posts
  // use exactly 0 to 99.
  EXPECT_EQ(0, numbers.front());
  EXPECT_EQ(99, numbers.back());
}

TEST(IncomingTaskQueueTest, OnlyDelaysBeyondFourteenDaysWarn) {
  struct Case {
    TimeDelta delay;
    bool warns;
  } cases[] = {{TimeDelta::FromDays(14), false}, {TimeDelta::FromDays(15), true}};
  MessageLoop loop;
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    // The warning comes from the post itself; the loop never runs, and its destructor discards
    // both tasks. 15 days is 15 * 86400 = 1296000 seconds.
    loop.task_runner()->PostDelayedTask(FROM_HERE, Bind([] {}), c.delay);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.warns, err.find("Requesting super-long task delay period of 1296000 seconds "
                                "from here: ") != std::string::npos)
        << err;
  }
}

// Counts the wake-ups it is asked for.
class CountingPump : public MessagePumpLibevent {
 public:
  explicit CountingPump(std::atomic<int>* wakeups) : wakeups_(wakeups) {}
  void ScheduleWork() override {
    ++*wakeups_;
    // Without the real wake-up a sleeping pump would not notice the post.
    MessagePumpLibevent::ScheduleWork();
  }

 private:
  std::atomic<int>* wakeups_;
};

std::unique_ptr<MessagePump> MakeCountingPump(std::atomic<int>* wakeups) {
  return std::unique_ptr<MessagePump>(new CountingPump(wakeups));
}

TEST(IncomingTaskQueueTest, PostsWhileScheduledDoNotWakeThePumpAgain) {
  std::atomic<int> wakeups{0};
  Thread thread("counted");
  Thread::Options options;
  options.message_pump_factory = Bind(&MakeCountingPump, &wakeups);
  ASSERT_TRUE(thread.StartWithOptions(options));
  // Posts made before the loop is bound wake nothing, which would spoil the count.
  thread.WaitUntilThreadStarted();

  WaitableEvent unblock(WaitableEvent::ResetPolicy::MANUAL,
                        WaitableEvent::InitialState::NOT_SIGNALED);
  WaitableEvent done(WaitableEvent::ResetPolicy::MANUAL,
                     WaitableEvent::InitialState::NOT_SIGNALED);
  thread.task_runner()->PostTask(FROM_HERE, Bind(&WaitableEvent::Wait, Unretained(&unblock)));
  int woken_for_first = wakeups.load();
  for (int i = 0; i < 3; ++i)
    thread.task_runner()->PostTask(FROM_HERE, Bind([] {}));
  thread.task_runner()->PostTask(FROM_HERE, Bind(&WaitableEvent::Signal, Unretained(&done)));
  unblock.Signal();
  done.Wait();
  EXPECT_EQ(1, woken_for_first);
  // Five posts, one wake-up: the first task blocked the loop, so it could not find its queue empty
  // in between.
  EXPECT_EQ(1, wakeups.load());
  // The events are destroyed before the thread object, so the thread must end here while its
  // unretained pointers are still valid.
  thread.Stop();
}

}  // namespace

}  // namespace base

/*
 * Runs small delegates on real threads and checks the thread's name, id and join state, a
 * non-joinable run, and the checks that fail on misuse. The recording delegate writes plain fields
 * on the new thread, and the test reads them only after Join(). Each misuse is wrapped in a lambda
 * so that EXPECT_DEATH can run the whole scenario in a child process and match the failure
 * message.
 */
#include "base/threading/simple_thread.h"

#include <string>

#include "base/strings/string_number_conversions.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/worker_pool.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class RecordingDelegate : public DelegateSimpleThread::Delegate {
 public:
  void Run() override {
    ++runs_;
    name_ = PlatformThread::GetName();
    tid_ = PlatformThread::CurrentId();
    in_worker_pool_ = WorkerPool::RunsTasksOnCurrentThread();
  }

  int runs_ = 0;
  std::string name_;
  PlatformThreadId tid_ = kInvalidThreadId;
  // Starts as true so that the expected false shows that Run() set it.
  bool in_worker_pool_ = true;
};

TEST(SimpleThreadTest, NamesItselfAfterPrefixAndIdBeforeStartReturns) {
  RecordingDelegate delegate;
  DelegateSimpleThread thread(&delegate, "worker");
  EXPECT_FALSE(thread.HasBeenStarted());
  thread.Start();
  EXPECT_TRUE(thread.HasBeenStarted());
  // ThreadMain() stores the id before it signals, so it is valid here without a join.
  EXPECT_NE(kInvalidThreadId, thread.tid());
  thread.Join();
  EXPECT_TRUE(thread.HasBeenJoined());
  EXPECT_EQ(1, delegate.runs_);
  EXPECT_EQ(thread.tid(), delegate.tid_);
  EXPECT_EQ("worker/" + IntToString(thread.tid()), delegate.name_);
  EXPECT_FALSE(delegate.in_worker_pool_);
  EXPECT_FALSE(WorkerPool::RunsTasksOnCurrentThread());
}

TEST(SimpleThreadTest, NonJoinableThreadRuns) {
  // Leaked: the thread may still run when the test ends.
  static WaitableEvent* done = new WaitableEvent(WaitableEvent::ResetPolicy::MANUAL,
                                                 WaitableEvent::InitialState::NOT_SIGNALED);
  class SignalingDelegate : public DelegateSimpleThread::Delegate {
   public:
    void Run() override { done->Signal(); }
  };
  static SignalingDelegate* delegate = new SignalingDelegate;
  SimpleThread::Options options;
  options.joinable = false;
  DelegateSimpleThread* thread = new DelegateSimpleThread(delegate, "detached", options);
  thread->Start();
  // Once this returns, the delegate is running and DelegateSimpleThread::Run() no longer uses its
  // members, which is what allows the delete below.
  done->Wait();
  delete thread;  // Started and not joinable: may go before the thread ends.
}

TEST(SimpleThreadDeathTest, MisuseFailsChecks) {
  auto join_non_joinable = [] {
    RecordingDelegate delegate;
    SimpleThread::Options options;
    options.joinable = false;
    DelegateSimpleThread thread(&delegate, "t", options);
    thread.Start();
    thread.Join();
  };
  EXPECT_DEATH(join_non_joinable(), "A non-joinable thread can't be joined.");
  auto join_twice = [] {
    RecordingDelegate delegate;
    DelegateSimpleThread thread(&delegate, "t");
    thread.Start();
    thread.Join();
    thread.Join();
  };
  EXPECT_DEATH(join_twice(), "Tried to Join a thread multiple times.");
  // The event stays signalled after the first Start(), so the second call fails on its opening
  // check.
  auto start_twice = [] {
    RecordingDelegate delegate;
    DelegateSimpleThread thread(&delegate, "t");
    thread.Start();
    thread.Start();
  };
  EXPECT_DEATH(start_twice(), "Tried to Start a thread multiple times.");
  auto never_joined = [] {
    WaitableEvent ran(WaitableEvent::ResetPolicy::MANUAL,
                      WaitableEvent::InitialState::NOT_SIGNALED);
    // A local class cannot use the enclosing function's automatic variables, so the event is
    // passed in by pointer.
    class SignalingDelegate : public DelegateSimpleThread::Delegate {
     public:
      explicit SignalingDelegate(WaitableEvent* ran) : ran_(ran) {}
      void Run() override { ran_->Signal(); }
      WaitableEvent* ran_;
    } delegate(&ran);
    DelegateSimpleThread thread(&delegate, "t");
    thread.Start();
    ran.Wait();  // Destroy only once the thread is past its virtual calls.
  };
  // The message is a regular expression, so its parentheses are escaped.
  EXPECT_DEATH(never_joined(), "Joinable SimpleThread destroyed without being Join\\(\\)ed.");
  // The check fires in the destructor, when the lambda's scope ends.
  auto never_started = [] {
    RecordingDelegate delegate;
    DelegateSimpleThread thread(&delegate, "t");
  };
  EXPECT_DEATH(never_started(), "SimpleThread was never started.");
  // Calls Run() directly on the current thread, without Start(): the first call clears delegate_
  // and the second then fails the check.
  auto run_twice = [] {
    RecordingDelegate delegate;
    DelegateSimpleThread thread(&delegate, "t");
    thread.Run();
    thread.Run();
  };
  EXPECT_DEATH(run_twice(), "Tried to call Run without a delegate \\(called twice\\?\\)");
}

}  // namespace
}  // namespace base

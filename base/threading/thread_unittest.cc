/*
 * Exercises Thread through its public calls: starting, stopping, restarting, flushing, posting
 * with and without replies, and watching a descriptor on an IO loop. Tasks write to the test's
 * locals through bound pointers, and the test reads them back once a Stop, a flush, a run loop or
 * an event has ordered the two threads. Those locals must therefore outlive the tasks. The reply
 * tests also need a MessageLoop on the test's own thread, because replies and returned references
 * arrive there.
 */
#include "base/threading/thread.h"

#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/files/file_descriptor_watcher_posix.h"
#include "base/location.h"
#include "base/run_loop.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gtest/gtest.h"

namespace base {

namespace {

void StoreThreadId(PlatformThreadId* id) {
  *id = PlatformThread::CurrentId();
}

// Records whether Init ran before the loop and what IsRunning said inside.
class HookedThread : public Thread {
 public:
  HookedThread() : Thread("hooked") {}
  // Stops here rather than leaving it to the base destructor: by then this class's part is gone,
  // and a CleanUp call would no longer reach the override or its flag.
  ~HookedThread() override { Stop(); }

  bool init_ran = false;
  bool was_running_in_init = false;
  bool clean_up_ran = false;

 private:
  void Init() override {
    was_running_in_init = IsRunning();
    init_ran = true;
  }
  void CleanUp() override { clean_up_ran = true; }
};

TEST(ThreadTest, StopWithoutStartAndTwiceReturnAtOnce) {
  Thread thread("never");
  // None of these calls may block or crash on a thread that was never started, and the Start below
  // must still succeed after them.
  thread.Stop();
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_EQ(nullptr, thread.task_runner());
  thread.FlushForTesting();
  EXPECT_FALSE(thread.WaitUntilThreadStarted());

  ASSERT_TRUE(thread.Start());
  thread.Stop();
  thread.Stop();
  EXPECT_FALSE(thread.IsRunning());
}

TEST(ThreadTest, HooksRunAroundTheLoop) {
  HookedThread thread;
  ASSERT_TRUE(thread.StartAndWaitForTesting());
  EXPECT_TRUE(thread.init_ran);
  EXPECT_TRUE(thread.was_running_in_init);
  EXPECT_TRUE(thread.IsRunning());
  thread.Stop();
  EXPECT_TRUE(thread.clean_up_ran);
  EXPECT_FALSE(thread.IsRunning());
}

TEST(ThreadTest, StopRunsEveryTaskPostedBefore) {
  // Filled on the worker without a lock; reading it is sound only because Stop has ended the
  // worker first.
  std::vector<int> ran;
  Thread thread("worker");
  ASSERT_TRUE(thread.Start());
  for (int i = 0; i < 100; ++i)
    thread.task_runner()->PostTask(FROM_HERE, Bind([](std::vector<int>* v, int i) {
                                     v->push_back(i);
                                   }, &ran, i));
  thread.Stop();
  ASSERT_EQ(100u, ran.size());
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(i, ran[i]);
}

TEST(ThreadTest, RestartRunsOnANewThread) {
  Thread thread("restarted");
  PlatformThreadId first = kInvalidThreadId, second = kInvalidThreadId;
  ASSERT_TRUE(thread.Start());
  EXPECT_FALSE(thread.task_runner()->BelongsToCurrentThread());
  thread.task_runner()->PostTask(FROM_HERE, Bind(&StoreThreadId, &first));
  // The flush makes the task's write to first visible here while the thread is still running.
  thread.FlushForTesting();
  EXPECT_NE(kInvalidThreadId, first);
  thread.Stop();

  ASSERT_TRUE(thread.Start());
  thread.task_runner()->PostTask(FROM_HERE, Bind(&StoreThreadId, &second));
  // No flush this time: Stop itself has to run the queued task before second is read. The two ids
  // are not compared, since the system may reuse an id once its thread has ended.
  thread.Stop();
  EXPECT_NE(kInvalidThreadId, second);
  EXPECT_NE(PlatformThread::CurrentId(), second);
}

TEST(ThreadTest, FlushWaitsForPostedTasks) {
  Thread thread("flushed");
  ASSERT_TRUE(thread.Start());
  bool ran = false;
  thread.task_runner()->PostTask(FROM_HERE, Bind([](bool* r) { *r = true; }, &ran));
  thread.FlushForTesting();
  EXPECT_TRUE(ran);
}

TEST(ThreadTest, PostingAfterStopFails) {
  Thread thread("stopped");
  ASSERT_TRUE(thread.Start());
  // Holding a reference keeps the runner alive past Stop, so the refusal shows up as a false
  // return from PostTask.
  scoped_refptr<SingleThreadTaskRunner> runner = thread.task_runner();
  thread.Stop();
  EXPECT_FALSE(runner->PostTask(FROM_HERE, Bind([] {})));
}

void ReplyOnOrigin(PlatformThreadId origin, bool* task_ran, RunLoop* run_loop) {
  EXPECT_EQ(origin, PlatformThread::CurrentId());
  EXPECT_TRUE(*task_ran);
  // Ends the poster's Run call; if the reply never came, the test would hang there.
  run_loop->Quit();
}

// Notes where its last reference went.
class Tracked : public RefCountedThreadSafe<Tracked> {
 public:
  explicit Tracked(PlatformThreadId* released_on) : released_on_(released_on) {}

 private:
  // The destructor is private, so only the reference counting can delete the object, on whichever
  // thread drops the last reference.
  friend class RefCountedThreadSafe<Tracked>;
  ~Tracked() { *released_on_ = PlatformThread::CurrentId(); }
  PlatformThreadId* released_on_;
};

// The unnamed reference is there only to be carried by the task, so that the thread of its release
// can be observed.
void TouchOnDestination(scoped_refptr<Tracked>, PlatformThreadId destination, bool* ran) {
  EXPECT_EQ(destination, PlatformThread::CurrentId());
  *ran = true;
}

TEST(ThreadTest, PostTaskAndReplyRunsTheReplyOnThePoster) {
  MessageLoop loop;
  Thread thread("destination");
  ASSERT_TRUE(thread.Start());
  PlatformThreadId destination = kInvalidThreadId;
  thread.task_runner()->PostTask(FROM_HERE, Bind(&StoreThreadId, &destination));
  // The id must be filled in before the next post, which binds destination by value.
  thread.FlushForTesting();

  PlatformThreadId released_on = kInvalidThreadId;
  bool task_ran = false;
  RunLoop run_loop;
  EXPECT_TRUE(thread.task_runner()->PostTaskAndReply(
      FROM_HERE,
      Bind(&TouchOnDestination, make_scoped_refptr(new Tracked(&released_on)), destination,
           &task_ran),
      Bind(&ReplyOnOrigin, PlatformThread::CurrentId(), &task_ran, &run_loop)));
  run_loop.Run();
  // The task's bound arguments went on the poster's thread.
  EXPECT_EQ(PlatformThread::CurrentId(), released_on);
}

TEST(ThreadTest, DroppedPostTaskAndReplyReleasesOnThePoster) {
  MessageLoop loop;
  Thread thread("dropping");
  ASSERT_TRUE(thread.Start());
  // The destination quits after this task, so later tasks die with its
  // loop unrun.
  WaitableEvent unblock(WaitableEvent::ResetPolicy::MANUAL,
                        WaitableEvent::InitialState::NOT_SIGNALED);
  // Holds the destination until the next post is queued. Without the wait the loop might quit
  // first, and that post could be refused instead of accepted and then dropped.
  thread.task_runner()->PostTask(FROM_HERE, Bind(
                                                [](WaitableEvent* unblock) {
                                                  unblock->Wait();
                                                  MessageLoop::current()->QuitNow();
                                                },
                                                &unblock));

  PlatformThreadId released_on = kInvalidThreadId;
  bool task_ran = false;
  EXPECT_TRUE(thread.task_runner()->PostTaskAndReply(
      FROM_HERE,
      Bind(&TouchOnDestination, make_scoped_refptr(new Tracked(&released_on)),
           kInvalidThreadId, &task_ran),
      Bind([] { ADD_FAILURE() << "the reply must not run"; })));
  unblock.Signal();
  thread.Stop();
  // Stop has joined the destination, so an id still invalid below means the bound reference was
  // not released over there.
  EXPECT_FALSE(task_ran);
  // Sent home to be released on the poster's thread.
  EXPECT_EQ(kInvalidThreadId, released_on);
  // Runs what was sent back to this thread's loop, which drops the last reference here.
  RunLoop().RunUntilIdle();
  EXPECT_EQ(PlatformThread::CurrentId(), released_on);
}

TEST(ThreadTest, IOThreadWatchesDescriptorsForItsTasks) {
  Thread::Options options;
  options.message_loop_type = MessageLoop::TYPE_IO;
  Thread thread("io");
  ASSERT_TRUE(thread.StartWithOptions(options));

  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  WaitableEvent readable(WaitableEvent::ResetPolicy::AUTOMATIC,
                         WaitableEvent::InitialState::NOT_SIGNALED);
  std::unique_ptr<FileDescriptorWatcher::Controller> controller;
  thread.task_runner()->PostTask(
      FROM_HERE, Bind(
                     [](int fd, WaitableEvent* readable,
                        std::unique_ptr<FileDescriptorWatcher::Controller>* controller) {
                       *controller = FileDescriptorWatcher::WatchReadable(
                           fd, Bind(
                                   [](int fd, WaitableEvent* readable,
                                      std::unique_ptr<FileDescriptorWatcher::Controller>*
                                          controller) {
                                     char c;
                                     EXPECT_EQ(1, read(fd, &c, 1));
                                     // Ends the watch on the thread that began it. Left in place,
                                     // the controller would be destroyed by the test's thread,
                                     // after the IO thread had stopped. The parameters are this
                                     // call's own copies, so readable can still be used after the
                                     // reset.
                                     controller->reset();
                                     readable->Signal();
                                   },
                                   fd, readable, controller));
                     },
                     fds[0], &readable, &controller));
  // The write may come before the watch is set up; the byte stays in the pipe, so the descriptor
  // is still readable when watching starts.
  ASSERT_EQ(1, write(fds[1], "x", 1));
  readable.Wait();
  thread.Stop();
  // Closed only after Stop, so that the IO thread cannot be using a descriptor number that is
  // already free for reuse.
  close(fds[0]);
  close(fds[1]);
}

}  // namespace

}  // namespace base

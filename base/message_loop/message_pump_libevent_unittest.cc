/*
 * Exercises the libevent pump through real I/O loops, using pipes and a socket pair as
 * descriptors. The first tests run the loop on the test's own thread and count the readiness calls
 * that reach a watcher. The later ones put the I/O loop on a second thread and ask for callbacks
 * through FileDescriptorWatcher, so they depend on flushing or stopping that thread before
 * checking results. A byte left unread keeps a descriptor readable, and the expected counts follow
 * from who drains it and when.
 */
#include "base/message_loop/message_pump_libevent.h"

#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "base/bind.h"
#include "base/files/file_descriptor_watcher_posix.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gtest/gtest.h"

namespace base {

namespace {

class Pipe {
 public:
  // EXPECT rather than ASSERT, because a fatal assertion returns from the function, which does not
  // compile in a constructor.
  Pipe() { EXPECT_EQ(0, pipe(fds_)); }
  ~Pipe() {
    close(fds_[0]);
    close(fds_[1]);
  }
  int read_end() const { return fds_[0]; }
  int write_end() const { return fds_[1]; }
  void Write() { ASSERT_EQ(1, write(fds_[1], "x", 1)); }
  // Takes exactly one byte. The descriptors are blocking, so calling this on an empty pipe would
  // hang the test.
  void Drain() {
    char c;
    ASSERT_EQ(1, read(fds_[0], &c, 1));
  }

 private:
  int fds_[2];
};

// Counts readiness; optionally destroys its controller in the callback.
class CountingWatcher : public MessagePumpLibevent::Watcher {
 public:
  void OnFileCanReadWithoutBlocking(int fd) override {
    ++reads;
    // Without draining, the byte stays in the pipe and a persistent watch finds the descriptor
    // ready again on the next pass.
    if (drain) {
      char c;
      EXPECT_EQ(1, read(fd, &c, 1));
    }
    if (controller_to_destroy)
      controller_to_destroy->reset();
  }
  void OnFileCanWriteWithoutBlocking(int) override {
    ++writes;
    if (controller_to_destroy)
      controller_to_destroy->reset();
  }

  int reads = 0;
  int writes = 0;
  bool drain = false;
  // Points at the test's own unique_ptr, so the reset in a callback also leaves that pointer null
  // for the test to check.
  std::unique_ptr<MessagePumpLibevent::FileDescriptorWatcher>* controller_to_destroy = nullptr;
};

// An I/O loop watching the read end of a pipe that holds one byte.
class MessagePumpLibeventReadTest : public testing::Test {
 protected:
  MessagePumpLibeventReadTest() : controller_(FROM_HERE) { pipe_.Write(); }

  bool WatchRead(bool persistent) {
    return MessageLoopForIO::current()->WatchFileDescriptor(
        pipe_.read_end(), persistent, MessageLoopForIO::WATCH_READ, &controller_, &watcher_);
  }

  // Declaration order matters: members are destroyed in reverse, so the controller stops its watch
  // before the watcher, the descriptors and finally the loop go away.
  MessageLoopForIO loop_;
  Pipe pipe_;
  CountingWatcher watcher_;
  MessagePumpLibevent::FileDescriptorWatcher controller_;
};

TEST_F(MessagePumpLibeventReadTest, NonPersistentWatchFiresOnceThenPersistentKeepsFiring) {
  ASSERT_TRUE(WatchRead(false));
  // Still readable, but the watch has ended.
  RunLoop().RunUntilIdle();
  // A second run gives a watch that wrongly persisted another chance to fire on the unread byte.
  RunLoop().RunUntilIdle();
  EXPECT_EQ(1, watcher_.reads);

  // From here each callback consumes its byte, so the persistent watch goes quiet and RunUntilIdle
  // can return. The byte from the constructor gives read 2, the one written below gives read 3.
  watcher_.drain = true;
  ASSERT_TRUE(WatchRead(true));
  RunLoop().RunUntilIdle();
  EXPECT_EQ(2, watcher_.reads);
  pipe_.Write();
  RunLoop().RunUntilIdle();
  EXPECT_EQ(3, watcher_.reads);
}

TEST(MessagePumpLibeventTest, WriteHandlerDestroyingTheControllerSkipsTheRead) {
  MessageLoopForIO loop;
  CountingWatcher watcher;
  // One descriptor that is both readable and writable.
  int fds[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
  // The byte makes fds[0] readable, while its empty send buffer makes it writable, so both
  // readinesses are due together.
  ASSERT_EQ(1, write(fds[1], "x", 1));
  auto controller = std::make_unique<MessagePumpLibevent::FileDescriptorWatcher>(FROM_HERE);
  watcher.controller_to_destroy = &controller;
  ASSERT_TRUE(MessageLoopForIO::current()->WatchFileDescriptor(
      fds[0], true, MessageLoopForIO::WATCH_READ_WRITE, controller.get(), &watcher));
  RunLoop().RunUntilIdle();
  // The write is delivered first and destroys the controller; the pending read must then be
  // dropped, although its byte is still unread.
  EXPECT_EQ(1, watcher.writes);
  EXPECT_EQ(0, watcher.reads);
  EXPECT_FALSE(controller);
  close(fds[0]);
  close(fds[1]);
}

// Keeps the task queue non-empty until the watcher has seen a read, so the loop can go idle only
// if descriptors are serviced between tasks.
void RepostUntilRead(const CountingWatcher* watcher, int* runs) {
  ++*runs;
  if (watcher->reads == 0)
    ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE, Bind(&RepostUntilRead, watcher, runs));
}

TEST_F(MessagePumpLibeventReadTest, ReadyDescriptorsAreServicedBetweenTasks) {
  // A loop that never runs out of tasks still services a ready descriptor
  // right after the task that was running.
  ASSERT_TRUE(WatchRead(false));
  int runs = 0;
  loop_.task_runner()->PostTask(FROM_HERE, Bind(&RepostUntilRead, &watcher_, &runs));
  RunLoop().RunUntilIdle();
  EXPECT_EQ(1, watcher_.reads);
  // Run 1 sees no reads and reposts, the pump then delivers the read, and run 2 sees it and stops.
  // A later delivery would give a higher count.
  EXPECT_EQ(2, runs);
}

TEST(MessagePumpLibeventTest, ControllerRefusesAnotherDescriptor) {
  MessageLoopForIO loop;
  Pipe first, second;
  CountingWatcher watcher;
  MessagePumpLibevent::FileDescriptorWatcher controller(FROM_HERE);
  ASSERT_TRUE(MessageLoopForIO::current()->WatchFileDescriptor(
      first.read_end(), true, MessageLoopForIO::WATCH_READ, &controller, &watcher));
  // The statement runs in a child process, so the death leaves this process and its first watch
  // untouched.
  EXPECT_DEATH(MessageLoopForIO::current()->WatchFileDescriptor(
                   second.read_end(), true, MessageLoopForIO::WATCH_READ, &controller, &watcher),
               "FDs don't match");
}

TEST(MessagePumpLibeventTest, PostFromAnotherThreadWakesABlockedPump) {
  MessageLoopForIO loop;
  RunLoop run_loop;
  Thread poster("poster");
  ASSERT_TRUE(poster.Start());
  // The reference is bound into the delayed task, which posts the quit closure back here; the
  // closure itself therefore runs on the main thread, not on the poster.
  scoped_refptr<SingleThreadTaskRunner> io_runner = loop.task_runner();
  // The main thread is blocked in the pump's wait when this lands.
  poster.task_runner()->PostDelayedTask(
      FROM_HERE, Bind(IgnoreResult(&SingleThreadTaskRunner::PostTask), io_runner, FROM_HERE,
                      run_loop.QuitClosure()),
      TimeDelta::FromMilliseconds(20));
  run_loop.Run();
  poster.Stop();
}

class FileDescriptorWatcherTest : public testing::Test {
 protected:
  FileDescriptorWatcherTest() : io_thread_("io") {
    Thread::Options options;
    options.message_loop_type = MessageLoop::TYPE_IO;
    EXPECT_TRUE(io_thread_.StartWithOptions(options));
    // WatchReadable is static and takes no loop argument, so this object is set up on the test
    // thread, with the I/O loop, before the tests call it.
    watcher_.reset(new FileDescriptorWatcher(
        static_cast<MessageLoopForIO*>(io_thread_message_loop())));
  }

  // MessageLoop::current() is per thread, so it has to be read by a task on the I/O thread.
  MessageLoop* io_thread_message_loop() {
    MessageLoop* result = nullptr;
    io_thread_.task_runner()->PostTask(
        FROM_HERE, Bind([](MessageLoop** out) { *out = MessageLoop::current(); }, &result));
    // Waits for the task, which writes through a pointer to this frame's local.
    io_thread_.FlushForTesting();
    return result;
  }

  MessageLoop loop_;
  Thread io_thread_;
  std::unique_ptr<FileDescriptorWatcher> watcher_;
  Pipe pipe_;
};

TEST_F(FileDescriptorWatcherTest, OneCallbackPerReadinessOnTheAskingSequence) {
  int calls = 0;
  RunLoop run_loop;
  std::unique_ptr<FileDescriptorWatcher::Controller> controller =
      FileDescriptorWatcher::WatchReadable(
          pipe_.read_end(), Bind(
                                [](Pipe* pipe, int* calls, RunLoop* run_loop) {
                                  EXPECT_TRUE(ThreadTaskRunnerHandle::IsSet());
                                  pipe->Drain();
                                  // Each call drains its byte before writing the next, so one byte
                                  // is in flight at a time: call 1 writes again, call 2 quits.
                                  if (++*calls == 2)
                                    run_loop->Quit();
                                  else
                                    pipe->Write();
                                },
                                &pipe_, &calls, &run_loop));
  pipe_.Write();
  run_loop.Run();
  EXPECT_EQ(2, calls);
  controller.reset();
  // Joins the I/O thread before the fixture is torn down, where pipe_, declared last, is closed
  // first.
  io_thread_.Stop();
}

TEST_F(FileDescriptorWatcherTest, ControllerDestroyedInItsCallbackStopsTheWatch) {
  int calls = 0;
  // Declared ahead of the watch so its address can be bound. The pipe is still empty when the
  // assignment happens, so the callback cannot see a null controller.
  std::unique_ptr<FileDescriptorWatcher::Controller> controller;
  RunLoop run_loop;
  controller = FileDescriptorWatcher::WatchReadable(
      pipe_.read_end(),
      Bind(
          [](int* calls, std::unique_ptr<FileDescriptorWatcher::Controller>* controller,
             RunLoop* run_loop) {
            ++*calls;
            controller->reset();
            run_loop->Quit();
          },
          &calls, &controller, &run_loop));
  pipe_.Write();  // Left unread: still readable afterwards.
  run_loop.Run();
  // Lets the I/O thread finish what it has queued, then runs whatever that sent to this thread, so
  // a stray second callback would show up in the count.
  io_thread_.FlushForTesting();
  RunLoop().RunUntilIdle();
  EXPECT_EQ(1, calls);
  io_thread_.Stop();
}

// A runner that refuses every task and tells when it is destroyed.
class RefusingRunner : public SingleThreadTaskRunner {
 public:
  explicit RefusingRunner(bool* destroyed) : destroyed_(destroyed) {}
  // The closure is taken by value, so a refused task is destroyed rather than kept.
  bool PostDelayedTask(const tracked_objects::Location&, Closure, TimeDelta) override {
    return false;
  }
  bool PostNonNestableDelayedTask(const tracked_objects::Location&,
                                  Closure,
                                  TimeDelta) override {
    return false;
  }
  bool RunsTasksOnCurrentThread() const override {
    return thread_ == PlatformThread::CurrentRef();
  }

 private:
  // Private because the runner is reference counted: the flag is set when the last reference is
  // released, and must outlive the runner.
  ~RefusingRunner() override { *destroyed_ = true; }
  bool* destroyed_;
  const PlatformThreadRef thread_ = PlatformThread::CurrentRef();
};

TEST(FileDescriptorWatcherLifetimeTest, WatcherIsFreedWhenTheIOLoopDiesBeforeItStarts) {
  Thread io_thread("io");
  Thread::Options options;
  options.message_loop_type = MessageLoop::TYPE_IO;
  ASSERT_TRUE(io_thread.StartWithOptions(options));
  MessageLoop* io_loop = nullptr;
  io_thread.task_runner()->PostTask(
      FROM_HERE, Bind([](MessageLoop** out) { *out = MessageLoop::current(); }, &io_loop));
  io_thread.FlushForTesting();

  // The watcher holds the asking sequence's runner; its destruction shows
  // that the watcher was freed.
  bool runner_destroyed = false;
  Pipe pipe;
  {
    // No MessageLoop exists on this thread, so the handle supplies the current task runner.
    std::unique_ptr<ThreadTaskRunnerHandle> handle(
        new ThreadTaskRunnerHandle(make_scoped_refptr(new RefusingRunner(&runner_destroyed))));
    FileDescriptorWatcher registration(static_cast<MessageLoopForIO*>(io_loop));

    // The I/O loop quits after this task, so the start task dies unrun.
    WaitableEvent unblock(WaitableEvent::ResetPolicy::MANUAL,
                          WaitableEvent::InitialState::NOT_SIGNALED);
    // Holds the I/O thread in Wait, so a start task posted meanwhile queues up behind this one.
    // QuitNow then ends the loop without reaching it.
    io_thread.task_runner()->PostTask(FROM_HERE, Bind(
                                                     [](WaitableEvent* unblock) {
                                                       unblock->Wait();
                                                       MessageLoop::current()->QuitNow();
                                                     },
                                                     &unblock));
    std::unique_ptr<FileDescriptorWatcher::Controller> controller =
        FileDescriptorWatcher::WatchReadable(pipe.read_end(), Bind([] {}));
    // Must follow WatchReadable; signalled earlier, the loop could quit before the start task was
    // even queued.
    unblock.Signal();
    // Joins the thread, so the I/O loop is gone before the controller is destroyed.
    io_thread.Stop();
    controller.reset();
  }
  // The handle and controller went with the block, so a runner still alive here would mean a
  // leaked watcher is holding it.
  EXPECT_TRUE(runner_destroyed);
}

}  // namespace

}  // namespace base

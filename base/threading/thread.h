#ifndef BASE_THREADING_THREAD_H_
#define BASE_THREADING_THREAD_H_

#include <stddef.h>

#include <memory>
#include <string>

#include "base/callback.h"
#include "base/macros.h"
#include "base/message_loop/message_loop.h"
#include "base/message_loop/timer_slack.h"
#include "base/single_thread_task_runner.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/platform_thread.h"
#include "base/threading/sequence_checker.h"

namespace base {

class MessagePump;
class RunLoop;

// A named thread that runs a message loop until stopped. The owner starts
// it, posts to its task_runner() and stops it; subclasses may override the
// hooks that run on the new thread around the loop.
class Thread : PlatformThread::Delegate {
 public:
  struct Options {
    using MessagePumpFactory = MessageLoop::MessagePumpFactory;

    Options();
    Options(const Options& other);
    ~Options();

    MessageLoop::Type message_loop_type;
    TimerSlack timer_slack;
    // When set, the loop is of the custom type over this factory's pump.
    MessagePumpFactory message_pump_factory;
    // 0 for the platform default.
    size_t stack_size;
    ThreadPriority priority;
    // A non-joinable thread cannot be stopped with Stop, nor restarted.
    bool joinable;
  };

  explicit Thread(const std::string& name);
  // Stops the thread.
  ~Thread() override;

  bool Start();
  // Returns false when the thread could not be created.
  bool StartWithOptions(const Options& options);
  // Starts and waits until the loop is about to run.
  bool StartAndWaitForTesting();

  // Waits until the thread's loop is about to run; false if not started.
  bool WaitUntilThreadStarted() const;

  // Returns once every task posted before the call has run.
  void FlushForTesting();

  // Lets the tasks posted before run, ends the loop and joins the thread.
  // Tasks posted later may be dropped with the loop.
  void Stop();

  // Asks the loop to end once idle; does not wait.
  void StopSoon();

  // Null before Start and after Stop.
  scoped_refptr<SingleThreadTaskRunner> task_runner() const;

  bool IsRunning() const;

 protected:
  // Run on the new thread before and after the loop.
  virtual void Init() {}
  virtual void CleanUp() {}

  // Runs the loop; override to wrap it.
  virtual void Run(RunLoop* run_loop);

  MessageLoop* message_loop() const { return message_loop_; }

 private:
  // PlatformThread::Delegate:
  void ThreadMain() override;

  void ThreadQuitHelper();

  bool joinable_;
  // A stop was asked for; only the owning sequence sets and clears it.
  bool stopping_;

  // True exactly while the new thread is inside Run.
  mutable Lock running_lock_;
  bool running_;

  mutable Lock thread_lock_;
  PlatformThreadHandle thread_;

  // Written by the new thread; read only after id_event_ is signalled.
  PlatformThreadId id_;
  mutable WaitableEvent id_event_;

  // Made by StartWithOptions, then owned and destroyed by the new thread,
  // which clears it under running_lock_ when it ends.
  MessageLoop* message_loop_;
  // The loop's runner, from Start until Stop has joined the thread. Kept
  // here so the owner never reads message_loop_ while the thread clears it;
  // it outlives the loop and then refuses posts.
  scoped_refptr<SingleThreadTaskRunner> task_runner_;
  RunLoop* run_loop_;

  TimerSlack message_loop_timer_slack_;

  const std::string name_;

  // Signalled when the loop is about to run.
  mutable WaitableEvent start_event_;

  // Detached at construction: binds to the first sequence that calls a
  // checked method.
  SequenceChecker owning_sequence_checker_;

  DISALLOW_COPY_AND_ASSIGN(Thread);
};

}  // namespace base

#endif  // BASE_THREADING_THREAD_H_

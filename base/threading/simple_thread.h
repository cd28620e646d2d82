#ifndef BASE_THREADING_SIMPLE_THREAD_H_
#define BASE_THREADING_SIMPLE_THREAD_H_

#include <stddef.h>

#include <string>

#include "base/macros.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/platform_thread.h"

namespace base {

// A thread without a message loop: it runs Run() once and ends. It names
// itself "<prefix>/<thread id>", and Start() returns only once it runs.
class SimpleThread : public PlatformThread::Delegate {
 public:
  struct Options {
    Options() {}

    // 0 picks the platform default.
    size_t stack_size = 0;
    ThreadPriority priority = ThreadPriority::NORMAL;
    // A non-joinable thread cannot be joined and runs on after its owner.
    bool joinable = true;
  };

  explicit SimpleThread(const std::string& name_prefix);
  SimpleThread(const std::string& name_prefix, const Options& options);
  // A joinable thread must have been started and joined; any other must
  // have been started.
  ~SimpleThread() override;

  virtual void Start();
  virtual void Join();

  // Subclasses supply the thread's work.
  virtual void Run() = 0;

  // The thread's id; valid once Start() has returned.
  PlatformThreadId tid() const { return tid_; }

  bool HasBeenStarted();
  bool HasBeenJoined() const { return joined_; }

  // PlatformThread::Delegate:
  void ThreadMain() override;

 private:
  const std::string name_prefix_;
  const Options options_;
  PlatformThreadHandle thread_;
  // Signalled once the new thread has named itself.
  WaitableEvent event_;
  PlatformThreadId tid_;
  bool joined_;

  DISALLOW_COPY_AND_ASSIGN(SimpleThread);
};

// A SimpleThread that runs a delegate's Run() instead of its own.
class DelegateSimpleThread : public SimpleThread {
 public:
  class Delegate {
   public:
    virtual ~Delegate() {}
    virtual void Run() = 0;
  };

  // |delegate| is not owned and must outlive the run.
  DelegateSimpleThread(Delegate* delegate, const std::string& name_prefix);
  DelegateSimpleThread(Delegate* delegate, const std::string& name_prefix, const Options& options);
  ~DelegateSimpleThread() override;

  // Runs the delegate once; a second run fails a check.
  void Run() override;

 private:
  Delegate* delegate_;

  DISALLOW_COPY_AND_ASSIGN(DelegateSimpleThread);
};

}  // namespace base

#endif  // BASE_THREADING_SIMPLE_THREAD_H_

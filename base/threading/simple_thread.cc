/*
 * Starts a platform thread that stores its id, names itself, signals event_ and then calls the
 * virtual Run(). Start() blocks on that event, which doubles as the record that the thread was
 * started, so there is no separate flag. An owner calls Start() once, then Join() once if the
 * thread is joinable, before destroying it; DCHECKs catch other orders. The delegate variant's
 * Run() forwards to its delegate once.
 */
#include "base/threading/simple_thread.h"

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/threading/thread_restrictions.h"

namespace base {

SimpleThread::SimpleThread(const std::string& name_prefix) : SimpleThread(name_prefix, Options()) {}

SimpleThread::SimpleThread(const std::string& name_prefix, const Options& options)
    : name_prefix_(name_prefix),
      options_(options),
      event_(WaitableEvent::ResetPolicy::MANUAL, WaitableEvent::InitialState::NOT_SIGNALED),
      tid_(kInvalidThreadId),
      joined_(false) {}

SimpleThread::~SimpleThread() {
  DCHECK(HasBeenStarted()) << "SimpleThread was never started.";
  DCHECK(!options_.joinable || HasBeenJoined())
      << "Joinable SimpleThread destroyed without being Join()ed.";
}

void SimpleThread::Start() {
  DCHECK(!HasBeenStarted()) << "Tried to Start a thread multiple times.";
  // Only the joinable branch fills thread_; either way the new thread enters through ThreadMain()
  // on this object.
  bool success = options_.joinable ? PlatformThread::CreateWithPriority(options_.stack_size, this,
                                                                        &thread_, options_.priority)
                                   : PlatformThread::CreateNonJoinableWithPriority(
                                         options_.stack_size, this, options_.priority);
  DCHECK(success);
  ThreadRestrictions::ScopedAllowWait allow_wait;
  event_.Wait();  // Wait for the thread to name itself.
}

void SimpleThread::Join() {
  DCHECK(options_.joinable) << "A non-joinable thread can't be joined.";
  DCHECK(HasBeenStarted()) << "Tried to Join a never-started thread.";
  DCHECK(!HasBeenJoined()) << "Tried to Join a thread multiple times.";
  PlatformThread::Join(thread_);
  thread_ = PlatformThreadHandle();
  joined_ = true;
}

// Turns true when the new thread has named itself, which may be before Run() begins. The event is
// manual-reset, so neither Start()'s wait nor this query clears it.
bool SimpleThread::HasBeenStarted() {
  ThreadRestrictions::ScopedAllowWait allow_wait;
  return event_.IsSignaled();
}

void SimpleThread::ThreadMain() {
  tid_ = PlatformThread::CurrentId();
  PlatformThread::SetName(name_prefix_ + "/" + IntToString(tid_));

  // From here on the owner may look at the thread's id and name.
  event_.Signal();

  // The object may be deleted while Run() is under way if the thread is non-joinable, so nothing
  // here may touch it after this call.
  Run();
}

DelegateSimpleThread::DelegateSimpleThread(Delegate* delegate, const std::string& name_prefix)
    : DelegateSimpleThread(delegate, name_prefix, Options()) {}

DelegateSimpleThread::DelegateSimpleThread(Delegate* delegate,
                                           const std::string& name_prefix,
                                           const Options& options)
    : SimpleThread(name_prefix, options), delegate_(delegate) {
  DCHECK(delegate_);
}

DelegateSimpleThread::~DelegateSimpleThread() {}

void DelegateSimpleThread::Run() {
  DCHECK(delegate_) << "Tried to call Run without a delegate (called twice?)";

  // Cleared first: a delegate may destroy itself (and its thread) in Run().
  Delegate* delegate = delegate_;
  delegate_ = nullptr;
  delegate->Run();
}

}  // namespace base

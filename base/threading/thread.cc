/*
 * Runs a message loop on a thread of its own. StartWithOptions makes the loop and its task runner
 * before the thread exists; ThreadMain then adopts the loop, binds it, signals start_event_ and
 * blocks in Run until a posted ThreadQuitHelper ends it. Stop posts that quit task, joins the
 * thread and resets the state so that a new start passes its checks. running_lock_ guards the new
 * thread's changes to running_ and message_loop_, which IsRunning reads from outside.
 */
#include "base/threading/thread.h"

#include "base/bind.h"
#include "base/files/file_descriptor_watcher_posix.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/run_loop.h"
#include "base/threading/thread_restrictions.h"

namespace base {

Thread::Options::Options()
    : message_loop_type(MessageLoop::TYPE_DEFAULT),
      timer_slack(TIMER_SLACK_NONE),
      stack_size(0),
      priority(ThreadPriority::NORMAL),
      joinable(true) {}

Thread::Options::Options(const Options& other) = default;

Thread::Options::~Options() = default;

Thread::Thread(const std::string& name)
    : joinable_(true),
      stopping_(false),
      running_(false),
      id_(kInvalidThreadId),
      id_event_(WaitableEvent::ResetPolicy::MANUAL, WaitableEvent::InitialState::NOT_SIGNALED),
      message_loop_(nullptr),
      run_loop_(nullptr),
      message_loop_timer_slack_(TIMER_SLACK_NONE),
      name_(name),
      start_event_(WaitableEvent::ResetPolicy::MANUAL,
                   WaitableEvent::InitialState::NOT_SIGNALED) {
  owning_sequence_checker_.DetachFromSequence();
}

// A subclass that overrides Init, Run or CleanUp has to stop the thread in its own destructor:
// once this one runs, the subclass part is gone while the thread may still call those hooks.
Thread::~Thread() {
  Stop();
}

bool Thread::Start() {
  DCHECK(owning_sequence_checker_.CalledOnValidSequence());
  return StartWithOptions(Options());
}

bool Thread::StartWithOptions(const Options& options) {
  DCHECK(owning_sequence_checker_.CalledOnValidSequence());
  DCHECK(!task_runner_);
  DCHECK(!IsRunning());
  DCHECK(!stopping_) << "Starting a non-joinable thread a second time? That's "
                     << "not allowed!";

  // A thread may be started again after Stop.
  id_event_.Reset();
  id_ = kInvalidThreadId;

  // A factory wins over the requested type: TYPE_IO together with a factory gives TYPE_CUSTOM.
  MessageLoop::Type type = options.message_loop_type;
  if (!options.message_pump_factory.is_null())
    type = MessageLoop::TYPE_CUSTOM;
  message_loop_timer_slack_ = options.timer_slack;
  std::unique_ptr<MessageLoop> message_loop =
      MessageLoop::CreateUnbound(type, options.message_pump_factory);
  message_loop_ = message_loop.get();
  task_runner_ = message_loop->task_runner();
  start_event_.Reset();

  {
    AutoLock lock(thread_lock_);
    bool success = options.joinable ? PlatformThread::CreateWithPriority(
                                          options.stack_size, this, &thread_, options.priority)
                                    : PlatformThread::CreateNonJoinableWithPriority(
                                          options.stack_size, this, options.priority);
    // The local unique_ptr still owns the loop here and frees it on return. Clearing both members
    // leaves the object as if never started, so another start may be tried.
    if (!success) {
      DLOG(ERROR) << "failed to create thread";
      message_loop_ = nullptr;
      task_runner_ = nullptr;
      return false;
    }
  }

  joinable_ = options.joinable;
  // The new thread owns the loop from here on.
  ignore_result(message_loop.release());
  DCHECK(task_runner_);
  return true;
}

bool Thread::StartAndWaitForTesting() {
  DCHECK(owning_sequence_checker_.CalledOnValidSequence());
  bool result = Start();
  if (!result)
    return false;
  WaitUntilThreadStarted();
  return true;
}

bool Thread::WaitUntilThreadStarted() const {
  DCHECK(owning_sequence_checker_.CalledOnValidSequence());
  if (!task_runner_)
    return false;
  ThreadRestrictions::ScopedAllowWait allow_wait;
  // The event is manual-reset, so once the loop has started, further calls return at once.
  start_event_.Wait();
  return true;
}

void Thread::FlushForTesting() {
  DCHECK(owning_sequence_checker_.CalledOnValidSequence());
  if (!task_runner_)
    return;
  WaitableEvent done(WaitableEvent::ResetPolicy::AUTOMATIC,
                     WaitableEvent::InitialState::NOT_SIGNALED);
  // Tasks run in posting order, so the signal follows the earlier ones. The event lives on this
  // stack, and Unretained is enough because the wait below outlasts the task's use of it.
  task_runner_->PostTask(
      tracked_objects::Location("FlushForTesting", "base/threading/thread", __LINE__, nullptr),
      Bind(&WaitableEvent::Signal, Unretained(&done)));
  done.Wait();
}

void Thread::Stop() {
  DCHECK(joinable_);

  // Serialised with StartWithOptions.
  AutoLock lock(thread_lock_);

  // Posts nothing if StopSoon was called before; the join below then waits for that earlier
  // request.
  StopSoon();

  // Never started, already stopped, or started non-joinable.
  if (thread_.is_null())
    return;

  PlatformThread::Join(thread_);
  thread_ = PlatformThreadHandle();

  // The thread cleared it before ending; the join orders that write.
  DCHECK(!message_loop_);

  task_runner_ = nullptr;
  stopping_ = false;
}

void Thread::StopSoon() {
  if (stopping_ || !task_runner_)
    return;
  stopping_ = true;
  // With A and B queued, both run before the quit task. Unretained relies on the object outliving
  // the thread, which the join in Stop ensures.
  task_runner_->PostTask(
      tracked_objects::Location("StopSoon", "base/threading/thread", __LINE__, nullptr),
      Bind(&Thread::ThreadQuitHelper, Unretained(this)));
}

scoped_refptr<SingleThreadTaskRunner> Thread::task_runner() const {
  // Accepts the owner, the thread itself, or anyone while a runner exists. The event is tested
  // before id_ because id_ may be read only after the signal.
  DCHECK(owning_sequence_checker_.CalledOnValidSequence() ||
         (id_event_.IsSignaled() && id_ == PlatformThread::CurrentId()) || task_runner_);
  return task_runner_;
}

bool Thread::IsRunning() const {
  AutoLock lock(running_lock_);
  // A loop exists and no stop was asked for: running (or about to).
  if (message_loop_ && !stopping_)
    return true;
  // After a stop request this stays true until Run has returned, so tasks still draining count as
  // running.
  return running_;
}

void Thread::Run(RunLoop* run_loop) {
  DCHECK(id_event_.IsSignaled());
  DCHECK_EQ(id_, PlatformThread::CurrentId());
  run_loop->Run();
}

void Thread::ThreadQuitHelper() {
  DCHECK(run_loop_);
  run_loop_->QuitWhenIdle();
}

void Thread::ThreadMain() {
  DCHECK(!id_event_.IsSignaled());
  DCHECK_EQ(kInvalidThreadId, id_);
  id_ = PlatformThread::CurrentId();
  DCHECK_NE(kInvalidThreadId, id_);
  id_event_.Signal();

  PlatformThread::SetName(name_.c_str());

  DCHECK(message_loop_);
  // Takes over the pointer that StartWithOptions releases, so the loop is destroyed on the thread
  // it is bound to.
  std::unique_ptr<MessageLoop> message_loop(message_loop_);
  message_loop_->BindToCurrentThread();
  message_loop_->SetTimerSlack(message_loop_timer_slack_);

  std::unique_ptr<FileDescriptorWatcher> file_descriptor_watcher;
  if (message_loop_->IsType(MessageLoop::TYPE_IO)) {
    DCHECK_EQ(message_loop_, MessageLoopForIO::current());
    file_descriptor_watcher.reset(new FileDescriptorWatcher(MessageLoopForIO::current()));
  }

  // The loop is already bound here, and start_event_ is not yet signalled, so whoever waits for
  // the start also waits for Init.
  Init();

  {
    AutoLock lock(running_lock_);
    running_ = true;
  }

  start_event_.Signal();

  std::unique_ptr<RunLoop> run_loop(new RunLoop);
  // Set before Run, since the quit task reaches the loop through this member.
  run_loop_ = run_loop.get();
  Run(run_loop_);

  {
    AutoLock lock(running_lock_);
    running_ = false;
  }

  CleanUp();

  {
    // Under the lock because IsRunning may be reading the pointer. It is cleared before the loop
    // is destroyed, and only after CleanUp, which can still use message_loop().
    AutoLock lock(running_lock_);
    message_loop_ = nullptr;
  }
  run_loop_ = nullptr;
  run_loop.reset();
  file_descriptor_watcher.reset();
  // Runs the loop's destruction observers.
  message_loop.reset();
}

}  // namespace base

#include "base/run_loop.h"

#include "base/bind.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/tracked_objects.h"

namespace base {

RunLoop::RunLoop()
    : loop_(MessageLoop::current()),
      previous_run_loop_(nullptr),
      run_depth_(0),
      run_called_(false),
      quit_called_(false),
      is_running_(false),
      quit_when_idle_(false),
      weak_factory_(this) {
  DCHECK(loop_);
}

RunLoop::~RunLoop() {}

void RunLoop::Run() {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (!BeforeRun())
    return;

  // The time spent here is not counted against the task that runs the loop.
  tracked_objects::TaskStopwatch stopwatch;
  stopwatch.Start();
  loop_->RunHandler();
  stopwatch.Stop();

  AfterRun();
}

void RunLoop::RunUntilIdle() {
  quit_when_idle_ = true;
  Run();
}

void RunLoop::Quit() {
  DCHECK(thread_checker_.CalledOnValidThread());
  quit_called_ = true;
  if (is_running_ && loop_->run_loop_ == this)
    loop_->QuitNow();
}

void RunLoop::QuitWhenIdle() {
  DCHECK(thread_checker_.CalledOnValidThread());
  quit_when_idle_ = true;
}

Closure RunLoop::QuitClosure() {
  return Bind(&RunLoop::Quit, weak_factory_.GetWeakPtr());
}

Closure RunLoop::QuitWhenIdleClosure() {
  return Bind(&RunLoop::QuitWhenIdle, weak_factory_.GetWeakPtr());
}

bool RunLoop::BeforeRun() {
  DCHECK(!run_called_);
  run_called_ = true;

  // A quit before Run is honoured.
  if (quit_called_)
    return false;

  previous_run_loop_ = loop_->run_loop_;
  run_depth_ = previous_run_loop_ ? previous_run_loop_->run_depth_ + 1 : 1;
  loop_->run_loop_ = this;
  if (run_depth_ > 1)
    loop_->NotifyBeginNestedLoop();

  is_running_ = true;
  return true;
}

void RunLoop::AfterRun() {
  is_running_ = false;
  loop_->run_loop_ = previous_run_loop_;

  // An outer loop quit meanwhile ends as soon as control returns to it.
  if (previous_run_loop_ && previous_run_loop_->quit_called_)
    loop_->QuitNow();
}

}  // namespace base

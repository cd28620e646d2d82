/*
 * Registers an object for the destruction of a task runner's message loop, and unregisters it when
 * the object dies. Both steps happen on the runner's thread; a caller on another thread posts the
 * step and blocks until it is done.
 */
#include "media/audio/scoped_task_runner_observer.h"

#include "base/bind.h"
#include "base/synchronization/waitable_event.h"

namespace media {

ScopedTaskRunnerObserver::ScopedTaskRunnerObserver(
    const scoped_refptr<base::SingleThreadTaskRunner>& task_runner)
    : task_runner_(task_runner) {
  ObserveLoopDestruction(true, nullptr);
}

ScopedTaskRunnerObserver::~ScopedTaskRunnerObserver() {
  ObserveLoopDestruction(false, nullptr);
}

void ScopedTaskRunnerObserver::ObserveLoopDestruction(bool enable, base::WaitableEvent* done) {
  if (task_runner_->BelongsToCurrentThread()) {
    base::MessageLoop* loop = base::MessageLoop::current();
    if (loop) {
      if (enable)
        loop->AddDestructionObserver(this);
      else
        loop->RemoveDestructionObserver(this);
    }
  } else {
    base::WaitableEvent event(base::WaitableEvent::ResetPolicy::MANUAL,
                              base::WaitableEvent::InitialState::NOT_SIGNALED);
    // The task holds bare pointers to this object and to an event on the stack, so the wait must
    // outlast it. If the post is refused, nothing would signal, so there is no wait.
    if (task_runner_->PostTask(FROM_HERE,
                               base::Bind(&ScopedTaskRunnerObserver::ObserveLoopDestruction,
                                          base::Unretained(this), enable, &event))) {
      event.Wait();
    }
  }
  // Signals even when no loop was found, or the waiting thread would hang.
  if (done)
    done->Signal();
}

}  // namespace media

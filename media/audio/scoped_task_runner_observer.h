/*
 * Holds a reference to one task runner for derived classes and takes on the message loop's
 * destruction-notice interface, whose callback is left for them to implement.
 */
#ifndef MEDIA_AUDIO_SCOPED_TASK_RUNNER_OBSERVER_H_
#define MEDIA_AUDIO_SCOPED_TASK_RUNNER_OBSERVER_H_

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/message_loop/message_loop.h"
#include "base/single_thread_task_runner.h"

namespace base {
class WaitableEvent;
}

namespace media {

// Watches for the destruction of |task_runner|'s message loop for as long
// as the object lives.
class ScopedTaskRunnerObserver : public base::MessageLoop::DestructionObserver {
 public:
  explicit ScopedTaskRunnerObserver(
      const scoped_refptr<base::SingleThreadTaskRunner>& task_runner);

 protected:
  // Protected, so that outside code cannot delete the object through this type.
  ~ScopedTaskRunnerObserver() override;

  // Returns a reference to the member, valid only while this object lives.
  const scoped_refptr<base::SingleThreadTaskRunner>& task_runner() const {
    return task_runner_;
  }

 private:
  void ObserveLoopDestruction(bool enable, base::WaitableEvent* done);

  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;

  DISALLOW_COPY_AND_ASSIGN(ScopedTaskRunnerObserver);
};

}  // namespace media

#endif  // MEDIA_AUDIO_SCOPED_TASK_RUNNER_OBSERVER_H_

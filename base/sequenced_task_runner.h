#ifndef BASE_SEQUENCED_TASK_RUNNER_H_
#define BASE_SEQUENCED_TASK_RUNNER_H_

#include "base/sequenced_task_runner_helpers.h"
#include "base/task_runner.h"

namespace base {

// A task runner that runs its tasks one at a time, in posting order (for
// equal delays), each seeing the effects of those before it.
class SequencedTaskRunner : public TaskRunner {
 public:
  // Like PostDelayedTask, but the task never runs inside a nested run loop.
  virtual bool PostNonNestableDelayedTask(const tracked_objects::Location& from_here,
                                          Closure task,
                                          TimeDelta delay) = 0;

  // Deletes `object` on this sequence after the tasks posted before. If the
  // post is refused, or its task is dropped unrun, the object is not deleted.
  template <class T>
  bool DeleteSoon(const tracked_objects::Location& from_here, const T* object) {
    return DeleteOrReleaseSoonInternal(from_here, &DeleteHelper<T>::DoDelete, object);
  }

 protected:
  ~SequencedTaskRunner() override {}

 private:
  bool DeleteOrReleaseSoonInternal(const tracked_objects::Location& from_here,
                                   void (*deleter)(const void*),
                                   const void* object);
};

}  // namespace base

#endif  // BASE_SEQUENCED_TASK_RUNNER_H_

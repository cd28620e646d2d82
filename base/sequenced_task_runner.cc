/*
 * Turns a delete request into a posted task that carries a type-erased deleter and the raw
 * pointer.
 */
#include "base/sequenced_task_runner.h"

#include "base/bind.h"

namespace base {

bool SequencedTaskRunner::DeleteOrReleaseSoonInternal(const tracked_objects::Location& from_here,
                                                      void (*deleter)(const void*),
                                                      const void* object) {
  // Non-nestable, so the object is not deleted in a nested run loop beneath a task that may still
  // use it.
  return PostNonNestableDelayedTask(from_here, Bind(deleter, object), TimeDelta());
}

}  // namespace base

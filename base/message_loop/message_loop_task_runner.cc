#include "base/message_loop/message_loop_task_runner.h"

#include <utility>

#include "base/logging.h"
#include "base/message_loop/incoming_task_queue.h"

namespace base {
namespace internal {

MessageLoopTaskRunner::MessageLoopTaskRunner(scoped_refptr<IncomingTaskQueue> incoming_queue)
    : incoming_queue_(std::move(incoming_queue)), valid_thread_id_(kInvalidThreadId) {
  DCHECK(incoming_queue_);
}

void MessageLoopTaskRunner::BindToCurrentThread() {
  AutoLock lock(thread_id_lock_);
  DCHECK_EQ(kInvalidThreadId, valid_thread_id_);
  valid_thread_id_ = PlatformThread::CurrentId();
}

bool MessageLoopTaskRunner::PostDelayedTask(const tracked_objects::Location& from_here,
                                            Closure task,
                                            TimeDelta delay) {
  DCHECK(!task.is_null()) << from_here.ToString();
  // Never null (see the constructor): the raw pointer spares every post the
  // smart pointer's out-of-line null check.
  return incoming_queue_.get()->AddToIncomingQueue(from_here, std::move(task), delay, true);
}

bool MessageLoopTaskRunner::PostNonNestableDelayedTask(const tracked_objects::Location& from_here,
                                                       Closure task,
                                                       TimeDelta delay) {
  DCHECK(!task.is_null()) << from_here.ToString();
  return incoming_queue_.get()->AddToIncomingQueue(from_here, std::move(task), delay, false);
}

bool MessageLoopTaskRunner::RunsTasksOnCurrentThread() const {
  AutoLock lock(thread_id_lock_);
  return valid_thread_id_ == PlatformThread::CurrentId();
}

MessageLoopTaskRunner::~MessageLoopTaskRunner() {}

}  // namespace internal
}  // namespace base

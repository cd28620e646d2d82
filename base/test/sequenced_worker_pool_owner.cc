/*
 * Ties a worker pool to this object, which is also the pool's observer. The destructor drops its
 * reference and runs a loop until OnDestruct() posts the quit task to the constructing thread.
 * Destroy the owner on that thread, since the quit goes to its loop.
 */
#include "base/test/sequenced_worker_pool_owner.h"

#include "base/location.h"
#include "base/message_loop/message_loop.h"
#include "base/single_thread_task_runner.h"

namespace base {

SequencedWorkerPoolOwner::SequencedWorkerPoolOwner(size_t max_threads,
                                                   const std::string& thread_name_prefix)
    : constructor_message_loop_(MessageLoop::current()),
      pool_(new SequencedWorkerPool(max_threads, thread_name_prefix,
                                    TaskPriority::USER_VISIBLE, this)),
      has_work_call_count_(0) {}

SequencedWorkerPoolOwner::~SequencedWorkerPoolOwner() {
  pool_->Shutdown(0);
  // Other references, such as copies made from pool(), prolong the wait below until they are
  // released.
  pool_ = nullptr;
  // The pool may still be referenced by tasks in flight: wait for its end.
  exit_loop_.Run();
}

int SequencedWorkerPoolOwner::has_work_call_count() const {
  AutoLock lock(has_work_lock_);
  return has_work_call_count_;
}

void SequencedWorkerPoolOwner::OnHasWork() {
  AutoLock lock(has_work_lock_);
  ++has_work_call_count_;
}

void SequencedWorkerPoolOwner::WillWaitForShutdown() {
  if (!will_wait_for_shutdown_callback_.is_null()) {
    will_wait_for_shutdown_callback_.Run();
    // Release what the callback holds now, before the pool goes.
    will_wait_for_shutdown_callback_.Reset();
  }
}

void SequencedWorkerPoolOwner::OnDestruct() {
  // Posted rather than run here, so a quit sent before exit_loop_.Run() starts waits in the queue.
  constructor_message_loop_->task_runner()->PostTask(
      FROM_HERE_WITH_EXPLICIT_FUNCTION("OnDestruct"), exit_loop_.QuitClosure());
}

}  // namespace base

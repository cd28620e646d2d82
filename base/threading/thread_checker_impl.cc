#include "base/threading/thread_checker_impl.h"

#include "base/threading/thread_task_runner_handle.h"

namespace base {

// No other thread can see the checker yet, so binding needs no lock.
ThreadCheckerImpl::ThreadCheckerImpl()
    : thread_id_(PlatformThread::CurrentRef()),
      task_token_(TaskToken::GetForCurrentThread()),
      sequence_token_(SequenceToken::GetForCurrentThread()) {}

ThreadCheckerImpl::~ThreadCheckerImpl() {}

bool ThreadCheckerImpl::CalledOnValidThread() const {
  AutoLock auto_lock(lock_);
  if (thread_id_.is_null())
    EnsureAssigned();

  // Always true within the task the checker was bound in.
  if (task_token_ == TaskToken::GetForCurrentThread())
    return true;

  // Bound within a sequence: only that sequence, on a thread of its own,
  // may use it.
  if (sequence_token_.IsValid() && (sequence_token_ != SequenceToken::GetForCurrentThread() ||
                                    !ThreadTaskRunnerHandle::IsSet())) {
    return false;
  }

  return thread_id_ == PlatformThread::CurrentRef();
}

void ThreadCheckerImpl::DetachFromThread() {
  AutoLock auto_lock(lock_);
  thread_id_ = PlatformThreadRef();
  task_token_ = TaskToken();
  sequence_token_ = SequenceToken();
}

void ThreadCheckerImpl::EnsureAssigned() const {
  lock_.AssertAcquired();
  thread_id_ = PlatformThread::CurrentRef();
  task_token_ = TaskToken::GetForCurrentThread();
  sequence_token_ = SequenceToken::GetForCurrentThread();
}

}  // namespace base

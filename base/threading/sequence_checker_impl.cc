/*
 * Binds a checker to the sequence or thread it is created on and later compares the caller with
 * that. The binding sits in a Core that does not change once built; detaching drops it, and the
 * next check builds a new one, all under one lock.
 */
#include "base/threading/sequence_checker_impl.h"

#include "base/logging.h"
#include "base/sequence_token.h"
#include "base/threading/sequenced_worker_pool.h"
#include "base/threading/thread_checker_impl.h"

namespace base {

// What the checker is bound to.
class SequenceCheckerImpl::Core {
 public:
  Core()
      : sequence_token_(SequenceToken::GetForCurrentThread()),
        sequenced_worker_pool_token_(SequencedWorkerPool::GetSequenceTokenForCurrentThread()) {
    // A thread cannot run both kinds of sequence at once.
    DCHECK(!sequence_token_.IsValid() || !sequenced_worker_pool_token_.IsValid());
  }

  bool CalledOnValidSequence() const {
    if (sequence_token_.IsValid())
      return sequence_token_ == SequenceToken::GetForCurrentThread();
    // A pool sequence can move between threads, so tokens are compared, not threads.
    if (sequenced_worker_pool_token_.IsValid())
      return sequenced_worker_pool_token_.Equals(
          SequencedWorkerPool::GetSequenceTokenForCurrentThread());
    // Neither: bound to the creating thread.
    return thread_checker_.CalledOnValidThread();
  }

 private:
  const SequenceToken sequence_token_;
  const SequencedWorkerPool::SequenceToken sequenced_worker_pool_token_;
  ThreadCheckerImpl thread_checker_;

  DISALLOW_COPY_AND_ASSIGN(Core);
};

SequenceCheckerImpl::SequenceCheckerImpl() : core_(new Core) {}

SequenceCheckerImpl::~SequenceCheckerImpl() {}

bool SequenceCheckerImpl::CalledOnValidSequence() const {
  AutoLock auto_lock(lock_);
  // After a detach this binds to the current caller, so the call that rebinds returns true.
  if (!core_)
    core_.reset(new Core);
  return core_->CalledOnValidSequence();
}

void SequenceCheckerImpl::DetachFromSequence() {
  AutoLock auto_lock(lock_);
  core_.reset();
}

}  // namespace base

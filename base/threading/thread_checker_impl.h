#ifndef BASE_THREADING_THREAD_CHECKER_IMPL_H_
#define BASE_THREADING_THREAD_CHECKER_IMPL_H_

#include "base/macros.h"
#include "base/sequence_token.h"
#include "base/synchronization/lock.h"
#include "base/threading/platform_thread.h"

namespace base {

// Tells whether it is used on the thread it is bound to: the thread that
// created it, or after DetachFromThread() the next one that asks. Within a
// task that runs under a sequence token, binding also covers that task.
// May be asked from any thread.
class ThreadCheckerImpl {
 public:
  ThreadCheckerImpl();
  ~ThreadCheckerImpl();

  bool CalledOnValidThread() const;

  // Unbinds; the next CalledOnValidThread() binds to its caller.
  void DetachFromThread();

 private:
  // Binds to the calling thread. |lock_| held.
  void EnsureAssigned() const;

  mutable Lock lock_;
  // Null while detached.
  mutable PlatformThreadRef thread_id_;
  mutable TaskToken task_token_;
  mutable SequenceToken sequence_token_;

  DISALLOW_COPY_AND_ASSIGN(ThreadCheckerImpl);
};

}  // namespace base

#endif  // BASE_THREADING_THREAD_CHECKER_IMPL_H_

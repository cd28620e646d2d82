#ifndef BASE_SYNCHRONIZATION_CONDITION_VARIABLE_H_
#define BASE_SYNCHRONIZATION_CONDITION_VARIABLE_H_

#include <pthread.h>

#include "base/macros.h"
#include "base/synchronization/lock.h"

namespace base {

class TimeDelta;

// A condition variable bound to one Lock, which must outlive it. Waits
// require the lock to be held and are refused on threads that forbid
// waiting (ThreadRestrictions).
class ConditionVariable {
 public:
  explicit ConditionVariable(Lock* user_lock);
  ~ConditionVariable();

  // Releases the lock while blocked; holds it again on return. Wakeups can
  // be spurious: callers re-check their predicate.
  void Wait();
  // Like Wait(), but gives up after |max_time|. A time-out is not reported:
  // the caller re-checks its predicate and the clock.
  void TimedWait(const TimeDelta& max_time);

  // Wake one waiter, or all of them. The lock need not be held.
  void Signal();
  void Broadcast();

 private:
  pthread_cond_t condition_;
  pthread_mutex_t* user_mutex_;
  Lock* const user_lock_;

  DISALLOW_COPY_AND_ASSIGN(ConditionVariable);
};

}  // namespace base

#endif  // BASE_SYNCHRONIZATION_CONDITION_VARIABLE_H_

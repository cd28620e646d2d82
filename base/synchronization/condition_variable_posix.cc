/*
 * Implements waiting and waking on a pthread condition that uses the native mutex inside the
 * caller's Lock. The pthread waits release and retake that mutex themselves, past Lock's own
 * methods, so both waits clear the recorded owner just before blocking and set it again on return,
 * with the mutex held both times.
 */
#include "base/synchronization/condition_variable.h"

#include <errno.h>
#include <time.h>

#include <limits>

#include "base/logging.h"
#include "base/threading/thread_restrictions.h"
#include "base/time/time.h"

namespace base {

ConditionVariable::ConditionVariable(Lock* user_lock)
    : user_mutex_(user_lock->lock_.native_handle()), user_lock_(user_lock) {
  // Timed waits take an absolute deadline here; measure it on the monotonic
  // clock so that wall-clock changes neither shorten nor stretch them.
  pthread_condattr_t attributes;
  int rv = pthread_condattr_init(&attributes);
  DCHECK_EQ(0, rv);
  rv = pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
  DCHECK_EQ(0, rv);
  rv = pthread_cond_init(&condition_, &attributes);
  DCHECK_EQ(0, rv);
  pthread_condattr_destroy(&attributes);
}

// No thread may still be waiting: POSIX leaves destroying a condition with blocked waiters
// undefined.
ConditionVariable::~ConditionVariable() {
  int rv = pthread_cond_destroy(&condition_);
  DCHECK_EQ(0, rv);
}

void ConditionVariable::Wait() {
  ThreadRestrictions::AssertWaitAllowed();
  // Without this the next thread to acquire the lock would find an owner recorded and fail its
  // check.
  user_lock_->CheckHeldAndUnmark();
  int rv = pthread_cond_wait(&condition_, user_mutex_);
  DCHECK_EQ(0, rv);
  user_lock_->CheckUnheldAndMark();
}

void ConditionVariable::TimedWait(const TimeDelta& max_time) {
  ThreadRestrictions::AssertWaitAllowed();

  // The relative timeout, in whole microseconds.
  int64_t usecs = max_time.InMicroseconds();
  if (usecs < 0)
    usecs = 0;
  timespec relative_time;
  relative_time.tv_sec = usecs / Time::kMicrosecondsPerSecond;
  relative_time.tv_nsec = (usecs % Time::kMicrosecondsPerSecond) * Time::kNanosecondsPerMicrosecond;

  timespec absolute_time;
  clock_gettime(CLOCK_MONOTONIC, &absolute_time);
  absolute_time.tv_nsec += relative_time.tv_nsec;
  // tv_nsec must stay below one second or the wait is rejected. With 700,000,000 ns on the clock
  // and a wait of 1.5 s, the sum is 1,200,000,000: carry 1, 200,000,000 left.
  time_t carry = absolute_time.tv_nsec / Time::kNanosecondsPerSecond;
  absolute_time.tv_nsec %= Time::kNanosecondsPerSecond;
  // An overlong wait ends at the last representable instant.
  if (__builtin_add_overflow(absolute_time.tv_sec, relative_time.tv_sec + carry,
                             &absolute_time.tv_sec)) {
    absolute_time.tv_sec = std::numeric_limits<time_t>::max();
  }

  user_lock_->CheckHeldAndUnmark();
  int rv = pthread_cond_timedwait(&condition_, user_mutex_, &absolute_time);
  CHECK(rv == 0 || rv == ETIMEDOUT);
  // After a time-out the mutex is held again too, so the owner is recorded either way.
  user_lock_->CheckUnheldAndMark();
}

void ConditionVariable::Signal() {
  int rv = pthread_cond_signal(&condition_);
  DCHECK_EQ(0, rv);
}

void ConditionVariable::Broadcast() {
  int rv = pthread_cond_broadcast(&condition_);
  DCHECK_EQ(0, rv);
}

}  // namespace base

/*
 * Sets up, blocks on and tears down the pthread mutex; a failing call is fatal and logs the
 * system's error text.
 */
#include "base/synchronization/lock_impl.h"

#include "base/debug/activity_tracker.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/posix/safe_strerror.h"

namespace base {
namespace internal {

LockImpl::LockImpl() {
  pthread_mutexattr_t attributes;
  int rv = pthread_mutexattr_init(&attributes);
  CHECK_EQ(rv, 0) << ". " << safe_strerror(rv);
  // A high-priority thread (audio) waiting for the mutex lends its priority
  // to the holder.
  rv = pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
  CHECK_EQ(rv, 0) << ". " << safe_strerror(rv);
  rv = pthread_mutex_init(&native_handle_, &attributes);
  CHECK_EQ(rv, 0) << ". " << safe_strerror(rv);
  // The mutex keeps its settings: destroying the attributes does not affect it.
  rv = pthread_mutexattr_destroy(&attributes);
  CHECK_EQ(rv, 0) << ". " << safe_strerror(rv);
}

void LockImpl::Lock() {
  // Must live across the blocking call, so that the tracker shows this thread waiting for this
  // lock for just that long.
  debug::ScopedLockAcquireActivity lock_activity(tracked_objects::GetProgramCounter(), this);
  int rv = pthread_mutex_lock(&native_handle_);
  CHECK_EQ(rv, 0) << ". " << safe_strerror(rv);
}

LockImpl::~LockImpl() {
  int rv = pthread_mutex_destroy(&native_handle_);
  CHECK_EQ(rv, 0) << ". " << safe_strerror(rv);
}

}  // namespace internal
}  // namespace base

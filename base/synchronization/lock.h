#ifndef BASE_SYNCHRONIZATION_LOCK_H_
#define BASE_SYNCHRONIZATION_LOCK_H_

#include "base/logging.h"
#include "base/macros.h"
#include "base/synchronization/lock_impl.h"
#include "base/threading/platform_thread.h"

namespace base {

// A non-recursive mutex that knows which thread holds it and checks every
// release (and AssertAcquired) against that.
class Lock {
 public:
  Lock();
  // The lock must not be held.
  ~Lock();

  void Acquire() {
    lock_.Lock();
    CheckUnheldAndMark();
  }
  void Release() {
    CheckHeldAndUnmark();
    lock_.Unlock();
  }

  // Takes the lock if it is free; never blocks.
  bool Try() {
    bool rv = lock_.Try();
    if (rv)
      CheckUnheldAndMark();
    return rv;
  }

  // A hint for a thread about to try again: another thread seems to hold
  // the lock.
  bool LooksHeld() const { return lock_.LooksHeld(); }

  // Fails a check unless the calling thread holds the lock.
  void AssertAcquired() const { CHECK(owning_thread_ref_ == PlatformThread::CurrentRef()); }

 private:
  // A condition variable releases and re-takes the mutex itself.
  friend class ConditionVariable;

  // Bookkeeping just before the mutex is released and just after it was
  // obtained.
  void CheckHeldAndUnmark() {
    CHECK(owning_thread_ref_ == PlatformThread::CurrentRef());
    owning_thread_ref_ = PlatformThreadRef();
  }
  void CheckUnheldAndMark() {
    CHECK(owning_thread_ref_.is_null());
    owning_thread_ref_ = PlatformThread::CurrentRef();
  }

  PlatformThreadRef owning_thread_ref_;
  internal::LockImpl lock_;

  DISALLOW_COPY_AND_ASSIGN(Lock);
};

// Holds a lock for the length of a scope.
class AutoLock {
 public:
  explicit AutoLock(Lock& lock) : lock_(lock) { lock_.Acquire(); }
  ~AutoLock() {
    lock_.AssertAcquired();
    lock_.Release();
  }

 private:
  Lock& lock_;

  DISALLOW_COPY_AND_ASSIGN(AutoLock);
};

// Releases a held lock for the length of a scope.
class AutoUnlock {
 public:
  explicit AutoUnlock(Lock& lock) : lock_(lock) {
    lock_.AssertAcquired();
    lock_.Release();
  }
  ~AutoUnlock() { lock_.Acquire(); }

 private:
  Lock& lock_;

  DISALLOW_COPY_AND_ASSIGN(AutoUnlock);
};

typedef AutoLock ScopedLockHolder;
typedef AutoUnlock ScopedLockReleaser;

}  // namespace base

#endif  // BASE_SYNCHRONIZATION_LOCK_H_

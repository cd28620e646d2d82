#ifndef BASE_SYNCHRONIZATION_LOCK_IMPL_H_
#define BASE_SYNCHRONIZATION_LOCK_IMPL_H_

#include <errno.h>
#include <pthread.h>

#include "base/code_placement.h"
#include "base/compiler_specific.h"
#include "base/logging.h"
#include "base/macros.h"
#include "base/posix/safe_strerror.h"

namespace base {
namespace internal {

// The platform mutex beneath base::Lock: non-recursive, with priority
// inheritance. Use base::Lock instead.
class LockImpl {
 public:
  typedef pthread_mutex_t NativeHandle;

  LockImpl();
  ~LockImpl();

  // Returns false, without blocking, when another thread holds the mutex.
  bool Try() {
    int rv = pthread_mutex_trylock(&native_handle_);
    if (UNLIKELY(rv != 0 && rv != EBUSY))
      FailTry(rv);
    return rv == 0;
  }
  // Whether another thread seems to hold the mutex, read without taking
  // its cache line from the holder; only a hint, out of date at once.
  bool LooksHeld() const {
#if defined(__GLIBC__)
    return __atomic_load_n(&native_handle_.__data.__lock, __ATOMIC_RELAXED) != 0;
#else
    return false;
#endif
  }
  // Recorded in the activity tracker while it blocks.
  void Lock();
  void Unlock() {
    int rv = pthread_mutex_unlock(&native_handle_);
    if (UNLIKELY(rv != 0))
      FailUnlock(rv);
  }

  NativeHandle* native_handle() { return &native_handle_; }

 private:
  // The failed checks, out of line: the callers, inlined into every post
  // and every loop pass, keep neither their code nor their stack frame.
  static COLD_FUNCTION void FailTry(int rv) {
    CHECK(rv == 0 || rv == EBUSY) << ". " << safe_strerror(rv);
  }
  static COLD_FUNCTION void FailUnlock(int rv) {
    CHECK_EQ(rv, 0) << ". " << safe_strerror(rv);
  }

  NativeHandle native_handle_;

  DISALLOW_COPY_AND_ASSIGN(LockImpl);
};

}  // namespace internal
}  // namespace base

#endif  // BASE_SYNCHRONIZATION_LOCK_IMPL_H_

#ifndef BASE_SYNCHRONIZATION_LOCK_IMPL_H_
#define BASE_SYNCHRONIZATION_LOCK_IMPL_H_

#include <pthread.h>

#include "base/macros.h"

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
  bool Try();
  void Lock();
  void Unlock();

  NativeHandle* native_handle() { return &native_handle_; }

 private:
  NativeHandle native_handle_;

  DISALLOW_COPY_AND_ASSIGN(LockImpl);
};

}  // namespace internal
}  // namespace base

#endif  // BASE_SYNCHRONIZATION_LOCK_IMPL_H_

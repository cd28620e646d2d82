#ifndef BASE_THREADING_NON_THREAD_SAFE_IMPL_H_
#define BASE_THREADING_NON_THREAD_SAFE_IMPL_H_

#include "base/threading/thread_checker_impl.h"

namespace base {

// A base for objects that may only be used, and destroyed, on one thread.
class NonThreadSafeImpl {
 public:
  bool CalledOnValidThread() const;

  // Unbinds the object; the next CalledOnValidThread() binds it to its
  // caller. For objects handed to another thread.
  void DetachFromThread();

 protected:
  // Fails a check unless called on the object's thread.
  ~NonThreadSafeImpl();

 private:
  ThreadCheckerImpl thread_checker_;
};

}  // namespace base

#endif  // BASE_THREADING_NON_THREAD_SAFE_IMPL_H_

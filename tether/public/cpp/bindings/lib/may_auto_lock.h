#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_MAY_AUTO_LOCK_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_MAY_AUTO_LOCK_H_

#include "base/synchronization/lock.h"

namespace tether {
namespace internal {

// Holds |lock| for its scope when there is one; objects used on one thread
// have none.
class MayAutoLock {
 public:
  explicit MayAutoLock(base::Lock* lock) : lock_(lock) {
    if (lock_)
      lock_->Acquire();
  }
  MayAutoLock(const MayAutoLock&) = delete;
  MayAutoLock& operator=(const MayAutoLock&) = delete;
  ~MayAutoLock() {
    if (lock_)
      lock_->Release();
  }

 private:
  base::Lock* lock_;
};

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_MAY_AUTO_LOCK_H_

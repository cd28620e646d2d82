#ifndef BASE_SYNCHRONIZATION_SPINNING_AUTO_LOCK_H_
#define BASE_SYNCHRONIZATION_SPINNING_AUTO_LOCK_H_

#include <algorithm>

#include "base/synchronization/lock.h"

namespace base {

// Holds a lock for a scope, trying for a moment before it blocks: for locks
// that two threads each hold for a few dozen instructions at a time, less
// than a sleep in the kernel and the wake-up after it cost.
class SpinningAutoLock {
 public:
  explicit SpinningAutoLock(Lock& lock) : lock_(lock) {
    // Each try takes the lock's cache line from its holder, who needs it
    // back to release: wait longer between tries as they fail, a couple of
    // microseconds in all, and try only when the lock looks free.
    for (int i = 0, pauses = 1; i < kTries; ++i, pauses = std::min(2 * pauses, kMaxPauses)) {
      if ((i == 0 || !lock_.LooksHeld()) && lock_.Try())
        return;
      for (int j = 0; j < pauses; ++j) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
      }
    }
    lock_.Acquire();
  }
  SpinningAutoLock(const SpinningAutoLock&) = delete;
  SpinningAutoLock& operator=(const SpinningAutoLock&) = delete;
  ~SpinningAutoLock() { lock_.Release(); }

 private:
  static constexpr int kTries = 8;
  static constexpr int kMaxPauses = 16;
  Lock& lock_;
};

}  // namespace base

#endif  // BASE_SYNCHRONIZATION_SPINNING_AUTO_LOCK_H_

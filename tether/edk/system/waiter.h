#ifndef TETHER_EDK_SYSTEM_WAITER_H_
#define TETHER_EDK_SYSTEM_WAITER_H_

#include <stdint.h>

#include <atomic>

#include "base/synchronization/condition_variable.h"
#include "base/synchronization/lock.h"
#include "tether/edk/system/awakable.h"
#include "tether/public/c/system/types.h"

namespace tether {
namespace edk {

// Blocks one thread until a dispatcher it is registered with wakes it or a
// deadline passes. One Init per Wait.
class Waiter final : public Awakable {
 public:
  Waiter();
  Waiter(const Waiter&) = delete;
  Waiter& operator=(const Waiter&) = delete;
  ~Waiter() override;

  void Init();
  // Returns the result the waiter was woken with (storing the waker's
  // context), or DEADLINE_EXCEEDED; |deadline| is in microseconds.
  TetherResult Wait(TetherDeadline deadline, uintptr_t* context);

  bool Awake(TetherResult result, uintptr_t context) override;

 private:
  base::Lock lock_;
  base::ConditionVariable cv_;
  bool initialized_ = false;
  // Written under |lock_|; Awake reads it first without, so that a writer
  // waking a waiter that woke already does not contend for the lock the
  // waiter needs to return.
  std::atomic<bool> awoken_{false};
  TetherResult awake_result_ = TETHER_RESULT_INTERNAL;
  uintptr_t awake_context_ = static_cast<uint32_t>(-1);
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_WAITER_H_

#include "tether/edk/system/waiter.h"

#include <limits>

#include "base/logging.h"
#include "base/time/time.h"

namespace tether {
namespace edk {

Waiter::Waiter() : cv_(&lock_) {}

Waiter::~Waiter() = default;

void Waiter::Init() {
  base::AutoLock lock(lock_);
  initialized_ = true;
  awoken_ = false;
  awake_result_ = TETHER_RESULT_INTERNAL;
}

TetherResult Waiter::Wait(TetherDeadline deadline, uintptr_t* context) {
  base::AutoLock lock(lock_);
  CHECK(initialized_);
  initialized_ = false;

  if (!awoken_) {
    if (deadline > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      while (!awoken_)
        cv_.Wait();
    } else {
      const base::TimeTicks end =
          base::TimeTicks::Now() +
          base::TimeDelta::FromMicroseconds(static_cast<int64_t>(deadline));
      while (!awoken_) {
        const base::TimeTicks now = base::TimeTicks::Now();
        if (now >= end)
          return TETHER_RESULT_DEADLINE_EXCEEDED;
        cv_.TimedWait(end - now);
      }
    }
  }

  CHECK(awake_result_ != TETHER_RESULT_INTERNAL);
  if (context)
    *context = awake_context_;
  return awake_result_;
}

bool Waiter::Awake(TetherResult result, uintptr_t context) {
  if (awoken_.load(std::memory_order_acquire))
    return true;
  {
    base::AutoLock lock(lock_);
    if (awoken_.load(std::memory_order_relaxed))
      return true;
    awoken_.store(true, std::memory_order_release);
    awake_result_ = result;
    awake_context_ = context;
  }
  // After the unlock, so that the woken thread does not block at once on
  // the lock this one still holds. The waiter outlives this call: it is
  // removed under the dispatcher's lock, which the caller holds.
  cv_.Signal();
  // Only the first result counts; the registration stays until the waiting
  // call removes it.
  return true;
}

}  // namespace edk
}  // namespace tether

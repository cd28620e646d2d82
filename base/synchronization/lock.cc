/*
 * Starts a lock without an owner and crashes if one is still recorded at destruction.
 */
#include "base/synchronization/lock.h"

#include "base/logging.h"

namespace base {

Lock::Lock() : lock_() {}

Lock::~Lock() {
  CHECK(owning_thread_ref_.is_null());
}

}  // namespace base

#include "base/synchronization/lock.h"

#include "base/logging.h"

namespace base {

Lock::Lock() : lock_() {}

Lock::~Lock() {
  CHECK(owning_thread_ref_.is_null());
}

void Lock::AssertAcquired() const {
  CHECK(owning_thread_ref_ == PlatformThread::CurrentRef());
}

void Lock::CheckHeldAndUnmark() {
  CHECK(owning_thread_ref_ == PlatformThread::CurrentRef());
  owning_thread_ref_ = PlatformThreadRef();
}

void Lock::CheckUnheldAndMark() {
  CHECK(owning_thread_ref_.is_null());
  owning_thread_ref_ = PlatformThread::CurrentRef();
}

}  // namespace base

/*
 * Forwards each lock operation to a POSIX rwlock and stops the process on an error, which pthread
 * calls return rather than put in errno.
 */
#include "base/synchronization/read_write_lock.h"

#include "base/logging.h"
#include "base/posix/safe_strerror.h"

namespace base {
namespace subtle {

ReadWriteLock::~ReadWriteLock() {
  int result = pthread_rwlock_destroy(&native_handle_);
  CHECK_EQ(result, 0) << ". " << safe_strerror(result);
}

void ReadWriteLock::ReadAcquire() {
  int result = pthread_rwlock_rdlock(&native_handle_);
  CHECK_EQ(result, 0) << ". " << safe_strerror(result);
}

void ReadWriteLock::ReadRelease() {
  int result = pthread_rwlock_unlock(&native_handle_);
  CHECK_EQ(result, 0) << ". " << safe_strerror(result);
}

void ReadWriteLock::WriteAcquire() {
  int result = pthread_rwlock_wrlock(&native_handle_);
  CHECK_EQ(result, 0) << ". " << safe_strerror(result);
}

// POSIX has one unlock call for both modes, so this matches ReadRelease(); the rwlock itself knows
// which kind of hold ends.
void ReadWriteLock::WriteRelease() {
  int result = pthread_rwlock_unlock(&native_handle_);
  CHECK_EQ(result, 0) << ". " << safe_strerror(result);
}

}  // namespace subtle
}  // namespace base

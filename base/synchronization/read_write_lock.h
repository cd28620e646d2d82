#ifndef BASE_SYNCHRONIZATION_READ_WRITE_LOCK_H_
#define BASE_SYNCHRONIZATION_READ_WRITE_LOCK_H_

#include <pthread.h>

#include "base/macros.h"

namespace base {
namespace subtle {

// A shared/exclusive lock: many readers or one writer. No owner tracking;
// a reader must not try to become a writer while it reads.
class ReadWriteLock {
 public:
  ReadWriteLock() {}
  ~ReadWriteLock();

  void ReadAcquire();
  void ReadRelease();
  void WriteAcquire();
  void WriteRelease();

 private:
  pthread_rwlock_t native_handle_ = PTHREAD_RWLOCK_INITIALIZER;

  DISALLOW_COPY_AND_ASSIGN(ReadWriteLock);
};

class AutoReadLock {
 public:
  explicit AutoReadLock(ReadWriteLock& lock) : lock_(lock) { lock_.ReadAcquire(); }
  ~AutoReadLock() { lock_.ReadRelease(); }

 private:
  ReadWriteLock& lock_;
  DISALLOW_COPY_AND_ASSIGN(AutoReadLock);
};

class AutoWriteLock {
 public:
  explicit AutoWriteLock(ReadWriteLock& lock) : lock_(lock) { lock_.WriteAcquire(); }
  ~AutoWriteLock() { lock_.WriteRelease(); }

 private:
  ReadWriteLock& lock_;
  DISALLOW_COPY_AND_ASSIGN(AutoWriteLock);
};

}  // namespace subtle
}  // namespace base

#endif  // BASE_SYNCHRONIZATION_READ_WRITE_LOCK_H_

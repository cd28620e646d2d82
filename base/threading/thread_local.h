#ifndef BASE_THREADING_THREAD_LOCAL_H_
#define BASE_THREADING_THREAD_LOCAL_H_

#include "base/macros.h"
#include "base/threading/thread_local_storage.h"

namespace base {

// A per-thread pointer, null on threads that never set it. The pointee is
// not owned: nothing is freed when a thread ends.
template <typename Type>
class ThreadLocalPointer {
 public:
  ThreadLocalPointer() {}
  ~ThreadLocalPointer() {}

  Type* Get() const { return static_cast<Type*>(slot_.Get()); }
  void Set(Type* ptr) { slot_.Set(const_cast<void*>(static_cast<const void*>(ptr))); }

 private:
  ThreadLocalStorage::Slot slot_;

  DISALLOW_COPY_AND_ASSIGN(ThreadLocalPointer<Type>);
};

// A per-thread flag, false on threads that never set it.
class ThreadLocalBoolean {
 public:
  ThreadLocalBoolean() {}
  ~ThreadLocalBoolean() {}

  bool Get() const { return tlp_.Get() != nullptr; }
  void Set(bool val) { tlp_.Set(val ? this : nullptr); }

 private:
  ThreadLocalPointer<void> tlp_;

  DISALLOW_COPY_AND_ASSIGN(ThreadLocalBoolean);
};

}  // namespace base

#endif  // BASE_THREADING_THREAD_LOCAL_H_

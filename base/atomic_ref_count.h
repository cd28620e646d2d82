#ifndef BASE_ATOMIC_REF_COUNT_H_
#define BASE_ATOMIC_REF_COUNT_H_

#include <stdint.h>

#include <atomic>

// Reference counts shared between threads. Increments need no ordering;
// a decrement releases this thread's writes and, when it drops the count to
// zero, acquires everyone else's, so the deleting thread sees the object
// in its final state.

namespace base {

typedef std::atomic<int64_t> AtomicRefCount;

inline void AtomicRefCountIncN(AtomicRefCount* ptr, int64_t increment) {
  ptr->fetch_add(increment, std::memory_order_relaxed);
}

// Returns false when the count reached zero.
inline bool AtomicRefCountDecN(AtomicRefCount* ptr, int64_t decrement) {
  return ptr->fetch_sub(decrement, std::memory_order_acq_rel) != decrement;
}

inline void AtomicRefCountInc(AtomicRefCount* ptr) {
  AtomicRefCountIncN(ptr, 1);
}

// Returns false when the count reached zero.
inline bool AtomicRefCountDec(AtomicRefCount* ptr) {
  return AtomicRefCountDecN(ptr, 1);
}

inline bool AtomicRefCountIsOne(const AtomicRefCount* ptr) {
  return ptr->load(std::memory_order_acquire) == 1;
}

inline bool AtomicRefCountIsZero(const AtomicRefCount* ptr) {
  return ptr->load(std::memory_order_acquire) == 0;
}

}  // namespace base

#endif  // BASE_ATOMIC_REF_COUNT_H_

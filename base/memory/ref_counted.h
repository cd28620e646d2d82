#ifndef BASE_MEMORY_REF_COUNTED_H_
#define BASE_MEMORY_REF_COUNTED_H_

#include <stdint.h>

#include <cstddef>
#include <iosfwd>
#include <type_traits>
#include <utility>

#include "base/atomic_ref_count.h"
#include "base/compiler_specific.h"
#include "base/logging.h"
#include "base/macros.h"

// Intrusive reference counting. An object derives from RefCounted (one
// thread) or RefCountedThreadSafe (any thread) and is owned through
// scoped_refptr; the release that drops the count to zero deletes it.

namespace base {
namespace subtle {

class RefCountedBase {
 public:
  bool HasOneRef() const { return ref_count_ == 1; }

 protected:
  RefCountedBase() = default;
  ~RefCountedBase();

  void AddRef() const {
    DCHECK(!in_dtor_);
    ++ref_count_;
  }

  // Returns true when the caller must delete the object.
  bool Release() const {
    DCHECK(!in_dtor_);
    DCHECK(ref_count_ != 0);
    if (--ref_count_ == 0) {
      in_dtor_ = true;
      return true;
    }
    return false;
  }

 private:
  mutable int64_t ref_count_ = 0;
  mutable bool in_dtor_ = false;

  DISALLOW_COPY_AND_ASSIGN(RefCountedBase);
};

class RefCountedThreadSafeBase {
 public:
  bool HasOneRef() const { return AtomicRefCountIsOne(&ref_count_); }

 protected:
  RefCountedThreadSafeBase() = default;
  ~RefCountedThreadSafeBase();

  // What is inlined at every count change stays a test and the atomic
  // step: with the checks' reports inline, the compiler took these for
  // large and called them out of line from big functions.
  ALWAYS_INLINE void AddRef() const {
    if (DCHECK_IS_ON() && UNLIKELY(in_dtor_))
      CheckCountChange();
    AtomicRefCountInc(&ref_count_);
  }

  // Returns true when the caller must delete the object.
  ALWAYS_INLINE bool Release() const {
    if (DCHECK_IS_ON() && UNLIKELY(in_dtor_ || AtomicRefCountIsZero(&ref_count_)))
      CheckCountChange();
    if (!AtomicRefCountDec(&ref_count_)) {
      in_dtor_ = true;
      return true;
    }
    return false;
  }

 private:
  NOINLINE void CheckCountChange() const;

  mutable AtomicRefCount ref_count_{0};
  mutable bool in_dtor_ = false;

  DISALLOW_COPY_AND_ASSIGN(RefCountedThreadSafeBase);
};

}  // namespace subtle

// A base for objects owned on one thread:
//   class Foo : public base::RefCounted<Foo> { ... private: friend class
//   base::RefCounted<Foo>; ~Foo(); };
template <class T>
class RefCounted : public subtle::RefCountedBase {
 public:
  RefCounted() = default;

  void AddRef() const { subtle::RefCountedBase::AddRef(); }

  void Release() const {
    if (subtle::RefCountedBase::Release())
      delete static_cast<const T*>(this);
  }

 protected:
  ~RefCounted() = default;

 private:
  DISALLOW_COPY_AND_ASSIGN(RefCounted);
};

template <class T, typename Traits>
class RefCountedThreadSafe;

// How the last release destroys the object; a class may name its own traits
// to destroy elsewhere (for example on its own thread).
template <typename T>
struct DefaultRefCountedThreadSafeTraits {
  static void Destruct(const T* x) {
    RefCountedThreadSafe<T, DefaultRefCountedThreadSafeTraits>::DeleteInternal(x);
  }
};

// Like RefCounted, but references may be taken and dropped on any thread.
template <class T, typename Traits = DefaultRefCountedThreadSafeTraits<T>>
class RefCountedThreadSafe : public subtle::RefCountedThreadSafeBase {
 public:
  RefCountedThreadSafe() = default;

  void AddRef() const { subtle::RefCountedThreadSafeBase::AddRef(); }

  void Release() const {
    if (subtle::RefCountedThreadSafeBase::Release())
      Traits::Destruct(static_cast<const T*>(this));
  }

 protected:
  ~RefCountedThreadSafe() = default;

 private:
  friend struct DefaultRefCountedThreadSafeTraits<T>;
  static void DeleteInternal(const T* x) { delete x; }

  DISALLOW_COPY_AND_ASSIGN(RefCountedThreadSafe);
};

}  // namespace base

// An owning pointer to a reference-counted object. Copying adds a
// reference, destruction or reset drops one.
template <class T>
class scoped_refptr {
 public:
  typedef T element_type;

  constexpr scoped_refptr() = default;
  constexpr scoped_refptr(std::nullptr_t) {}

  scoped_refptr(T* p) : ptr_(p) {
    if (ptr_)
      AddRef(ptr_);
  }

  scoped_refptr(const scoped_refptr& r) : scoped_refptr(r.ptr_) {}

  template <typename U, typename = std::enable_if_t<std::is_convertible<U*, T*>::value>>
  scoped_refptr(const scoped_refptr<U>& r) : scoped_refptr(r.get()) {}

  scoped_refptr(scoped_refptr&& r) noexcept : ptr_(r.ptr_) { r.ptr_ = nullptr; }

  template <typename U, typename = std::enable_if_t<std::is_convertible<U*, T*>::value>>
  scoped_refptr(scoped_refptr<U>&& r) noexcept : ptr_(r.ptr_) {
    r.ptr_ = nullptr;
  }

  ~scoped_refptr() {
    if (ptr_)
      Release(ptr_);
  }

  T* get() const { return ptr_; }

  T& operator*() const {
    AssertNotNull();
    return *ptr_;
  }

  T* operator->() const {
    AssertNotNull();
    return ptr_;
  }

  // Taking the argument by value makes copy, move and self-assignment safe.
  scoped_refptr& operator=(scoped_refptr r) noexcept {
    swap(r);
    return *this;
  }

  void swap(scoped_refptr& r) noexcept { std::swap(ptr_, r.ptr_); }

  explicit operator bool() const { return ptr_ != nullptr; }

 protected:
  T* ptr_ = nullptr;

 private:
  template <typename U>
  friend class scoped_refptr;

  // Out of line so that a class holding a scoped_refptr to an incomplete
  // type compiles as long as the type is complete where the count changes.
  static void AddRef(T* ptr);
  static void Release(T* ptr);

  // One test on the hot path, the report out of line so that the test is
  // inlined however large the calling function.
  ALWAYS_INLINE void AssertNotNull() const {
    if (UNLIKELY(ptr_ == nullptr))
      NullDereferenced();
  }
  NOINLINE void NullDereferenced() const { LOG_ASSERT(ptr_ != nullptr); }
};

template <typename T>
void scoped_refptr<T>::AddRef(T* ptr) {
  ptr->AddRef();
}

template <typename T>
void scoped_refptr<T>::Release(T* ptr) {
  ptr->Release();
}

template <typename T>
scoped_refptr<T> make_scoped_refptr(T* t) {
  return scoped_refptr<T>(t);
}

template <typename T, typename U>
bool operator==(const scoped_refptr<T>& lhs, const scoped_refptr<U>& rhs) {
  return lhs.get() == rhs.get();
}

template <typename T, typename U>
bool operator==(const scoped_refptr<T>& lhs, const U* rhs) {
  return lhs.get() == rhs;
}

template <typename T, typename U>
bool operator==(const T* lhs, const scoped_refptr<U>& rhs) {
  return lhs == rhs.get();
}

template <typename T>
bool operator==(const scoped_refptr<T>& lhs, std::nullptr_t) {
  return !lhs;
}

template <typename T>
bool operator==(std::nullptr_t, const scoped_refptr<T>& rhs) {
  return !rhs;
}

template <typename T, typename U>
bool operator!=(const scoped_refptr<T>& lhs, const scoped_refptr<U>& rhs) {
  return !(lhs == rhs);
}

template <typename T, typename U>
bool operator!=(const scoped_refptr<T>& lhs, const U* rhs) {
  return !(lhs == rhs);
}

template <typename T, typename U>
bool operator!=(const T* lhs, const scoped_refptr<U>& rhs) {
  return !(lhs == rhs);
}

template <typename T>
bool operator!=(const scoped_refptr<T>& lhs, std::nullptr_t null) {
  return !(lhs == null);
}

template <typename T>
bool operator!=(std::nullptr_t null, const scoped_refptr<T>& rhs) {
  return !(null == rhs);
}

// Ordered by address, for use as a key of ordered containers.
template <typename T, typename U>
bool operator<(const scoped_refptr<T>& lhs, const scoped_refptr<U>& rhs) {
  return lhs.get() < rhs.get();
}

template <typename T>
std::ostream& operator<<(std::ostream& out, const scoped_refptr<T>& p) {
  return out << static_cast<const void*>(p.get());
}

template <typename T>
void swap(scoped_refptr<T>& lhs, scoped_refptr<T>& rhs) noexcept {
  lhs.swap(rhs);
}

#endif  // BASE_MEMORY_REF_COUNTED_H_

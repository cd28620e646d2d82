#ifndef BASE_MEMORY_WEAK_PTR_H_
#define BASE_MEMORY_WEAK_PTR_H_

#include <cstddef>
#include <type_traits>
#include <utility>

#include "base/logging.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/threading/sequence_checker.h"

// Weak pointers: non-owning references that turn null when the object they
// point to invalidates them (usually by being destroyed). The object holds a
// WeakPtrFactory as its last member and hands out GetWeakPtr():
//
//   class Controller {
//    public:
//     void SpawnWorker() { Worker::StartNew(weak_factory_.GetWeakPtr()); }
//     void WorkComplete(const Result& result) { ... }
//    private:
//     base::WeakPtrFactory<Controller> weak_factory_;  // Last member.
//   };
//
// Weak pointers may be copied and destroyed anywhere, but checked (get,
// dereference, conversion to bool) and invalidated only on the sequence
// that first checked or invalidated them.

namespace base {

template <typename T>
class WeakPtr;
template <typename T>
class WeakPtrFactory;

namespace internal {

class WeakReference {
 public:
  // The validity flag shared by an owner and all weak references it issued.
  class Flag : public RefCountedThreadSafe<Flag> {
   public:
    Flag();

    void Invalidate();
    bool IsValid() const;

   private:
    friend class RefCountedThreadSafe<Flag>;
    ~Flag();

    SequenceChecker sequence_checker_;
    bool valid_ = true;
  };

  WeakReference() = default;
  explicit WeakReference(const Flag* flag) : flag_(flag) {}

  bool is_valid() const;

 private:
  scoped_refptr<const Flag> flag_;
};

class WeakReferenceOwner {
 public:
  WeakReferenceOwner();
  ~WeakReferenceOwner();

  WeakReference GetRef() const;

  bool HasRefs() const { return flag_ && !flag_->HasOneRef(); }

  void Invalidate();

 private:
  mutable scoped_refptr<WeakReference::Flag> flag_;

  DISALLOW_COPY_AND_ASSIGN(WeakReferenceOwner);
};

// Untyped part of WeakPtr, so conversions between WeakPtr<Derived> and
// WeakPtr<Base> share one reference type.
class WeakPtrBase {
 public:
  WeakPtrBase() = default;

 protected:
  explicit WeakPtrBase(const WeakReference& ref) : ref_(ref) {}

  WeakReference ref_;
};

}  // namespace internal

template <typename T>
class WeakPtr : public internal::WeakPtrBase {
 public:
  WeakPtr() = default;
  WeakPtr(std::nullptr_t) {}

  // Allows conversion from WeakPtr<U> when U* converts to T*.
  template <typename U, typename = std::enable_if_t<std::is_convertible<U*, T*>::value>>
  WeakPtr(const WeakPtr<U>& other) : WeakPtrBase(other), ptr_(other.ptr_) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible<U*, T*>::value>>
  WeakPtr(WeakPtr<U>&& other) : WeakPtrBase(std::move(other)), ptr_(other.ptr_) {}

  T* get() const { return ref_.is_valid() ? ptr_ : nullptr; }

  T& operator*() const {
    DCHECK(get() != nullptr);
    return *get();
  }
  T* operator->() const {
    DCHECK(get() != nullptr);
    return get();
  }

  explicit operator bool() const { return get() != nullptr; }

  void reset() {
    ref_ = internal::WeakReference();
    ptr_ = nullptr;
  }

 private:
  template <typename U>
  friend class WeakPtr;
  friend class WeakPtrFactory<T>;

  WeakPtr(const internal::WeakReference& ref, T* ptr) : WeakPtrBase(ref), ptr_(ptr) {}

  T* ptr_ = nullptr;
};

template <class T>
bool operator!=(const WeakPtr<T>& weak_ptr, std::nullptr_t) {
  return !(weak_ptr == nullptr);
}
template <class T>
bool operator!=(std::nullptr_t, const WeakPtr<T>& weak_ptr) {
  return weak_ptr != nullptr;
}
template <class T>
bool operator==(const WeakPtr<T>& weak_ptr, std::nullptr_t) {
  return weak_ptr.get() == nullptr;
}
template <class T>
bool operator==(std::nullptr_t, const WeakPtr<T>& weak_ptr) {
  return weak_ptr == nullptr;
}

// A member of T that vends weak pointers to it. Declared last in T, so that
// the pointers are invalidated before the rest of T is torn down.
template <class T>
class WeakPtrFactory {
 public:
  explicit WeakPtrFactory(T* ptr) : ptr_(ptr) {}

  ~WeakPtrFactory() { ptr_ = nullptr; }

  WeakPtr<T> GetWeakPtr() {
    DCHECK(ptr_);
    return WeakPtr<T>(weak_reference_owner_.GetRef(), ptr_);
  }

  // Invalidates every weak pointer issued so far; later ones are valid.
  void InvalidateWeakPtrs() {
    DCHECK(ptr_);
    weak_reference_owner_.Invalidate();
  }

  bool HasWeakPtrs() const {
    DCHECK(ptr_);
    return weak_reference_owner_.HasRefs();
  }

 private:
  internal::WeakReferenceOwner weak_reference_owner_;
  T* ptr_;

  DISALLOW_IMPLICIT_CONSTRUCTORS(WeakPtrFactory);
};

}  // namespace base

#endif  // BASE_MEMORY_WEAK_PTR_H_

#ifndef BASE_BIND_HELPERS_H_
#define BASE_BIND_HELPERS_H_

// Wrappers that change how base::Bind stores an argument and what it passes
// when the callback runs:
//
//   base::Unretained(p)  stores p and passes it; the callback does not own it,
//                        so it must outlive the callback.
//   base::Owned(p)       the callback owns p: it is deleted with the bound
//                        state, whether or not the callback ran.
//   base::Passed(&v)     moves the move-only v into the callback; the run
//   base::Passed(std::move(v))  moves it out again. It can be taken once.
//   base::RetainedRef(p) keeps a reference to the counted object p and passes
//                        it as a raw pointer.
//   base::IgnoreResult(f)  binds f with its result dropped.

#include <type_traits>
#include <utility>

#include "base/logging.h"
#include "base/memory/ref_counted.h"

namespace base {
namespace internal {

template <typename T>
class UnretainedWrapper {
 public:
  explicit UnretainedWrapper(T* o) : ptr_(o) {}
  T* get() const { return ptr_; }

 private:
  T* ptr_;
};

template <typename T>
class OwnedWrapper {
 public:
  explicit OwnedWrapper(T* o) : ptr_(o) {}
  ~OwnedWrapper() { delete ptr_; }

  OwnedWrapper(OwnedWrapper&& other) : ptr_(other.ptr_) { other.ptr_ = nullptr; }
  OwnedWrapper(const OwnedWrapper&) = delete;
  OwnedWrapper& operator=(const OwnedWrapper&) = delete;

  T* get() const { return ptr_; }

 private:
  T* ptr_;
};

// Holds a move-only value until a run takes it; a second take is fatal.
template <typename T>
class PassedWrapper {
 public:
  explicit PassedWrapper(T&& scoper) : is_valid_(true), scoper_(std::move(scoper)) {}
  PassedWrapper(PassedWrapper&& other)
      : is_valid_(other.is_valid_), scoper_(std::move(other.scoper_)) {
    other.is_valid_ = false;
  }

  T Take() const {
    CHECK(is_valid_);
    is_valid_ = false;
    return std::move(scoper_);
  }

 private:
  mutable bool is_valid_;
  mutable T scoper_;
};

template <typename T>
class RetainedRefWrapper {
 public:
  explicit RetainedRefWrapper(T* o) : ptr_(o) {}
  explicit RetainedRefWrapper(scoped_refptr<T> o) : ptr_(std::move(o)) {}
  T* get() const { return ptr_.get(); }

 private:
  scoped_refptr<T> ptr_;
};

template <typename T>
struct IgnoreResultHelper {
  explicit IgnoreResultHelper(T functor) : functor_(std::move(functor)) {}

  T functor_;
};

}  // namespace internal

template <typename T>
internal::UnretainedWrapper<T> Unretained(T* o) {
  return internal::UnretainedWrapper<T>(o);
}

template <typename T>
internal::OwnedWrapper<T> Owned(T* o) {
  return internal::OwnedWrapper<T>(o);
}

// Takes the value by move; |scoper| is left in its moved-from state.
template <typename T, std::enable_if_t<!std::is_lvalue_reference<T>::value>* = nullptr>
internal::PassedWrapper<T> Passed(T&& scoper) {
  return internal::PassedWrapper<T>(std::move(scoper));
}

template <typename T>
internal::PassedWrapper<T> Passed(T* scoper) {
  return internal::PassedWrapper<T>(std::move(*scoper));
}

template <typename T>
internal::RetainedRefWrapper<T> RetainedRef(T* o) {
  return internal::RetainedRefWrapper<T>(o);
}

template <typename T>
internal::RetainedRefWrapper<T> RetainedRef(scoped_refptr<T> o) {
  return internal::RetainedRefWrapper<T>(std::move(o));
}

template <typename T>
internal::IgnoreResultHelper<T> IgnoreResult(T data) {
  return internal::IgnoreResultHelper<T>(std::move(data));
}

// A closure target that does nothing: base::Bind(&base::DoNothing).
void DoNothing();

// A callback target that deletes its argument, such as the after-close
// callback of a stream that owns itself: base::Bind(&base::DeletePointer<T>).
template <typename T>
void DeletePointer(T* obj) {
  delete obj;
}

}  // namespace base

#endif  // BASE_BIND_HELPERS_H_

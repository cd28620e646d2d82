/*
 * Both holders share one basic interface: New() builds a struct, reset() or nullptr empties the
 * holder, and dereferencing a null one ends the process. They move but don't copy. Null is an
 * empty pointer in the first, and in the second a flag beside a struct that is always present.
 */
#ifndef TETHER_PUBLIC_CPP_BINDINGS_STRUCT_PTR_H_
#define TETHER_PUBLIC_CPP_BINDINGS_STRUCT_PTR_H_

// Holders of generated structs. StructPtr owns a heap-allocated struct and
// may be null; InlinedStructPtr keeps a small struct without pointers or
// handles in place, with a null flag.

#include <cstddef>
#include <memory>
#include <utility>

#include "base/logging.h"

namespace tether {

template <typename S>
class StructPtr {
 public:
  using Struct = S;

  StructPtr() = default;
  StructPtr(std::nullptr_t) {}  // NOLINT: a null pointer converts implicitly.
  StructPtr(StructPtr&&) = default;
  StructPtr& operator=(StructPtr&&) = default;
  StructPtr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  StructPtr(const StructPtr&) = delete;
  StructPtr& operator=(const StructPtr&) = delete;

  template <typename... Args>
  static StructPtr New(Args&&... args) {
    StructPtr ptr;
    // The parentheses mean that New() without arguments value-initializes the struct.
    ptr.ptr_.reset(new S(std::forward<Args>(args)...));
    return ptr;
  }

  bool is_null() const { return !ptr_; }
  explicit operator bool() const { return !is_null(); }
  void reset() { ptr_.reset(); }

  S* get() const { return ptr_.get(); }
  // Const applies to the holder only: a const StructPtr still gives a mutable S, whereas
  // InlinedStructPtr passes its const on.
  S& operator*() const {
    CHECK(ptr_);
    return *ptr_;
  }
  S* operator->() const {
    CHECK(ptr_);
    return ptr_.get();
  }

 private:
  std::unique_ptr<S> ptr_;
};

template <typename S>
class InlinedStructPtr {
 public:
  using Struct = S;

  InlinedStructPtr() = default;
  InlinedStructPtr(std::nullptr_t) {}  // NOLINT: a null pointer converts implicitly.
  InlinedStructPtr(InlinedStructPtr&&) = default;
  InlinedStructPtr& operator=(InlinedStructPtr&&) = default;
  InlinedStructPtr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  InlinedStructPtr(const InlinedStructPtr&) = delete;
  InlinedStructPtr& operator=(const InlinedStructPtr&) = delete;

  template <typename... Args>
  static InlinedStructPtr New(Args&&... args) {
    InlinedStructPtr ptr;
    // The member already exists by now and is assigned over, so S must be default-constructible
    // and assignable.
    ptr.value_ = S(std::forward<Args>(args)...);
    ptr.state_ = VALID;
    return ptr;
  }

  bool is_null() const { return state_ == NIL; }
  explicit operator bool() const { return !is_null(); }
  void reset() {
    state_ = NIL;
    // Overwrites the contents too, so that what the old value held is released now and not when
    // the holder is destroyed.
    value_ = S();
  }

  // The member has an address even in the null state, so the flag decides; otherwise a null holder
  // would hand out a default struct.
  S* get() { return is_null() ? nullptr : &value_; }
  const S* get() const { return is_null() ? nullptr : &value_; }
  S& operator*() {
    CHECK(state_ == VALID);
    return value_;
  }
  const S& operator*() const {
    CHECK(state_ == VALID);
    return value_;
  }
  S* operator->() {
    CHECK(state_ == VALID);
    return &value_;
  }
  const S* operator->() const {
    CHECK(state_ == VALID);
    return &value_;
  }

 private:
  enum State { NIL, VALID };

  S value_{};
  State state_ = NIL;
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_STRUCT_PTR_H_

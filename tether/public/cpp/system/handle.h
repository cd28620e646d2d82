/*
 * Separates handle values from handle ownership. Handle is a freely copied number with the core
 * calls on it, and ScopedHandleBase holds such a value and closes it when it is replaced or
 * destroyed. The owner relies only on a default value that is invalid, on is_valid() and on
 * Close(), so it can also hold types not derived from Handle.
 */
#ifndef TETHER_PUBLIC_CPP_SYSTEM_HANDLE_H_
#define TETHER_PUBLIC_CPP_SYSTEM_HANDLE_H_

#include <stdint.h>

#include "base/logging.h"
#include "tether/public/c/system/functions.h"
#include "tether/public/c/system/types.h"

namespace tether {

// A move-only owner of one handle; it closes what it holds.
template <class HandleType>
class ScopedHandleBase {
 public:
  ScopedHandleBase() = default;
  explicit ScopedHandleBase(HandleType handle) : handle_(handle) {}
  // release() empties the source, so just one owner is left to close the handle.
  ScopedHandleBase(ScopedHandleBase&& other) : handle_(other.release()) {}
  ScopedHandleBase& operator=(ScopedHandleBase&& other) {
    if (this != &other)
      reset(other.release());
    return *this;
  }
  ScopedHandleBase(const ScopedHandleBase&) = delete;
  ScopedHandleBase& operator=(const ScopedHandleBase&) = delete;
  ~ScopedHandleBase() { CloseIfNecessary(); }

  const HandleType& get() const { return handle_; }
  // Gives const access, so Wait() can be called through the owner but Close() and set_value()
  // can't.
  const HandleType* operator->() const { return &handle_; }

  // The caller must now close the handle; this owner is left invalid and closes nothing.
  HandleType release() {
    HandleType result = handle_;
    handle_ = HandleType();
    return result;
  }

  // The old handle is closed first, so passing the one already held would store a closed handle.
  void reset(HandleType handle = HandleType()) {
    CloseIfNecessary();
    handle_ = handle;
  }

  bool is_valid() const { return handle_.is_valid(); }
  explicit operator bool() const { return is_valid(); }

 private:
  // Doesn't clear handle_: reset() overwrites it next, and the destructor is done with it.
  void CloseIfNecessary() {
    if (handle_.is_valid())
      handle_.Close();
  }

  HandleType handle_;
};

template <typename HandleType>
inline ScopedHandleBase<HandleType> MakeScopedHandle(HandleType handle) {
  return ScopedHandleBase<HandleType>(handle);
}

// One handle value; valid when non-zero. Plain value, never closes itself.
class Handle {
 public:
  Handle() = default;
  explicit Handle(TetherHandle value) : value_(value) {}

  void swap(Handle& other) {
    TetherHandle temp = value_;
    value_ = other.value_;
    other.value_ = temp;
  }

  bool is_valid() const { return value_ != TETHER_HANDLE_INVALID; }
  const TetherHandle& value() const { return value_; }
  TetherHandle* mutable_value() { return &value_; }
  void set_value(TetherHandle value) { value_ = value; }

  // Leaves value_ as it was, so is_valid() still says true afterwards; the value must not be used
  // or closed again.
  void Close() {
    CHECK(is_valid());
    TetherResult result = TetherClose(value_);
    CHECK(TETHER_RESULT_OK == result);
  }

  // Waits without limit by default; |signals_state| may be null.
  TetherResult Wait(TetherHandleSignals signals,
                    TetherDeadline deadline = TETHER_DEADLINE_INDEFINITE,
                    TetherHandleSignalsState* signals_state = nullptr) const {
    return TetherWait(value_, signals, deadline, signals_state);
  }

 private:
  TetherHandle value_ = TETHER_HANDLE_INVALID;
};

// Compares numbers only, so handles of different derived types can be equal, and so are two
// invalid ones.
inline bool operator==(const Handle& a, const Handle& b) {
  return a.value() == b.value();
}
inline bool operator!=(const Handle& a, const Handle& b) {
  return a.value() != b.value();
}
inline bool operator<(const Handle& a, const Handle& b) {
  return a.value() < b.value();
}

using ScopedHandle = ScopedHandleBase<Handle>;

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_SYSTEM_HANDLE_H_

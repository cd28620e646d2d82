/*
 * Keeps one message pipe handle together with a version number while both are passed around,
 * before anything is bound to the pipe. Ownership moves with the object, and a moved-from object
 * goes back to version 0.
 */
#ifndef TETHER_PUBLIC_CPP_BINDINGS_INTERFACE_PTR_INFO_H_
#define TETHER_PUBLIC_CPP_BINDINGS_INTERFACE_PTR_INFO_H_

#include <stdint.h>

#include <utility>

#include "tether/public/cpp/system/message_pipe.h"

namespace tether {

// An unbound interface pointer: its pipe and the version it speaks.
template <typename Interface>
class InterfacePtrInfo {
 public:
  InterfacePtrInfo() = default;
  InterfacePtrInfo(ScopedMessagePipeHandle handle, uint32_t version)
      : handle_(std::move(handle)), version_(version) {}
  InterfacePtrInfo(InterfacePtrInfo&& other)
      : handle_(std::move(other.handle_)), version_(other.version_) {
    // Moving an integer only copies it, so the source is reset by hand and stops reporting the
    // version it gave away.
    other.version_ = 0u;
  }
  InterfacePtrInfo& operator=(InterfacePtrInfo&& other) {
    // Without this test, self-assignment would end by zeroing the object's own version.
    if (this != &other) {
      handle_ = std::move(other.handle_);
      version_ = other.version_;
      other.version_ = 0u;
    }
    return *this;
  }
  InterfacePtrInfo(const InterfacePtrInfo&) = delete;
  InterfacePtrInfo& operator=(const InterfacePtrInfo&) = delete;

  bool is_valid() const { return handle_.is_valid(); }

  // Leaves version_ untouched, so version() can still be read after the handle is gone.
  ScopedMessagePipeHandle PassHandle() { return std::move(handle_); }
  const ScopedMessagePipeHandle& handle() const { return handle_; }
  void set_handle(ScopedMessagePipeHandle handle) { handle_ = std::move(handle); }

  uint32_t version() const { return version_; }
  void set_version(uint32_t version) { version_ = version; }

 private:
  ScopedMessagePipeHandle handle_;
  uint32_t version_ = 0u;
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_INTERFACE_PTR_INFO_H_

/*
 * Wraps one message pipe handle in a move-only type; Interface appears in no member and serves
 * only to make requests for different interfaces distinct types.
 */
#ifndef TETHER_PUBLIC_CPP_BINDINGS_INTERFACE_REQUEST_H_
#define TETHER_PUBLIC_CPP_BINDINGS_INTERFACE_REQUEST_H_

#include <utility>

#include "tether/public/cpp/system/message_pipe.h"

namespace tether {

// The implementation side of a pipe, before it is bound.
template <typename Interface>
class InterfaceRequest {
 public:
  InterfaceRequest() = default;
  explicit InterfaceRequest(ScopedMessagePipeHandle handle) : handle_(std::move(handle)) {}
  // The defaulted moves are enough because the handle is the only state to transfer.
  InterfaceRequest(InterfaceRequest&& other) = default;
  InterfaceRequest& operator=(InterfaceRequest&& other) = default;
  InterfaceRequest(const InterfaceRequest&) = delete;
  InterfaceRequest& operator=(const InterfaceRequest&) = delete;

  bool is_pending() const { return handle_.is_valid(); }

  ScopedMessagePipeHandle PassMessagePipe() { return std::move(handle_); }

 private:
  ScopedMessagePipeHandle handle_;
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_INTERFACE_REQUEST_H_

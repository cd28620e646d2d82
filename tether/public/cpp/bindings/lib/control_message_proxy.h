#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_CONTROL_MESSAGE_PROXY_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_CONTROL_MESSAGE_PROXY_H_

#include "base/callback.h"

namespace tether {

class MessageReceiverWithResponder;

namespace internal {

// The endpoint client's record of control requests in flight: nothing here
// sends one, so it only ends a pending flush when the connection fails.
class ControlMessageProxy {
 public:
  explicit ControlMessageProxy(MessageReceiverWithResponder* receiver);
  ControlMessageProxy(const ControlMessageProxy&) = delete;
  ControlMessageProxy& operator=(const ControlMessageProxy&) = delete;

  void OnConnectionError();

 private:
  void RunFlushForTestingClosure();

  // Where control requests would go; this program sends none.
  [[maybe_unused]] MessageReceiverWithResponder* receiver_;
  bool encountered_error_ = false;
  base::Closure run_loop_quit_closure_;
};

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_CONTROL_MESSAGE_PROXY_H_

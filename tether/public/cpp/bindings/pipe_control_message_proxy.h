#ifndef TETHER_PUBLIC_CPP_BINDINGS_PIPE_CONTROL_MESSAGE_PROXY_H_
#define TETHER_PUBLIC_CPP_BINDINGS_PIPE_CONTROL_MESSAGE_PROXY_H_

#include "base/optional.h"
#include "tether/public/cpp/bindings/disconnect_reason.h"
#include "tether/public/cpp/bindings/interface_id.h"
#include "tether/public/cpp/bindings/message.h"

namespace tether {

// Tells the peer router about the pipe's endpoints.
class PipeControlMessageProxy {
 public:
  // |receiver| is where messages are written (the router's connector).
  explicit PipeControlMessageProxy(MessageReceiver* receiver);
  PipeControlMessageProxy(const PipeControlMessageProxy&) = delete;
  PipeControlMessageProxy& operator=(const PipeControlMessageProxy&) = delete;

  void NotifyPeerEndpointClosed(InterfaceId id, const base::Optional<DisconnectReason>& reason);

  static Message ConstructPeerEndpointClosedMessage(
      InterfaceId id,
      const base::Optional<DisconnectReason>& reason);

 private:
  MessageReceiver* receiver_;
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_PIPE_CONTROL_MESSAGE_PROXY_H_

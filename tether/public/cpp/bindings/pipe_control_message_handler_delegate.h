/*
 * Lets the handler of pipe control messages report that an endpoint has closed; the bool it gets
 * back becomes the result of PipeControlMessageHandler::Accept().
 */
#ifndef TETHER_PUBLIC_CPP_BINDINGS_PIPE_CONTROL_MESSAGE_HANDLER_DELEGATE_H_
#define TETHER_PUBLIC_CPP_BINDINGS_PIPE_CONTROL_MESSAGE_HANDLER_DELEGATE_H_

#include "base/optional.h"
#include "tether/public/cpp/bindings/disconnect_reason.h"
#include "tether/public/cpp/bindings/interface_id.h"

namespace tether {

class PipeControlMessageHandlerDelegate {
 public:
  // The peer closed its endpoint |id|.
  virtual bool OnPeerAssociatedEndpointClosed(InterfaceId id,
                                              const base::Optional<DisconnectReason>& reason) = 0;

 protected:
  // Protected, so the handler's raw pointer can't be used to delete the delegate.
  virtual ~PipeControlMessageHandlerDelegate() {}
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_PIPE_CONTROL_MESSAGE_HANDLER_DELEGATE_H_

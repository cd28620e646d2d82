/*
 * Turns a control message about the pipe into a delegate call. Accept() runs Validate() first and
 * RunOrClosePipe() only if that passes, because the second reinterprets the payload in place. The
 * result is false when either the validation or the delegate refuses the message.
 */
#include "tether/public/cpp/bindings/pipe_control_message_handler.h"

#include <string>

#include "tether/public/cpp/bindings/interface_id.h"
#include "tether/public/cpp/bindings/lib/validation_context.h"
#include "tether/public/cpp/bindings/lib/validation_util.h"
#include "tether/public/cpp/bindings/pipe_control_message_handler_delegate.h"
#include "tether/public/interfaces/bindings/pipe_control_messages.h"

namespace tether {

namespace pc = pipe_control::internal;

PipeControlMessageHandler::PipeControlMessageHandler(PipeControlMessageHandlerDelegate* delegate)
    : delegate_(delegate) {}

PipeControlMessageHandler::~PipeControlMessageHandler() = default;

// static
bool PipeControlMessageHandler::IsPipeControlMessage(const Message* message) {
  // PipeControlMessageProxy stamps its messages with kInvalidInterfaceId, and that id is what
  // marks them as control messages.
  return !IsValidInterfaceId(message->interface_id());
}

bool PipeControlMessageHandler::Accept(Message* message) {
  if (!Validate(message))
    return false;
  return RunOrClosePipe(message);
}

bool PipeControlMessageHandler::Validate(Message* message) {
  // The context covers the payload alone, not the message header.
  internal::ValidationContext validation_context(message->payload(),
                                                 message->payload_num_bytes(), 0, 0, message,
                                                 description_);
  // This is the one message known here; any other name is refused before the payload is examined.
  if (message->name() != pipe_control::kRunOrClosePipeMessageId)
    return false;
  if (!internal::ValidateMessageIsRequestWithoutResponse(message, &validation_context))
    return false;
  return pc::RunOrClosePipeMessageParams_Data::Validate(message->payload(),
                                                        &validation_context);
}

bool PipeControlMessageHandler::RunOrClosePipe(Message* message) {
  pipe_control::RunOrClosePipeMessageParamsPtr params = pc::Deserialize(
      reinterpret_cast<const pc::RunOrClosePipeMessageParams_Data*>(message->payload()));
  // Validation guarantees both.
  DCHECK(params->input && params->input->get_peer_associated_endpoint_closed_event());
  const pipe_control::PeerAssociatedEndpointClosedEventPtr& event =
      params->input->get_peer_associated_endpoint_closed_event();

  // Stays empty when the peer gave no reason, so the delegate can tell that from a reason with
  // custom_reason 0 and an empty description.
  base::Optional<DisconnectReason> reason;
  if (event->disconnect_reason) {
    reason.emplace(event->disconnect_reason->custom_reason,
                   event->disconnect_reason->description);
  }
  return delegate_->OnPeerAssociatedEndpointClosed(event->id, reason);
}

}  // namespace tether

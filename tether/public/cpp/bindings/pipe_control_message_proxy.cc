/*
 * Builds the control message that says an endpoint has closed and writes it to the receiver.
 * NotifyPeerEndpointClosed() sends what ConstructPeerEndpointClosedMessage() makes; the latter is
 * static, so a message can also be built without a receiver.
 */
#include "tether/public/cpp/bindings/pipe_control_message_proxy.h"

#include "tether/public/cpp/bindings/lib/message_builder.h"
#include "tether/public/interfaces/bindings/pipe_control_messages.h"

namespace tether {

namespace pc = pipe_control::internal;

PipeControlMessageProxy::PipeControlMessageProxy(MessageReceiver* receiver) : receiver_(receiver) {}

void PipeControlMessageProxy::NotifyPeerEndpointClosed(
    InterfaceId id,
    const base::Optional<DisconnectReason>& reason) {
  Message message(ConstructPeerEndpointClosedMessage(id, reason));
  // A refusal by the receiver is dropped, and the caller isn't told.
  ignore_result(receiver_->Accept(&message));
}

// static
Message PipeControlMessageProxy::ConstructPeerEndpointClosedMessage(
    InterfaceId id,
    const base::Optional<DisconnectReason>& reason) {
  pipe_control::PeerAssociatedEndpointClosedEventPtr event =
      pipe_control::PeerAssociatedEndpointClosedEvent::New();
  event->id = id;
  // With no reason the field stays null, which the handler turns back into an empty optional.
  if (reason) {
    event->disconnect_reason = pipe_control::DisconnectReason::New();
    event->disconnect_reason->custom_reason = reason->custom_reason;
    event->disconnect_reason->description = reason->description;
  }
  pipe_control::RunOrClosePipeMessageParamsPtr params =
      pipe_control::RunOrClosePipeMessageParams::New();
  params->input = pipe_control::RunOrClosePipeInput::New();
  params->input->set_peer_associated_endpoint_closed_event(std::move(event));

  // The params must be complete by now: PrepareToSerialize() supplies a size to the builder, and
  // Serialize() then writes the same struct into its buffer.
  internal::MessageBuilder builder(pipe_control::kRunOrClosePipeMessageId, 0,
                                   pc::PrepareToSerialize(params), 0);
  pc::Serialize(params, builder.buffer());
  // Makes IsPipeControlMessage() true for the message.
  builder.message()->set_interface_id(kInvalidInterfaceId);
  return std::move(*builder.message());
}

}  // namespace tether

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
  ignore_result(receiver_->Accept(&message));
}

// static
Message PipeControlMessageProxy::ConstructPeerEndpointClosedMessage(
    InterfaceId id,
    const base::Optional<DisconnectReason>& reason) {
  size_t payload_size = sizeof(pc::RunOrClosePipeMessageParams_Data) +
                        sizeof(pc::PeerAssociatedEndpointClosedEvent_Data);
  if (reason) {
    payload_size += sizeof(pc::DisconnectReason_Data) +
                    internal::Align(sizeof(internal::ArrayHeader) + reason->description.size());
  }

  internal::MessageBuilder builder(pipe_control::kRunOrClosePipeMessageId, 0, payload_size, 0);
  internal::Buffer* buffer = builder.buffer();

  auto* params = static_cast<pc::RunOrClosePipeMessageParams_Data*>(
      buffer->Allocate(sizeof(pc::RunOrClosePipeMessageParams_Data)));
  params->header = {sizeof(pc::RunOrClosePipeMessageParams_Data), 0};
  params->input.size = sizeof(pc::RunOrClosePipeInput_Data);
  params->input.tag = pc::RunOrClosePipeInput_Data::PEER_ASSOCIATED_ENDPOINT_CLOSED_EVENT;

  auto* event = static_cast<pc::PeerAssociatedEndpointClosedEvent_Data*>(
      buffer->Allocate(sizeof(pc::PeerAssociatedEndpointClosedEvent_Data)));
  event->header = {sizeof(pc::PeerAssociatedEndpointClosedEvent_Data), 0};
  event->id = id;
  params->input.peer_associated_endpoint_closed_event.Set(event);

  if (reason) {
    auto* reason_data = static_cast<pc::DisconnectReason_Data*>(
        buffer->Allocate(sizeof(pc::DisconnectReason_Data)));
    reason_data->header = {sizeof(pc::DisconnectReason_Data), 0};
    reason_data->custom_reason = reason->custom_reason;
    auto* description = internal::Array_Data<char>::New(reason->description.size(), buffer);
    // Element by element: g++ takes storage() for the end of the 8-byte header
    // and warns of a memcpy there.
    for (size_t i = 0; i < reason->description.size(); ++i)
      description->at(i) = reason->description[i];
    reason_data->description.Set(description);
    event->disconnect_reason.Set(reason_data);
  }

  builder.message()->set_interface_id(kInvalidInterfaceId);
  return std::move(*builder.message());
}

}  // namespace tether

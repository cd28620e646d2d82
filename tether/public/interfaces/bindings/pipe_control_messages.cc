/*
 * Validates, sizes, writes and reads the payload of the run-or-close-pipe message. The data is a
 * chain: the params hold a union inline, the union points to an event, and the event may point to
 * a reason with its text. Validate walks that chain from the params down and stops at the first
 * error. PrepareToSerialize and Serialize take the same branches, so a change to one needs the
 * same change in the other; Deserialize rebuilds the values from data that has passed Validate.
 */
#include "tether/public/interfaces/bindings/pipe_control_messages.h"

#include "tether/public/cpp/bindings/lib/generated_serialization.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "base/macros.h"
#include "tether/public/cpp/bindings/lib/validation_util.h"

namespace tether {
namespace pipe_control {
namespace internal {

namespace {

using tether::internal::ContainerValidateParams;
using tether::internal::StructVersionSize;

// Shared by the three structs because each is 24 bytes at version 0. A struct that gains a field
// needs a version table of its own.
bool ValidateHeader24(const void* data, ValidationContext* context) {
  static const StructVersionSize kVersionSizes[] = {{0, 24}};
  // The header check comes first, since the version check reads the header through the cast
  // pointer.
  return tether::internal::ValidateStructHeaderAndClaimMemory(data, context) &&
         tether::internal::ValidateStructVersion(static_cast<const StructHeader*>(data),
                                                 kVersionSizes, context);
}

}  // namespace

bool DisconnectReason_Data::Validate(const void* data, ValidationContext* context) {
  if (!ValidateHeader24(data, context))
    return false;
  const auto* object = static_cast<const DisconnectReason_Data*>(data);
  // The description is required even when it is empty: an empty string is an array without
  // elements, while a null pointer is an error.
  if (!tether::internal::ValidatePointerNonNullable(
          object->description, "null description field in DisconnectReason", context)) {
    return false;
  }
  const ContainerValidateParams description_params(0, false, nullptr);
  return tether::internal::ValidateContainer(object->description, context, &description_params);
}

bool PeerAssociatedEndpointClosedEvent_Data::Validate(const void* data,
                                                      ValidationContext* context) {
  if (!ValidateHeader24(data, context))
    return false;
  const auto* object = static_cast<const PeerAssociatedEndpointClosedEvent_Data*>(data);
  // There is no null check before this one because an event may come without a reason.
  return tether::internal::ValidateStruct(object->disconnect_reason, context);
}

bool RunOrClosePipeInput_Data::Validate(const void* data,
                                        ValidationContext* context,
                                        bool inlined) {
  if (!data)
    return true;
  // An inlined union lies within the 24 bytes its parent struct has already claimed, so only a
  // standalone one claims memory of its own.
  if (!inlined &&
      !tether::internal::ValidateNonInlinedUnionHeaderAndClaimMemory(data, context)) {
    return false;
  }
  const auto* object = static_cast<const RunOrClosePipeInput_Data*>(data);
  // A null union passes here; whether null is allowed is for the parent to decide, and
  // RunOrClosePipeMessageParams_Data refuses it before it calls this check.
  if (inlined && object->is_null())
    return true;
  // The tag must be known before the pointer is read as an event. Tag 0 is the one known value, so
  // a tag of 1 ends here.
  if (object->tag != PEER_ASSOCIATED_ENDPOINT_CLOSED_EVENT) {
    tether::internal::ReportValidationError(
        context, tether::internal::VALIDATION_ERROR_UNKNOWN_UNION_TAG,
        "unknown tag in RunOrClosePipeInput");
    return false;
  }
  // A union of size 16 and tag 0 is not null, yet its pointer can be; the event is therefore
  // checked separately.
  return tether::internal::ValidatePointerNonNullable(
             object->peer_associated_endpoint_closed_event,
             "null peer_associated_endpoint_closed_event field in RunOrClosePipeInput",
             context) &&
         tether::internal::ValidateStruct(object->peer_associated_endpoint_closed_event,
                                          context);
}

bool RunOrClosePipeMessageParams_Data::Validate(const void* data, ValidationContext* context) {
  if (!ValidateHeader24(data, context))
    return false;
  const auto* object = static_cast<const RunOrClosePipeMessageParams_Data*>(data);
  return tether::internal::ValidateInlinedUnionNonNullable(
             object->input, "null input field in RunOrClosePipeMessageParams", context) &&
         tether::internal::ValidateInlinedUnion(object->input, context);
}

// Counts one block for each Allocate in Serialize. With a reason whose description is "gone" the
// sum is 24 + 24 + 24 + 16 = 88, the text taking an 8-byte header and 4 characters, rounded up to
// a multiple of 8.
size_t PrepareToSerialize(const RunOrClosePipeMessageParamsPtr& params) {
  size_t size = sizeof(RunOrClosePipeMessageParams_Data);
  if (!params || !params->input || !params->input->get_peer_associated_endpoint_closed_event())
    return size;
  size += sizeof(PeerAssociatedEndpointClosedEvent_Data);
  const PeerAssociatedEndpointClosedEventPtr& event =
      params->input->get_peer_associated_endpoint_closed_event();
  if (event->disconnect_reason) {
    size += sizeof(DisconnectReason_Data) +
            tether::internal::PrepareString(event->disconnect_reason->description);
  }
  return size;
}

// Padding and null pointers are not written, so the result depends on Allocate handing out zeroed
// blocks.
void Serialize(const RunOrClosePipeMessageParamsPtr& params, tether::internal::Buffer* buffer) {
  DCHECK(params);
  auto* params_data = static_cast<RunOrClosePipeMessageParams_Data*>(
      buffer->Allocate(sizeof(RunOrClosePipeMessageParams_Data)));
  params_data->header = {sizeof(RunOrClosePipeMessageParams_Data), 0};
  if (!params->input) {
    // A null inlined union is all zeros.
    tether::internal::ReportNullOrInvalidField(
        tether::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
        "null input in RunOrClosePipeMessageParams struct");
    return;
  }
  // A size other than 0 is what makes the union non-null to the reader. With a null event the size
  // and tag stay written and just the pointer is null.
  params_data->input.size = sizeof(RunOrClosePipeInput_Data);
  params_data->input.tag = static_cast<uint32_t>(params->input->which());
  const PeerAssociatedEndpointClosedEventPtr& event =
      params->input->get_peer_associated_endpoint_closed_event();
  if (!event) {
    tether::internal::ReportNullOrInvalidField(
        tether::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
        "null peer_associated_endpoint_closed_event in RunOrClosePipeInput union");
    return;
  }
  auto* event_data = static_cast<PeerAssociatedEndpointClosedEvent_Data*>(
      buffer->Allocate(sizeof(PeerAssociatedEndpointClosedEvent_Data)));
  event_data->header = {sizeof(PeerAssociatedEndpointClosedEvent_Data), 0};
  event_data->id = event->id;
  params_data->input.peer_associated_endpoint_closed_event.Set(event_data);
  if (!event->disconnect_reason)
    return;
  // The description is a std::string, never null, so its warning cannot arise.
  auto* reason_data =
      static_cast<DisconnectReason_Data*>(buffer->Allocate(sizeof(DisconnectReason_Data)));
  reason_data->header = {sizeof(DisconnectReason_Data), 0};
  reason_data->custom_reason = event->disconnect_reason->custom_reason;
  // The text gets the block after the reason, which completes the order params, event, reason,
  // text.
  tether::internal::SerializeString(event->disconnect_reason->description, buffer,
                                    &reason_data->description);
  event_data->disconnect_reason.Set(reason_data);
}

// Does not look at the tag, as Validate lets only the event's tag through. Validate also refuses a
// null input and a null event, the two cases that return early here.
RunOrClosePipeMessageParamsPtr Deserialize(const RunOrClosePipeMessageParams_Data* data) {
  RunOrClosePipeMessageParamsPtr params = RunOrClosePipeMessageParams::New();
  if (data->input.is_null())
    return params;
  params->input = RunOrClosePipeInput::New();
  const PeerAssociatedEndpointClosedEvent_Data* event_data =
      data->input.peer_associated_endpoint_closed_event.Get();
  if (!event_data)
    return params;
  PeerAssociatedEndpointClosedEventPtr event = PeerAssociatedEndpointClosedEvent::New();
  event->id = event_data->id;
  // Without a reason the member stays null, which differs from a reason with code 0 and an empty
  // description.
  if (const DisconnectReason_Data* reason_data = event_data->disconnect_reason.Get()) {
    event->disconnect_reason = DisconnectReason::New();
    event->disconnect_reason->custom_reason = reason_data->custom_reason;
    ignore_result(tether::internal::DeserializeString(reason_data->description.Get(),
                                                      &event->disconnect_reason->description));
  }
  params->input->set_peer_associated_endpoint_closed_event(std::move(event));
  return params;
}

}  // namespace internal
}  // namespace pipe_control
}  // namespace tether

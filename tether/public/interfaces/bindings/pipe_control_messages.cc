#include "tether/public/interfaces/bindings/pipe_control_messages.h"

#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/bindings/lib/validation_util.h"

namespace tether {
namespace pipe_control {
namespace internal {

namespace {

using tether::internal::ContainerValidateParams;
using tether::internal::StructVersionSize;

bool ValidateHeader24(const void* data, ValidationContext* context) {
  static const StructVersionSize kVersionSizes[] = {{0, 24}};
  return tether::internal::ValidateStructHeaderAndClaimMemory(data, context) &&
         tether::internal::ValidateStructVersion(static_cast<const StructHeader*>(data),
                                                 kVersionSizes, context);
}

}  // namespace

bool DisconnectReason_Data::Validate(const void* data, ValidationContext* context) {
  if (!ValidateHeader24(data, context))
    return false;
  const auto* object = static_cast<const DisconnectReason_Data*>(data);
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
  return tether::internal::ValidateStruct(object->disconnect_reason, context);
}

bool RunOrClosePipeInput_Data::Validate(const void* data,
                                        ValidationContext* context,
                                        bool inlined) {
  if (!data)
    return true;
  if (!inlined &&
      !tether::internal::ValidateNonInlinedUnionHeaderAndClaimMemory(data, context)) {
    return false;
  }
  const auto* object = static_cast<const RunOrClosePipeInput_Data*>(data);
  if (inlined && object->is_null())
    return true;
  if (object->tag != PEER_ASSOCIATED_ENDPOINT_CLOSED_EVENT) {
    tether::internal::ReportValidationError(
        context, tether::internal::VALIDATION_ERROR_UNKNOWN_UNION_TAG,
        "unknown tag in RunOrClosePipeInput");
    return false;
  }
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

}  // namespace internal
}  // namespace pipe_control
}  // namespace tether

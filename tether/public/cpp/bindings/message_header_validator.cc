/*
 * Checks a message header in two stages: the struct header first, then the fields that depend on
 * its version. Accept() hands the message's bytes to ValidateMessageHeader(), which builds the
 * validation context and, once the struct header is claimed, passes it to IsValidMessageHeader().
 * That one context serves both stages. The first failed check ends the run with false.
 */
#include "tether/public/cpp/bindings/message_header_validator.h"

#include "tether/public/cpp/bindings/interface_id.h"
#include "tether/public/cpp/bindings/lib/array_internal.h"
#include "tether/public/cpp/bindings/lib/validation_context.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/bindings/lib/validation_util.h"

namespace tether {

namespace {

// Needs a header already claimed by ValidateStructHeaderAndClaimMemory(), since version and
// num_bytes are read at once. The size is checked first because the version decides which fields
// exist and whether the cast to MessageHeaderV2 holds.
bool IsValidMessageHeader(const internal::MessageHeader* header,
                          internal::ValidationContext* validation_context) {
  // Newer versions may carry more; they are accepted from 48 bytes up.
  if (header->version == 0) {
    // Versions 0 to 2 must match their struct size exactly: a version 2 header eight bytes longer
    // than MessageHeaderV2 is rejected, while a version 3 header of that length passes the last
    // branch.
    if (header->num_bytes != sizeof(internal::MessageHeader)) {
      internal::ReportValidationError(validation_context,
                                      internal::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER);
      return false;
    }
  } else if (header->version == 1) {
    if (header->num_bytes != sizeof(internal::MessageHeaderV1)) {
      internal::ReportValidationError(validation_context,
                                      internal::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER);
      return false;
    }
  } else if (header->version == 2) {
    if (header->num_bytes != sizeof(internal::MessageHeaderV2)) {
      internal::ReportValidationError(validation_context,
                                      internal::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER);
      return false;
    }
  } else if (header->num_bytes < sizeof(internal::MessageHeaderV2)) {
    internal::ReportValidationError(validation_context,
                                    internal::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER);
    return false;
  }

  const bool expects_response = !!(header->flags & Message::kFlagExpectsResponse);
  const bool is_response = !!(header->flags & Message::kFlagIsResponse);

  // Version 0 has no request id to tie a request to its response, so either flag is refused. With
  // both flags set, version 0 is reported here and later versions at the next check.
  if (header->version == 0 && (expects_response || is_response)) {
    internal::ReportValidationError(validation_context,
                                    internal::VALIDATION_ERROR_MESSAGE_HEADER_MISSING_REQUEST_ID);
    return false;
  }
  if (expects_response && is_response) {
    internal::ReportValidationError(validation_context,
                                    internal::VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS);
    return false;
  }

  // Versions 0 and 1 end here; the payload pointer and interface ids read below are
  // MessageHeaderV2 fields.
  if (header->version < 2)
    return true;

  auto* header_v2 = static_cast<const internal::MessageHeaderV2*>(header);
  // A null payload pointer is allowed and skips the claim.
  if (!header_v2->payload.is_null()) {
    if (!internal::ValidatePointer(header_v2->payload, validation_context))
      return false;
    // The payload lies inside the message, after the header and before the
    // interface ids.
    if (!validation_context->ClaimMemory(header_v2->payload.Get(), 1))
      return false;
  }

  const internal::ContainerValidateParams validate_params(0, false, nullptr);
  // Has to precede the loop below, which relies on the array's size() and storage().
  if (!internal::ValidateContainer(header_v2->payload_interface_ids, validation_context,
                                   &validate_params)) {
    return false;
  }

  if (!header_v2->payload_interface_ids.is_null()) {
    const internal::Array_Data<uint32_t>* ids = header_v2->payload_interface_ids.Get();
    // One bad id rejects the whole message: with three ids and the master id second, the loop
    // stops at i = 1. An empty array runs no iterations and passes.
    for (size_t i = 0; i < ids->size(); ++i) {
      const uint32_t id = ids->storage()[i];
      if (!IsValidInterfaceId(id) || IsMasterInterfaceId(id)) {
        internal::ReportValidationError(validation_context,
                                        internal::VALIDATION_ERROR_ILLEGAL_INTERFACE_ID);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

MessageHeaderValidator::MessageHeaderValidator()
    : MessageHeaderValidator("MessageHeaderValidator") {}

MessageHeaderValidator::MessageHeaderValidator(const std::string& description)
    : description_(description) {}

bool MessageHeaderValidator::Accept(Message* message) {
  return internal::ValidateMessageHeader(message->data(), message->data_num_bytes(), message,
                                         description_);
}

namespace internal {

bool ValidateMessageHeader(const void* data,
                           uint32_t num_bytes,
                           Message* message,
                           const std::string& description) {
  // Handles and associated ids are not looked at here.
  ValidationContext validation_context(data, num_bytes, 0, 0, message, description);
  // The cast below is reached only once the struct header has been accepted.
  if (!ValidateStructHeaderAndClaimMemory(data, &validation_context))
    return false;
  return IsValidMessageHeader(static_cast<const MessageHeader*>(data), &validation_context);
}

}  // namespace internal

}  // namespace tether

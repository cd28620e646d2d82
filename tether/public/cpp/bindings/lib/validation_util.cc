/*
 * Implements the checks that do not depend on a generated type: encoded offsets, struct and union
 * headers, message flags, and handles. The memory checks go from alignment to range to content,
 * because a header may be read once its bytes are known to lie inside the message. Memory and
 * handles are claimed through the ValidationContext, which carries the state from one check to the
 * next. Most failures are reported here just before false is returned; ValidateEncodedPointer has
 * no context and leaves the report to its caller.
 */
#include "tether/public/cpp/bindings/lib/validation_util.h"

#include <limits>

#include "tether/public/cpp/bindings/lib/message_internal.h"

namespace tether {
namespace internal {

namespace {

// Laid over the start of a union's bytes, so the order and width of the two fields must match the
// wire. The size is read here, while the tag is left to the union's own validation.
struct UnionHeader {
  uint32_t size;
  uint32_t tag;
};

// Counts the 8 header bytes as well, leaving 8 for the value.
constexpr uint32_t kUnionDataSize = 16;

}  // namespace

// The offset counts from the address of the offset field itself, not from the start of the
// message. An offset of 0 passes, as base + 0 equals base; whether null is allowed is decided
// elsewhere. 0x100000000 fails the first test. With 32-bit addresses, base 0xFFFFFFF0 plus 0x20
// wraps to 0x10, which is below base, and fails the second.
bool ValidateEncodedPointer(const uint64_t* offset) {
  // The offset must fit 32 bits and the target must not wrap around.
  if (*offset > std::numeric_limits<uint32_t>::max())
    return false;
  const uintptr_t base = reinterpret_cast<uintptr_t>(offset);
  return base + static_cast<uint32_t>(*offset) >= base;
}

bool ValidateStructHeaderAndClaimMemory(const void* data, ValidationContext* context) {
  if (!IsAligned(data)) {
    ReportValidationError(context, VALIDATION_ERROR_MISALIGNED_OBJECT);
    return false;
  }
  // Tests the header's own bytes without claiming them, since num_bytes must be read before the
  // full length is known.
  if (!context->IsValidRange(data, sizeof(StructHeader))) {
    ReportValidationError(context, VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE);
    return false;
  }

  const StructHeader* header = static_cast<const StructHeader*>(data);
  // A size of 8 passes as a struct without fields; a size of 4 would claim less than the header
  // just read.
  if (header->num_bytes < sizeof(StructHeader)) {
    ReportValidationError(context, VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER);
    return false;
  }
  // Claims from the start of the header: for num_bytes 24 that is the 8 header bytes and the 16
  // after them.
  if (!context->ClaimMemory(data, header->num_bytes)) {
    ReportValidationError(context, VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE);
    return false;
  }
  return true;
}

bool ValidateNonInlinedUnionHeaderAndClaimMemory(const void* data, ValidationContext* context) {
  if (!IsAligned(data)) {
    ReportValidationError(context, VALIDATION_ERROR_MISALIGNED_OBJECT);
    return false;
  }
  // The order matters: || reads the size after the claim has succeeded, so a refused range is not
  // dereferenced.
  if (!context->ClaimMemory(data, kUnionDataSize) ||
      static_cast<const UnionHeader*>(data)->size != kUnionDataSize) {
    ReportValidationError(context, VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE);
    return false;
  }
  return true;
}

// Neither flag may be set. The three flag checks exclude one another, and a message with both
// flags set fails all of them.
bool ValidateMessageIsRequestWithoutResponse(const Message* message,
                                             ValidationContext* context) {
  if (message->has_flag(Message::kFlagIsResponse) ||
      message->has_flag(Message::kFlagExpectsResponse)) {
    ReportValidationError(context, VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS);
    return false;
  }
  return true;
}

bool ValidateMessageIsRequestExpectingResponse(const Message* message,
                                               ValidationContext* context) {
  if (message->has_flag(Message::kFlagIsResponse) ||
      !message->has_flag(Message::kFlagExpectsResponse)) {
    ReportValidationError(context, VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS);
    return false;
  }
  return true;
}

bool ValidateMessageIsResponse(const Message* message, ValidationContext* context) {
  if (message->has_flag(Message::kFlagExpectsResponse) ||
      !message->has_flag(Message::kFlagIsResponse)) {
    ReportValidationError(context, VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS);
    return false;
  }
  return true;
}

// Compares with the marker for "no handle" and nothing more; whether the index refers to a usable
// entry is left to the claim in ValidateHandleOrInterface.
bool IsHandleOrInterfaceValid(const AssociatedInterface_Data& input) {
  return input.handle != kInvalidHandleIndex;
}

// The handle alone decides; the rest of the interface data is not looked at.
bool IsHandleOrInterfaceValid(const Interface_Data& input) {
  return input.handle.is_valid();
}

bool IsHandleOrInterfaceValid(const Handle_Data& input) {
  return input.is_valid();
}

// Tests presence without claiming anything. Associated interfaces report an interface id error,
// while the other two overloads report a handle error.
bool ValidateHandleOrInterfaceNonNullable(const AssociatedInterface_Data& input,
                                          const char* error_message,
                                          ValidationContext* context) {
  if (IsHandleOrInterfaceValid(input))
    return true;
  ReportValidationError(context, VALIDATION_ERROR_UNEXPECTED_INVALID_INTERFACE_ID, error_message);
  return false;
}

bool ValidateHandleOrInterfaceNonNullable(const Interface_Data& input,
                                          const char* error_message,
                                          ValidationContext* context) {
  if (IsHandleOrInterfaceValid(input))
    return true;
  ReportValidationError(context, VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE, error_message);
  return false;
}

bool ValidateHandleOrInterfaceNonNullable(const Handle_Data& input,
                                          const char* error_message,
                                          ValidationContext* context) {
  if (IsHandleOrInterfaceValid(input))
    return true;
  ReportValidationError(context, VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE, error_message);
  return false;
}

// The context decides whether the claim is granted, and a refusal becomes an interface id error
// here, a handle error in the overloads below.
bool ValidateHandleOrInterface(const AssociatedInterface_Data& input,
                               ValidationContext* context) {
  if (context->ClaimAssociatedEndpointHandle(input))
    return true;
  ReportValidationError(context, VALIDATION_ERROR_ILLEGAL_INTERFACE_ID);
  return false;
}

bool ValidateHandleOrInterface(const Interface_Data& input, ValidationContext* context) {
  if (context->ClaimHandle(input.handle))
    return true;
  ReportValidationError(context, VALIDATION_ERROR_ILLEGAL_HANDLE);
  return false;
}

bool ValidateHandleOrInterface(const Handle_Data& input, ValidationContext* context) {
  if (context->ClaimHandle(input))
    return true;
  ReportValidationError(context, VALIDATION_ERROR_ILLEGAL_HANDLE);
  return false;
}

}  // namespace internal
}  // namespace tether

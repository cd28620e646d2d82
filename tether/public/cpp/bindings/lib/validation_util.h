/*
 * Offers the building blocks from which the validation of a wire type is put together. The
 * templates for structs, containers and unions raise the nesting depth, check the pointer if there
 * is one, and then call T::Validate, which may come back here for nested fields. The other
 * functions cover null checks, message flags, handles and the size that belongs to a struct
 * version. They share one ValidationContext, and a false result has already been reported, except
 * from ValidateEncodedPointer and IsHandleOrInterfaceValid, which merely answer.
 */
#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_UTIL_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_UTIL_H_

#include <stdint.h>

#include "tether/public/cpp/bindings/lib/bindings_internal.h"
#include "tether/public/cpp/bindings/lib/validation_context.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/bindings/message.h"

namespace tether {
namespace internal {

class ContainerValidateParams;

// The offset fits 32 bits and the target does not wrap the address space.
bool ValidateEncodedPointer(const uint64_t* offset);

// Adds the error report that ValidateEncodedPointer cannot make. It looks at the offset alone; the
// target's bytes are checked later by the T::Validate of the caller's type.
template <typename T>
bool ValidatePointer(const Pointer<T>& input, ValidationContext* context) {
  bool result = ValidateEncodedPointer(&input.offset);
  if (!result)
    ReportValidationError(context, VALIDATION_ERROR_ILLEGAL_POINTER);
  return result;
}

// The 8-byte header lies in the unclaimed range and its size is at least 8;
// then the whole struct is claimed.
bool ValidateStructHeaderAndClaimMemory(const void* data, ValidationContext* context);

// A 16-byte union reached through a pointer.
bool ValidateNonInlinedUnionHeaderAndClaimMemory(const void* data, ValidationContext* context);

bool ValidateMessageIsRequestWithoutResponse(const Message* message, ValidationContext* context);
bool ValidateMessageIsRequestExpectingResponse(const Message* message,
                                               ValidationContext* context);
bool ValidateMessageIsResponse(const Message* message, ValidationContext* context);

// Struct pointers and container pointers, with the depth raised.
template <typename T>
bool ValidateStruct(const Pointer<T>& input, ValidationContext* context) {
  // The guard lives until the function returns, so the raised depth covers the nested T::Validate
  // call. Without the limit, deeply nested input could exhaust the stack.
  ValidationDepthGuard depth_guard(context);
  if (!depth_guard.WithinLimit()) {
    ReportValidationError(context, VALIDATION_ERROR_MAX_RECURSION_DEPTH);
    return false;
  }
  // Must come before Get(), which turns the offset into an address.
  if (!ValidatePointer(input, context))
    return false;
  // Null counts as valid here; a field that may not be null needs ValidatePointerNonNullable as
  // well.
  return input.is_null() || T::Validate(input.Get(), context);
}

// Differs from ValidateStruct in that null is not stopped here: T::Validate receives whatever
// Get() returns and has to cope with null itself. The parameters describing the contents are
// passed through untouched.
template <typename T>
bool ValidateContainer(const Pointer<T>& input,
                       ValidationContext* context,
                       const ContainerValidateParams* validate_params) {
  ValidationDepthGuard depth_guard(context);
  if (!depth_guard.WithinLimit()) {
    ReportValidationError(context, VALIDATION_ERROR_MAX_RECURSION_DEPTH);
    return false;
  }
  return ValidatePointer(input, context) &&
         T::Validate(input.Get(), context, validate_params);
}

// The union's bytes are part of the enclosing object, so there is no pointer to check. The final
// true tells T::Validate that the union is inlined.
template <typename T>
bool ValidateInlinedUnion(const T& input, ValidationContext* context) {
  ValidationDepthGuard depth_guard(context);
  if (!depth_guard.WithinLimit()) {
    ReportValidationError(context, VALIDATION_ERROR_MAX_RECURSION_DEPTH);
    return false;
  }
  return T::Validate(&input, context, true);
}

// The union sits behind a pointer, so the offset is checked first and false is passed to mark it
// as not inlined. Null is accepted, as for structs.
template <typename T>
bool ValidateNonInlinedUnion(const Pointer<T>& input, ValidationContext* context) {
  ValidationDepthGuard depth_guard(context);
  if (!depth_guard.WithinLimit()) {
    ReportValidationError(context, VALIDATION_ERROR_MAX_RECURSION_DEPTH);
    return false;
  }
  if (!ValidatePointer(input, context))
    return false;
  return input.is_null() || T::Validate(input.Get(), context, false);
}

// Non-nullable fields.
template <typename T>
bool ValidatePointerNonNullable(const T& input,
                                const char* error_message,
                                ValidationContext* context) {
  if (!input.is_null())
    return true;
  ReportValidationError(context, VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, error_message);
  return false;
}

// An inlined union has its own notion of null, asked through is_null(), but shares the null
// pointer error code.
template <typename T>
bool ValidateInlinedUnionNonNullable(const T& input,
                                     const char* error_message,
                                     ValidationContext* context) {
  if (!input.is_null())
    return true;
  ReportValidationError(context, VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, error_message);
  return false;
}

// Handles, interfaces and associated interfaces.
bool IsHandleOrInterfaceValid(const AssociatedInterface_Data& input);
bool IsHandleOrInterfaceValid(const Interface_Data& input);
bool IsHandleOrInterfaceValid(const Handle_Data& input);

// Presence and claiming are separate steps: these overloads reject a missing handle and leave the
// context's claims alone, while ValidateHandleOrInterface claims without asking whether the field
// may be absent.
bool ValidateHandleOrInterfaceNonNullable(const AssociatedInterface_Data& input,
                                          const char* error_message,
                                          ValidationContext* context);
bool ValidateHandleOrInterfaceNonNullable(const Interface_Data& input,
                                          const char* error_message,
                                          ValidationContext* context);
bool ValidateHandleOrInterfaceNonNullable(const Handle_Data& input,
                                          const char* error_message,
                                          ValidationContext* context);

bool ValidateHandleOrInterface(const AssociatedInterface_Data& input,
                               ValidationContext* context);
bool ValidateHandleOrInterface(const Interface_Data& input, ValidationContext* context);
bool ValidateHandleOrInterface(const Handle_Data& input, ValidationContext* context);

// The version rule of a struct with |version_sizes| as (version, size)
// pairs in increasing version order.
struct StructVersionSize {
  uint32_t version;
  uint32_t num_bytes;
};

// Known versions need an exact size, newer ones a minimum. With the pairs (0, 16) and (2, 24),
// version 1 must have 16 bytes and version 2 must have 24, while version 3 may have 24 or more.
template <size_t N>
bool ValidateStructVersion(const StructHeader* header,
                           const StructVersionSize (&version_sizes)[N],
                           ValidationContext* context) {
  static_assert(N > 0, "a struct has at least one version");
  bool ok;
  if (header->version <= version_sizes[N - 1].version) {
    size_t i = N - 1;
    // Walks down to the newest listed version that is not above the header's. For version 1 in the
    // example, i goes from 1 to 0. Stopping at 0 keeps the unsigned index from wrapping, and a
    // version below the first pair is held to that pair's size.
    while (i > 0 && version_sizes[i].version > header->version)
      --i;
    ok = header->num_bytes == version_sizes[i].num_bytes;
  } else {
    // A newer sender may have appended fields unknown here, so extra bytes are accepted, but the
    // fields of the last known version must all fit.
    ok = header->num_bytes >= version_sizes[N - 1].num_bytes;
  }
  if (!ok)
    ReportValidationError(context, VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER);
  return ok;
}

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_UTIL_H_

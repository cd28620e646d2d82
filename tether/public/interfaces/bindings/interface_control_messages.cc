#include "tether/public/interfaces/bindings/interface_control_messages.h"

#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/bindings/lib/validation_util.h"

namespace tether {
namespace interface_control {
namespace internal {

namespace {

using tether::internal::ReportValidationError;
using tether::internal::StructVersionSize;

template <size_t N>
bool ValidateHeader(const void* data,
                    const StructVersionSize (&version_sizes)[N],
                    ValidationContext* context) {
  return tether::internal::ValidateStructHeaderAndClaimMemory(data, context) &&
         tether::internal::ValidateStructVersion(static_cast<const StructHeader*>(data),
                                                 version_sizes, context);
}

// An inlined union with one struct member per known tag.
template <typename Member>
bool ValidateUnion(const Union_Data& input,
                   uint32_t num_tags,
                   const char* const null_texts[],
                   const char* unknown_tag_text,
                   ValidationContext* context) {
  tether::internal::ValidationDepthGuard depth_guard(context);
  if (!depth_guard.WithinLimit()) {
    ReportValidationError(context, tether::internal::VALIDATION_ERROR_MAX_RECURSION_DEPTH);
    return false;
  }
  if (input.tag >= num_tags) {
    ReportValidationError(context, tether::internal::VALIDATION_ERROR_UNKNOWN_UNION_TAG,
                          unknown_tag_text);
    return false;
  }
  const auto& pointer = reinterpret_cast<const Pointer<Member>&>(input.data);
  return tether::internal::ValidatePointerNonNullable(pointer, null_texts[input.tag], context) &&
         tether::internal::ValidateStruct(pointer, context);
}

}  // namespace

bool Empty_Data::Validate(const void* data, ValidationContext* context) {
  static const StructVersionSize kVersionSizes[] = {{0, 8}};
  return ValidateHeader(data, kVersionSizes, context);
}

bool Version_Data::Validate(const void* data, ValidationContext* context) {
  static const StructVersionSize kVersionSizes[] = {{0, 16}};
  return ValidateHeader(data, kVersionSizes, context);
}

bool RunMessageParams_Data::Validate(const void* data, ValidationContext* context) {
  static const StructVersionSize kVersionSizes[] = {{0, 24}};
  if (!ValidateHeader(data, kVersionSizes, context))
    return false;
  const auto* object = static_cast<const RunMessageParams_Data*>(data);
  if (!tether::internal::ValidateInlinedUnionNonNullable(
          object->input, "null input field in RunMessageParams", context)) {
    return false;
  }
  static const char* const kNullTexts[] = {"null query_version field in RunInput",
                                           "null flush_for_testing field in RunInput"};
  return ValidateUnion<Empty_Data>(object->input, 2, kNullTexts, "unknown tag in RunInput",
                                   context);
}

bool RunOrClosePipeMessageParams_Data::Validate(const void* data, ValidationContext* context) {
  static const StructVersionSize kVersionSizes[] = {{0, 24}};
  if (!ValidateHeader(data, kVersionSizes, context))
    return false;
  const auto* object = static_cast<const RunOrClosePipeMessageParams_Data*>(data);
  if (!tether::internal::ValidateInlinedUnionNonNullable(
          object->input, "null input field in RunOrClosePipeMessageParams", context)) {
    return false;
  }
  static const char* const kNullTexts[] = {"null require_version field in RunOrClosePipeInput"};
  return ValidateUnion<Version_Data>(object->input, 1, kNullTexts,
                                     "unknown tag in RunOrClosePipeInput", context);
}

}  // namespace internal
}  // namespace interface_control
}  // namespace tether

/*
 * Checks, measures, writes and reads the control message payloads. To send, GetSerializedSize
 * tells how much room is needed, and Serialize fills it with a 24-byte params struct followed by
 * the member struct its union points to, if there is one. On receipt, Validate has to accept the
 * raw bytes before Deserialize, which follows the union's pointer without checking it again. The
 * templates in the unnamed namespaces hold the steps that the payloads share.
 */
#include "tether/public/interfaces/bindings/interface_control_messages.h"

#include <new>

#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/bindings/lib/validation_util.h"

namespace tether {
namespace interface_control {
namespace internal {

namespace {

using tether::internal::ReportValidationError;
using tether::internal::StructVersionSize;

// N is deduced from the table. The version check reads the header, so it runs only once the first
// check has accepted those bytes.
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
  // Lives until the function returns, so the member struct below is validated inside this nesting
  // level.
  tether::internal::ValidationDepthGuard depth_guard(context);
  if (!depth_guard.WithinLimit()) {
    ReportValidationError(context, tether::internal::VALIDATION_ERROR_MAX_RECURSION_DEPTH);
    return false;
  }
  // Must come before null_texts is indexed by the tag, and null_texts needs num_tags entries. With
  // num_tags 2, tags 0 and 1 pass and 2 is rejected.
  if (input.tag >= num_tags) {
    ReportValidationError(context, tether::internal::VALIDATION_ERROR_UNKNOWN_UNION_TAG,
                          unknown_tag_text);
    return false;
  }
  // The union stores an untyped pointer, and Member selects which Validate runs on its target. One
  // Member serves every tag, so this fits only unions whose members share a layout.
  const auto& pointer = reinterpret_cast<const Pointer<Member>&>(input.data);
  return tether::internal::ValidatePointerNonNullable(pointer, null_texts[input.tag], context) &&
         tether::internal::ValidateStruct(pointer, context);
}

}  // namespace

bool Empty_Data::Validate(const void* data, ValidationContext* context) {
  // Each entry is a version and its size in bytes: version 0 is the 8-byte header alone.
  static const StructVersionSize kVersionSizes[] = {{0, 8}};
  return ValidateHeader(data, kVersionSizes, context);
}

bool Version_Data::Validate(const void* data, ValidationContext* context) {
  // 8 bytes of header, 4 of version and 4 of padding.
  static const StructVersionSize kVersionSizes[] = {{0, 16}};
  return ValidateHeader(data, kVersionSizes, context);
}

bool RunMessageParams_Data::Validate(const void* data, ValidationContext* context) {
  // 8 bytes of header and the 16-byte inlined union.
  static const StructVersionSize kVersionSizes[] = {{0, 24}};
  if (!ValidateHeader(data, kVersionSizes, context))
    return false;
  const auto* object = static_cast<const RunMessageParams_Data*>(data);
  // A null union is refused here, although Serialize can write one and Deserialize reads one as a
  // null input.
  if (!tether::internal::ValidateInlinedUnionNonNullable(
          object->input, "null input field in RunMessageParams", context)) {
    return false;
  }
  // Indexed by tag, so the order must follow InputTag.
  static const char* const kNullTexts[] = {"null query_version field in RunInput",
                                           "null flush_for_testing field in RunInput"};
  // Both members are header-only structs, so Empty_Data stands for either tag.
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

namespace {

using tether::internal::Buffer;
using tether::internal::SerializationContext;

// Used for all three params structs, since each is a header and one Union_Data.
constexpr size_t kParamsSize = sizeof(RunMessageParams_Data);

template <typename Data>
Data* AllocateStruct(Buffer* buffer) {
  // The parentheses value-initialize the struct, so fields not set later are zero, padding
  // included. A union left alone therefore has size 0 and reads as null.
  Data* data = new (buffer->Allocate(sizeof(Data))) Data();
  // Size first, then version, the reverse of the kVersionSizes entries: a Version_Data writes {16,
  // 0} and matches {0, 16}.
  data->header = {sizeof(Data), 0};
  return data;
}

// The member struct the union points to, or null for a null union.
template <typename Member>
Member* SerializeUnion(uint32_t tag, bool has_member, Buffer* buffer, Union_Data* output) {
  // Leaves the output union zeroed, so a union whose member has no value looks the same on the
  // wire as a null union.
  if (!has_member)
    return nullptr;
  Member* member = AllocateStruct<Member>(buffer);
  output->size = sizeof(Union_Data);
  output->tag = tag;
  output->data.Set(member);
  return member;
}

template <typename Member>
const Member* UnionMember(const Union_Data& input) {
  // The cast is unchecked: callers compare the tag first, and they test the result for null.
  return static_cast<const Member*>(input.data.Get());
}

}  // namespace

size_t GetSerializedSize(const RunMessageParams& input) {
  // 24 bytes for a null input, 24 + 8 = 32 with a member.
  return kParamsSize + (input.input ? sizeof(Empty_Data) : 0);
}

size_t GetSerializedSize(const RunResponseMessageParams& input) {
  // 24 bytes without a result, as for a flush, and 24 + 16 = 40 with one.
  return kParamsSize + (input.output && input.output->get_query_version_result()
                            ? sizeof(QueryVersionResult_Data)
                            : 0);
}

size_t GetSerializedSize(const RunOrClosePipeMessageParams& input) {
  return kParamsSize +
         (input.input && input.input->get_require_version() ? sizeof(RequireVersion_Data) : 0);
}

void Serialize(const RunMessageParams& input,
               Buffer* buffer,
               RunMessageParams_Data** output,
               SerializationContext* /*context*/) {
  // Allocated before the member, so the params struct comes first in the payload.
  RunMessageParams_Data* params = AllocateStruct<RunMessageParams_Data>(buffer);
  const RunInput* run_input = input.input.get();
  if (run_input) {
    // Both members are empty structs: only the tag tells them apart.
    const bool has_member = run_input->is_query_version()
                                ? static_cast<bool>(run_input->get_query_version())
                                : static_cast<bool>(run_input->get_flush_for_testing());
    // The in-memory tag is written as it is, so the values of RunInput::Tag and InputTag must stay
    // equal.
    SerializeUnion<Empty_Data>(static_cast<uint32_t>(run_input->which()), has_member, buffer,
                               &params->input);
  }
  *output = params;
}

void Serialize(const RunResponseMessageParams& input,
               Buffer* buffer,
               RunResponseMessageParams_Data** output,
               SerializationContext* /*context*/) {
  RunResponseMessageParams_Data* params = AllocateStruct<RunResponseMessageParams_Data>(buffer);
  const RunOutput* run_output = input.output.get();
  if (run_output) {
    QueryVersionResult_Data* result = SerializeUnion<QueryVersionResult_Data>(
        RunResponseMessageParams_Data::QUERY_VERSION_RESULT,
        static_cast<bool>(run_output->get_query_version_result()), buffer, &params->output);
    // Null when the output has no result, in which case there is nowhere to put a version.
    if (result)
      result->version = run_output->get_query_version_result()->version;
  }
  *output = params;
}

void Serialize(const RunOrClosePipeMessageParams& input,
               Buffer* buffer,
               RunOrClosePipeMessageParams_Data** output,
               SerializationContext* /*context*/) {
  RunOrClosePipeMessageParams_Data* params =
      AllocateStruct<RunOrClosePipeMessageParams_Data>(buffer);
  const RunOrClosePipeInput* pipe_input = input.input.get();
  if (pipe_input) {
    RequireVersion_Data* require = SerializeUnion<RequireVersion_Data>(
        RunOrClosePipeMessageParams_Data::REQUIRE_VERSION,
        static_cast<bool>(pipe_input->get_require_version()), buffer, &params->input);
    // The version is copied only when SerializeUnion allocated a member for it.
    if (require)
      require->version = pipe_input->get_require_version()->version;
  }
  *output = params;
}

bool Deserialize(const RunMessageParams_Data* input,
                 RunMessageParams* output,
                 SerializationContext* /*context*/) {
  // Reset first, so a null union or an unknown tag leaves the caller with a null input and not an
  // earlier value.
  output->input.reset();
  if (input->input.is_null())
    return true;
  RunInputPtr run_input = RunInput::New();
  // The members have no fields, so the tag alone decides what to build and the data pointer is not
  // followed.
  switch (input->input.tag) {
    case RunMessageParams_Data::QUERY_VERSION:
      run_input->set_query_version(QueryVersion::New());
      break;
    case RunMessageParams_Data::FLUSH_FOR_TESTING:
      run_input->set_flush_for_testing(FlushForTesting::New());
      break;
    default:
      return false;
  }
  output->input = std::move(run_input);
  return true;
}

bool Deserialize(const RunResponseMessageParams_Data* input,
                 RunResponseMessageParams* output,
                 SerializationContext* /*context*/) {
  output->output.reset();
  if (input->output.is_null())
    return true;
  // Tested before the member is read, because the tag is what makes the cast to
  // QueryVersionResult_Data valid.
  if (input->output.tag != RunResponseMessageParams_Data::QUERY_VERSION_RESULT)
    return false;
  output->output = RunOutput::New();
  // A null member pointer still gives a non-null output, whose result is null.
  if (const auto* result = UnionMember<QueryVersionResult_Data>(input->output))
    output->output->set_query_version_result(QueryVersionResult::New(result->version));
  return true;
}

bool Deserialize(const RunOrClosePipeMessageParams_Data* input,
                 RunOrClosePipeMessageParams* output,
                 SerializationContext* /*context*/) {
  output->input.reset();
  if (input->input.is_null())
    return true;
  // An unknown tag returns false with the input already reset to null.
  if (input->input.tag != RunOrClosePipeMessageParams_Data::REQUIRE_VERSION)
    return false;
  output->input = RunOrClosePipeInput::New();
  // The version is copied into a new object, so the output does not point into the message bytes.
  if (const auto* require = UnionMember<RequireVersion_Data>(input->input))
    output->input->set_require_version(RequireVersion::New(require->version));
  return true;
}

}  // namespace internal
}  // namespace interface_control
}  // namespace tether

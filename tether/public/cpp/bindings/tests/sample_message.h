/*
 * Builds a sample request and checks one that was received. BuildSampleRequest writes the message
 * header, the params struct and then the objects it points to, SampleRequestSize computes the
 * space this takes, and ValidateSampleRequest walks the result. The four low bits of the variant
 * choose the optional parts and the union's tag, and variant % 13 sets the length of the byte
 * array. These functions and the layouts have to change together: a new object needs a place in
 * the builder matching its turn in Sample_Params_Data::Validate, and a share in the size.
 */
#ifndef TETHER_PUBLIC_CPP_BINDINGS_TESTS_SAMPLE_MESSAGE_H_
#define TETHER_PUBLIC_CPP_BINDINGS_TESTS_SAMPLE_MESSAGE_H_

// A hand-written request of one method, laid out and validated the way
// generated interface code does, so that validation of every kind of
// object (structs, arrays, unions, handles, pointers) can be exercised
// without a code generator. Header-only: the fuzzer uses it too.

#include <stdint.h>
#include <string.h>

#include <vector>

#include "tether/public/cpp/bindings/lib/array_internal.h"
#include "tether/public/cpp/bindings/lib/bindings_internal.h"
#include "tether/public/cpp/bindings/lib/buffer.h"
#include "tether/public/cpp/bindings/lib/message_internal.h"
#include "tether/public/cpp/bindings/lib/validation_context.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/bindings/lib/validation_util.h"

namespace tether {
namespace test {

using internal::Array_Data;
using internal::ContainerValidateParams;
using internal::Handle_Data;
using internal::Pointer;
using internal::StructHeader;
using internal::ValidationContext;

#pragma pack(push, 1)

struct Inner_Data {
  StructHeader header;
  int32_t value;
  uint32_t padding;

  static bool Validate(const void* data, ValidationContext* context) {
    if (!internal::ValidateStructHeaderAndClaimMemory(data, context))
      return false;
    static const internal::StructVersionSize kVersionSizes[] = {{0, 16}};
    return internal::ValidateStructVersion(static_cast<const StructHeader*>(data), kVersionSizes,
                                           context);
  }
};

// Tag 0: a number; tag 1: a pointer to Inner.
struct Choice_Data {
  // 16 for a union that is present and 0 for a null one, in which case the tag is not looked at.
  uint32_t size;
  uint32_t tag;
  union {
    int64_t number;
    Pointer<Inner_Data> inner;
  } data;

  bool is_null() const { return size == 0; }

  static bool Validate(const void* data, ValidationContext* context, bool inlined) {
    if (!data)
      return true;
    // An inlined union lies inside memory its parent struct has already claimed, so just a
    // non-inlined one claims its own.
    if (!inlined && !internal::ValidateNonInlinedUnionHeaderAndClaimMemory(data, context))
      return false;
    const Choice_Data* object = static_cast<const Choice_Data*>(data);
    // Null is valid at this level; a parent that requires the union checks for it first, as
    // Sample_Params_Data does with |choice|.
    if (inlined && object->is_null())
      return true;
    switch (object->tag) {
      case 0:
        return true;
      case 1:
        // The null test comes first because tag 1 promises an Inner, while ValidateStruct alone
        // lets a null pointer through, as the optional |inner| of Sample_Params_Data shows.
        return internal::ValidatePointerNonNullable(object->data.inner,
                                                    "null inner field in Choice", context) &&
               internal::ValidateStruct(object->data.inner, context);
      default:
        internal::ReportValidationError(context, internal::VALIDATION_ERROR_UNKNOWN_UNION_TAG,
                                        "unknown tag in Choice");
        return false;
    }
  }
};

struct Sample_Params_Data {
  StructHeader header;
  Pointer<Array_Data<uint8_t>> bytes;
  Pointer<Inner_Data> inner;
  Handle_Data handle;
  uint32_t padding;
  Choice_Data choice;
  Pointer<Array_Data<Handle_Data>> handles;
  Pointer<Array_Data<Pointer<Inner_Data>>> inners;

  static bool Validate(const void* data, ValidationContext* context) {
    if (!data)
      return true;
    if (!internal::ValidateStructHeaderAndClaimMemory(data, context))
      return false;
    static const internal::StructVersionSize kVersionSizes[] = {{0, 64}};
    if (!internal::ValidateStructVersion(static_cast<const StructHeader*>(data), kVersionSizes,
                                         context)) {
      return false;
    }
    const Sample_Params_Data* object = static_cast<const Sample_Params_Data*>(data);

    // Fields are visited in the order they are declared. |bytes|, |handle| and |choice| are
    // required and get an extra non-null check; |inner|, |handles| and |inners| may be absent.
    if (!internal::ValidatePointerNonNullable(object->bytes,
                                              "null bytes field in Sample_Params", context)) {
      return false;
    }
    // The 0 sets no fixed length: the builder makes arrays of 0 to 12 bytes for this field.
    const ContainerValidateParams bytes_params(0, false, nullptr);
    if (!internal::ValidateContainer(object->bytes, context, &bytes_params))
      return false;
    if (!internal::ValidateStruct(object->inner, context))
      return false;
    if (!internal::ValidateHandleOrInterfaceNonNullable(
            object->handle, "invalid handle field in Sample_Params", context)) {
      return false;
    }
    if (!internal::ValidateHandleOrInterface(object->handle, context))
      return false;
    if (!internal::ValidateInlinedUnionNonNullable(object->choice,
                                                   "null choice field in Sample_Params", context)) {
      return false;
    }
    if (!internal::ValidateInlinedUnion(object->choice, context))
      return false;
    const ContainerValidateParams handles_params(0, false, nullptr);
    if (!internal::ValidateContainer(object->handles, context, &handles_params))
      return false;
    // The true allows null elements, which the builder makes use of by leaving element 0 of
    // |inners| unset.
    const ContainerValidateParams inners_params(0, true, nullptr);
    return internal::ValidateContainer(object->inners, context, &inners_params);
  }
};

#pragma pack(pop)

static_assert(sizeof(Inner_Data) == 16, "Inner is 16 bytes");
static_assert(sizeof(Choice_Data) == 16, "a union is 16 bytes");
// 8 for the header, 8 + 8 for two pointers, 4 + 4 for handle and padding, 16 for the union and 8 +
// 8 for the last pointers make 64, the size Validate expects for version 0.
static_assert(sizeof(Sample_Params_Data) == 64, "Sample_Params is 64 bytes");

// Number of handles and associated interfaces a sample message comes with.
constexpr uint32_t kSampleNumHandles = 4;

// Writes a valid sample request into |buffer|, objects in the order the
// validator visits them. |variant| picks which optional parts are present.
inline void BuildSampleRequest(uint32_t variant, internal::Buffer* buffer) {
  auto* header = static_cast<internal::MessageHeaderV1*>(
      buffer->Allocate(sizeof(internal::MessageHeaderV1)));
  // Counts the header alone, not the whole message; ValidateSampleRequest adds it to the start to
  // find the payload.
  header->num_bytes = sizeof(internal::MessageHeaderV1);
  header->version = 1;
  header->name = 7;
  header->flags = 1;  // expects a response
  // One above the variant, so variant 0 has id 1 rather than 0.
  header->request_id = variant + 1;

  auto* params =
      static_cast<Sample_Params_Data*>(buffer->Allocate(sizeof(Sample_Params_Data)));
  params->header = {sizeof(Sample_Params_Data), 0};

  const uint32_t num_bytes = variant % 13;
  auto* bytes = Array_Data<uint8_t>::New(num_bytes, buffer);
  // Variant 5 gives the five bytes 5, 36, 67, 98 and 129; sums above 255 wrap in the cast.
  for (uint32_t i = 0; i < num_bytes; ++i)
    bytes->storage()[i] = static_cast<uint8_t>(i * 31 + variant);
  params->bytes.Set(bytes);

  if (variant & 1) {
    auto* inner = static_cast<Inner_Data*>(buffer->Allocate(sizeof(Inner_Data)));
    inner->header = {sizeof(Inner_Data), 0};
    inner->value = -static_cast<int32_t>(variant);
    params->inner.Set(inner);
  }

  params->handle = Handle_Data(0);
  params->choice.size = 16;
  if (variant & 2) {
    params->choice.tag = 1;
    // A separate object from the one |params->inner| points to; variant 3 has both.
    auto* inner = static_cast<Inner_Data*>(buffer->Allocate(sizeof(Inner_Data)));
    inner->header = {sizeof(Inner_Data), 0};
    params->choice.data.inner.Set(inner);
  } else {
    params->choice.tag = 0;
    params->choice.data.number = 0x1122334455667788ll;
  }

  if (variant & 4) {
    auto* handles = Array_Data<Handle_Data>::New(2, buffer);
    // Handle indices rise in visiting order: 0 in |params->handle|, then 1 and 3. The last is the
    // highest that kSampleNumHandles, 4, allows, and index 2 is skipped, so a valid message may
    // leave a handle unused.
    handles->storage()[0] = Handle_Data(1);
    handles->storage()[1] = Handle_Data(3);
    params->handles.Set(handles);
  }

  if (variant & 8) {
    auto* inners = Array_Data<Pointer<Inner_Data>>::New(2, buffer);
    // The array is allocated before the Inner its element points to, since the validator reaches
    // the container first.
    params->inners.Set(inners);
    auto* inner = static_cast<Inner_Data*>(buffer->Allocate(sizeof(Inner_Data)));
    inner->header = {sizeof(Inner_Data), 0};
    inners->storage()[1].Set(inner);
  }
}

// Size of the sample request of |variant|, rounded to 8.
inline size_t SampleRequestSize(uint32_t variant) {
  // Variant 15 needs, beyond the message header, 64 for the params, Align(8 + 2) = 16 for two
  // bytes, 16 for each of two Inners, 16 for two handles and 8 + 16 + 16 = 40 for |inners|: 168
  // bytes.
  size_t size = sizeof(internal::MessageHeaderV1) + sizeof(Sample_Params_Data) +
                internal::Align(8 + variant % 13);
  if (variant & 1)
    size += sizeof(Inner_Data);
  if (variant & 2)
    size += sizeof(Inner_Data);
  if (variant & 4)
    size += internal::Align(8 + 2 * sizeof(Handle_Data));
  if (variant & 8)
    size += 8 + 2 * 8 + sizeof(Inner_Data);
  return size;
}

// The payload check of a received sample request, after the header check.
inline bool ValidateSampleRequest(const void* data,
                                  uint32_t num_bytes,
                                  uint32_t num_handles,
                                  Message* message) {
  const auto* header = static_cast<const internal::MessageHeader*>(data);
  ValidationContext context(data, num_bytes, num_handles, 0, message, "Sample RequestValidator");
  // The context spans the whole message, so the header is claimed ahead of the payload's objects.
  if (!context.ClaimMemory(data, header->num_bytes))
    return false;
  // Of the two low flag bits the first must be set and the second clear: 1 passes, while 0, 2 and
  // 3 are refused.
  if ((header->flags & 3) != 1) {
    internal::ReportValidationError(&context,
                                    internal::VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS);
    return false;
  }
  const uint8_t* payload = static_cast<const uint8_t*>(data) + header->num_bytes;
  // A message that ends with its header has no params; without this test Validate would be handed
  // a pointer to the end of the data.
  if (payload == static_cast<const uint8_t*>(data) + num_bytes) {
    internal::ReportValidationError(&context, internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
                                    "null params in Sample request");
    return false;
  }
  return Sample_Params_Data::Validate(payload, &context);
}

}  // namespace test
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_TESTS_SAMPLE_MESSAGE_H_

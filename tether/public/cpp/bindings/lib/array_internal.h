/*
 * Lays out arrays inside a message and checks the ones that arrive. A writer calls
 * Array_Data::New, which reserves header and elements in a Buffer, and then fills storage(). On
 * the reading side Array_Data::Validate checks alignment, range, count and size, claims the
 * memory, and only then passes the elements to the ArrayElementValidator chosen by their type.
 * ContainerValidateParams carries the expectations for both steps and nests for containers within
 * containers.
 */
#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_ARRAY_INTERNAL_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_ARRAY_INTERNAL_H_

#include <stddef.h>
#include <stdint.h>

#include <limits>
#include <memory>
#include <new>
#include <type_traits>

#include "base/logging.h"
#include "tether/public/cpp/bindings/lib/bindings_internal.h"
#include "tether/public/cpp/bindings/lib/buffer.h"
#include "tether/public/cpp/bindings/lib/validation_context.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/bindings/lib/validation_util.h"

namespace tether {
namespace internal {

// How the elements of a container are checked.
class ContainerValidateParams {
 public:
  using ValidateEnumFunc = bool (*)(int32_t, ValidationContext*);

  ContainerValidateParams() = default;
  // Takes ownership of the raw pointer through a unique_ptr, so pass a heap object that nobody
  // else deletes, or null.
  ContainerValidateParams(uint32_t in_expected_num_elements,
                          bool in_element_is_nullable,
                          ContainerValidateParams* in_element_validate_params)
      : expected_num_elements(in_expected_num_elements),
        element_is_nullable(in_element_is_nullable),
        element_validate_params(in_element_validate_params) {}
  // For enum elements: they stay non-nullable and without nested params, as the scalar validator's
  // DCHECKs require.
  ContainerValidateParams(uint32_t in_expected_num_elements, ValidateEnumFunc in_validate_enum)
      : expected_num_elements(in_expected_num_elements), validate_enum_func(in_validate_enum) {}
  ContainerValidateParams(const ContainerValidateParams&) = delete;
  ContainerValidateParams& operator=(const ContainerValidateParams&) = delete;
  ~ContainerValidateParams() {
    element_validate_params.reset();
    key_validate_params.reset();
  }

  // 0 accepts any count.
  uint32_t expected_num_elements = 0;
  // When false, a null pointer or an invalid handle among the elements fails validation.
  bool element_is_nullable = false;
  // Maps only.
  std::unique_ptr<ContainerValidateParams> key_validate_params;
  // Arrays of arrays or maps.
  std::unique_ptr<ContainerValidateParams> element_validate_params;
  // Null makes the scalar validator accept every value.
  ValidateEnumFunc validate_enum_func = nullptr;
};

// Element checks by kind.
template <typename T, typename Enable = void>
struct ArrayElementValidator {
  // Plain scalars.
  static bool Validate(const ArrayHeader* header,
                       const T* elements,
                       ValidationContext* context,
                       const ContainerValidateParams* validate_params) {
    // A scalar has no null form and nothing nested to descend into, so params asking for either
    // are a mistake in the calling code, not bad input.
    DCHECK(!validate_params->element_is_nullable) << "Primitive type should be non-nullable";
    DCHECK(!validate_params->element_validate_params)
        << "Primitive type should not have array validate params";
    // Without an enum check any bit pattern passes, so the elements are not visited.
    if (!validate_params->validate_enum_func)
      return true;
    for (uint32_t i = 0; i < header->num_elements; ++i) {
      if (!validate_params->validate_enum_func(static_cast<int32_t>(elements[i]), context))
        return false;
    }
    return true;
  }
};

// The enable_if yields void for just these three types, which matches the primary template's
// default Enable argument and so selects this specialization.
template <typename T>
struct ArrayElementValidator<
    T,
    typename std::enable_if<std::is_same<T, Handle_Data>::value ||
                            std::is_same<T, Interface_Data>::value ||
                            std::is_same<T, AssociatedInterface_Data>::value>::type> {
  static bool Validate(const ArrayHeader* header,
                       const T* elements,
                       ValidationContext* context,
                       const ContainerValidateParams* validate_params) {
    DCHECK(!validate_params->element_validate_params)
        << "Handle or interface type should not have array validate params";
    for (uint32_t i = 0; i < header->num_elements; ++i) {
      // Nullability only lifts this test: an invalid element of a nullable array still goes
      // through ValidateHandleOrInterface below.
      if (!validate_params->element_is_nullable && !IsHandleOrInterfaceValid(elements[i])) {
        ReportValidationError(
            context, VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE,
            MakeMessageWithArrayIndex("invalid handle or interface ID in array expecting valid "
                                      "handles or interface IDs",
                                      header->num_elements, i)
                .c_str());
        return false;
      }
      if (!ValidateHandleOrInterface(elements[i], context))
        return false;
    }
    return true;
  }
};

// The elements are encoded offsets, so after the null test each one is passed to ValidateStruct,
// and the first failure ends the loop.
template <typename S>
struct ArrayElementValidator<Pointer<S>, void> {
  static bool Validate(const ArrayHeader* header,
                       const Pointer<S>* elements,
                       ValidationContext* context,
                       const ContainerValidateParams* validate_params) {
    DCHECK(!validate_params->element_validate_params)
        << "Struct type should not have array validate params";
    for (uint32_t i = 0; i < header->num_elements; ++i) {
      if (!validate_params->element_is_nullable && elements[i].is_null()) {
        ReportValidationError(context, VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
                              MakeMessageWithArrayIndex("null in array expecting valid pointers",
                                                        header->num_elements, i)
                                  .c_str());
        return false;
      }
      if (!ValidateStruct(elements[i], context))
        return false;
    }
    return true;
  }
};

// An array in a message: an 8-byte header, then the packed elements.
template <typename T>
class Array_Data {
 public:
  using Element = T;

  // The largest count whose total size still fits the 32-bit num_bytes. For 8-byte elements it is
  // (4294967295 - 8) / 8 = 536870910, giving 8 + 536870910 * 8 = 4294967288 bytes; one more
  // element would make 2^32 and wrap to 0.
  static constexpr uint32_t kMaxNumElements =
      (std::numeric_limits<uint32_t>::max() - sizeof(ArrayHeader)) / sizeof(T);

  // The exact size without padding: three uint8_t elements give 8 + 3 = 11, while Buffer::Allocate
  // advances by 16 for them. The count must already be within kMaxNumElements, or the cast would
  // drop high bits.
  static uint32_t GetStorageSize(uint32_t num_elements) {
    DCHECK(num_elements <= kMaxNumElements);
    return static_cast<uint32_t>(sizeof(ArrayHeader) + sizeof(T) * num_elements);
  }

  // Null when |num_elements| is too large.
  static Array_Data* New(size_t num_elements, Buffer* buf) {
    // The comparison is made on the full size_t, before the casts below could cut a huge count
    // down to a small one.
    if (num_elements > kMaxNumElements)
      return nullptr;
    const uint32_t num_bytes = GetStorageSize(static_cast<uint32_t>(num_elements));
    // The constructor fills in the header only; writing the elements is left to the caller.
    return new (buf->Allocate(num_bytes))
        Array_Data(num_bytes, static_cast<uint32_t>(num_elements));
  }

  static bool Validate(const void* data,
                       ValidationContext* context,
                       const ContainerValidateParams* validate_params) {
    // Null passes here, so a caller whose field is not nullable has to reject it itself.
    if (!data)
      return true;
    if (!IsAligned(data)) {
      ReportValidationError(context, VALIDATION_ERROR_MISALIGNED_OBJECT);
      return false;
    }
    // Only the header's 8 bytes are tested at this point, because num_bytes cannot be read until
    // they are known to lie in range.
    if (!context->IsValidRange(data, sizeof(ArrayHeader))) {
      ReportValidationError(context, VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE);
      return false;
    }
    const ArrayHeader* header = static_cast<const ArrayHeader*>(data);
    // The count is tested first, since GetStorageSize requires it to be in bounds. num_bytes may
    // be larger than needed but not smaller: three uint32_t elements need 8 + 12 = 20 bytes, so 19
    // is refused and 24 passes.
    if (header->num_elements > kMaxNumElements ||
        header->num_bytes < GetStorageSize(header->num_elements)) {
      ReportValidationError(context, VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER);
      return false;
    }
    if (validate_params->expected_num_elements != 0 &&
        header->num_elements != validate_params->expected_num_elements) {
      ReportValidationError(
          context, VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER,
          MakeMessageWithExpectedArraySize("fixed-size array has wrong number of elements",
                                           header->num_elements,
                                           validate_params->expected_num_elements)
              .c_str());
      return false;
    }
    // Claims the size stated in the header, which the test above has shown to cover all the
    // elements, before any element is read.
    if (!context->ClaimMemory(data, header->num_bytes)) {
      ReportValidationError(context, VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE);
      return false;
    }

    const Array_Data* object = static_cast<const Array_Data*>(data);
    return ArrayElementValidator<T>::Validate(header, object->storage(), context,
                                              validate_params);
  }

  size_t size() const { return header_.num_elements; }

  // The elements follow directly after this object. header_ is the only member, so sizeof(*this)
  // is 8.
  T* storage() { return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + sizeof(*this)); }
  const T* storage() const {
    return reinterpret_cast<const T*>(reinterpret_cast<const char*>(this) + sizeof(*this));
  }

  // The bound is tested only in builds with DCHECKs on; callers must keep offset below size()
  // themselves.
  T& at(size_t offset) {
    DCHECK(offset < static_cast<size_t>(header_.num_elements));
    return storage()[offset];
  }

 private:
  Array_Data(uint32_t num_bytes, uint32_t num_elements) {
    header_.num_bytes = num_bytes;
    header_.num_elements = num_elements;
  }
  // Instances are placed in memory that a Buffer hands out or a message holds, so they are never
  // destroyed one by one.
  ~Array_Data() = delete;

  ArrayHeader header_;
};

// storage() begins at sizeof(*this), so a further member would push the elements away from where
// the format puts them.
static_assert(sizeof(Array_Data<char>) == sizeof(ArrayHeader), "an array adds only its header");

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_ARRAY_INTERNAL_H_

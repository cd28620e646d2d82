/*
 * Lets a native struct be checked as the byte array it is laid out as, by passing the raw data
 * straight to the array validator.
 */
#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_NATIVE_STRUCT_DATA_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_NATIVE_STRUCT_DATA_H_

#include <stdint.h>

#include "tether/public/cpp/bindings/lib/array_internal.h"
#include "tether/public/cpp/bindings/lib/validation_context.h"

namespace tether {
namespace internal {

// A legacy pickle carried as an array of bytes.
struct NativeStruct_Data {
  static bool Validate(const void* data, ValidationContext* validation_context) {
    const ContainerValidateParams validate_params(0, false, nullptr);
    return Array_Data<uint8_t>::Validate(data, validation_context, &validate_params);
  }

  // With both deleted, the type serves only as a view over bytes that already exist.
  NativeStruct_Data() = delete;
  ~NativeStruct_Data() = delete;

  ArrayHeader header;
};

// An extra field here would break the layout match that Validate relies on.
static_assert(sizeof(NativeStruct_Data) == sizeof(ArrayHeader), "a native struct is an array");

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_NATIVE_STRUCT_DATA_H_

#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_MESSAGE_INTERNAL_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_MESSAGE_INTERNAL_H_

#include <stdint.h>

#include "tether/public/cpp/bindings/lib/bindings_internal.h"

namespace tether {
namespace internal {

template <typename T>
class Array_Data;

#pragma pack(push, 1)

// Version 0: 24 bytes.
struct MessageHeader : internal::StructHeader {
  uint32_t interface_id;
  uint32_t name;
  uint32_t flags;
  uint32_t padding;
};
static_assert(sizeof(MessageHeader) == 24, "a version 0 header is 24 bytes");

// Version 1: adds the request id.
struct MessageHeaderV1 : MessageHeader {
  uint64_t request_id;
};
static_assert(sizeof(MessageHeaderV1) == 32, "a version 1 header is 32 bytes");

// Version 2: the payload and the associated interface ids are found through
// pointers.
struct MessageHeaderV2 : MessageHeaderV1 {
  Pointer<void> payload;
  Pointer<Array_Data<uint32_t>> payload_interface_ids;
};
static_assert(sizeof(MessageHeaderV2) == 48, "a version 2 header is 48 bytes");

#pragma pack(pop)

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_MESSAGE_INTERNAL_H_

#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_BINDINGS_INTERNAL_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_BINDINGS_INTERNAL_H_

#include <stddef.h>
#include <stdint.h>

#include "base/logging.h"

namespace tether {
namespace internal {

// Every object in a message starts on this boundary and is padded to it.
constexpr size_t kAlignment = 8;

inline size_t Align(size_t size) {
  return (size + (kAlignment - 1)) & ~(kAlignment - 1);
}

inline bool IsAligned(const void* ptr) {
  return !(reinterpret_cast<uintptr_t>(ptr) % kAlignment);
}

#pragma pack(push, 1)

struct StructHeader {
  uint32_t num_bytes;
  uint32_t version;
};
static_assert(sizeof(StructHeader) == 8, "a struct header is 8 bytes");

struct ArrayHeader {
  uint32_t num_bytes;
  uint32_t num_elements;
};
static_assert(sizeof(ArrayHeader) == 8, "an array header is 8 bytes");

// An offset from the field's own address to its target; 0 is null.
template <typename T>
struct Pointer {
  using BaseType = T;

  void Set(T* ptr) {
    if (!ptr) {
      offset = 0;
      return;
    }
    const char* p_obj = reinterpret_cast<const char*>(ptr);
    const char* p_slot = reinterpret_cast<const char*>(&offset);
    CHECK(p_obj > p_slot);
    offset = static_cast<uint64_t>(p_obj - p_slot);
  }

  const T* Get() const {
    if (!offset)
      return nullptr;
    return reinterpret_cast<const T*>(reinterpret_cast<const char*>(&offset) + offset);
  }
  T* Get() {
    if (!offset)
      return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(&offset) + offset);
  }

  bool is_null() const { return offset == 0; }

  uint64_t offset = 0;
};
static_assert(sizeof(Pointer<char>) == 8, "an encoded pointer is 8 bytes");

// An index into the message's handles; kInvalidHandleIndex is no handle.
struct Handle_Data {
  Handle_Data() = default;
  explicit Handle_Data(uint32_t index) : value(index) {}

  bool is_valid() const { return value != 0xFFFFFFFFu; }

  uint32_t value = 0xFFFFFFFFu;
};
static_assert(sizeof(Handle_Data) == 4, "a serialized handle is 4 bytes");

// A message pipe and the interface version behind it.
struct Interface_Data {
  Handle_Data handle;
  uint32_t version;
};
static_assert(sizeof(Interface_Data) == 8, "a serialized interface is 8 bytes");

// An index into the message's associated endpoint handles.
struct AssociatedInterface_Data {
  uint32_t handle;
  uint32_t version;
};
static_assert(sizeof(AssociatedInterface_Data) == 8,
              "a serialized associated interface is 8 bytes");

#pragma pack(pop)

constexpr uint32_t kInvalidHandleIndex = 0xFFFFFFFFu;

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_BINDINGS_INTERNAL_H_

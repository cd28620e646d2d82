/*
 * Keeps ownership of a shared buffer and of its mappings apart: one scoped type closes the handle,
 * another unmaps a single address. Code creates a buffer, may clone the handle, and reaches the
 * memory through Map, whose result must live as long as the pointer taken from it is used.
 */
#ifndef TETHER_PUBLIC_CPP_SYSTEM_BUFFER_H_
#define TETHER_PUBLIC_CPP_SYSTEM_BUFFER_H_

#include <stdint.h>

#include <memory>

#include "tether/public/c/system/functions.h"
#include "tether/public/cpp/system/handle.h"

namespace tether {

// Owns one mapping from TetherMapBuffer and unmaps it.
class ScopedSharedBufferMapping {
 public:
  ScopedSharedBufferMapping() = default;
  explicit ScopedSharedBufferMapping(void* address) : address_(address) {}
  ScopedSharedBufferMapping(ScopedSharedBufferMapping&& other) : address_(other.address_) {
    // Without this both objects would unmap the same address.
    other.address_ = nullptr;
  }
  ScopedSharedBufferMapping& operator=(ScopedSharedBufferMapping&& other) {
    // On self-assignment the steps below would unmap the address and then lose it.
    if (this != &other) {
      reset(other.address_);
      other.address_ = nullptr;
    }
    return *this;
  }
  ScopedSharedBufferMapping(const ScopedSharedBufferMapping&) = delete;
  ScopedSharedBufferMapping& operator=(const ScopedSharedBufferMapping&) = delete;
  ~ScopedSharedBufferMapping() { reset(); }

  void* get() const { return address_; }
  explicit operator bool() const { return address_ != nullptr; }

  // Unmaps the old address before storing the new one, so the address already held must not be
  // passed in. A failed unmap stops the process.
  void reset(void* address = nullptr) {
    if (address_) {
      TetherResult result = TetherUnmapBuffer(address_);
      CHECK(TETHER_RESULT_OK == result);
    }
    address_ = address;
  }

 private:
  void* address_ = nullptr;
};

// Declared early so that the class can name its own scoped type in its return values.
class SharedBufferHandle;
using ScopedSharedBufferHandle = ScopedHandleBase<SharedBufferHandle>;

class SharedBufferHandle : public Handle {
 public:
  enum class AccessMode {
    READ_WRITE = 0,
    READ_ONLY = 1,
  };

  SharedBufferHandle() = default;
  explicit SharedBufferHandle(TetherHandle value) : Handle(value) {}

  // Invalid on failure.
  static ScopedSharedBufferHandle Create(uint64_t num_bytes);

  // Invalid for an invalid handle or on failure.
  ScopedSharedBufferHandle Clone(AccessMode access_mode = AccessMode::READ_WRITE) const;

  // Maps |size| bytes from the start; holds no address on failure.
  ScopedSharedBufferMapping Map(uint64_t size) const;
};

static_assert(sizeof(SharedBufferHandle) == sizeof(Handle), "typed handles add no state");

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_SYSTEM_BUFFER_H_

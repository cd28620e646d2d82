/*
 * Wraps core messages, which are released by TetherFreeMessage rather than TetherClose.
 * MessageHandle therefore doesn't derive from Handle but offers the same is_valid() and Close(),
 * which is all ScopedHandleBase needs to own it.
 */
#ifndef TETHER_PUBLIC_CPP_SYSTEM_MESSAGE_H_
#define TETHER_PUBLIC_CPP_SYSTEM_MESSAGE_H_

#include <limits>

#include "base/logging.h"
#include "tether/public/c/system/functions.h"
#include "tether/public/cpp/system/handle.h"

namespace tether {

// An allocated core message, owned until it is written or freed.
class MessageHandle {
 public:
  MessageHandle() = default;
  explicit MessageHandle(TetherMessageHandle value) : value_(value) {}

  bool is_valid() const { return value_ != 0; }
  TetherMessageHandle value() const { return value_; }
  TetherMessageHandle* mutable_value() { return &value_; }

  void Close() {
    CHECK(is_valid());
    TetherResult result = TetherFreeMessage(value_);
    CHECK(TETHER_RESULT_OK == result);
  }

 private:
  TetherMessageHandle value_ = 0;
};

using ScopedMessageHandle = ScopedHandleBase<MessageHandle>;

inline TetherResult AllocMessage(size_t num_bytes,
                                 const TetherHandle* handles,
                                 size_t num_handles,
                                 TetherAllocMessageFlags flags,
                                 ScopedMessageHandle* handle) {
  // The core takes 32-bit counts. Without these checks the casts below would cut a size of 2^32 +
  // 8 down to 8.
  CHECK(num_bytes <= std::numeric_limits<uint32_t>::max());
  CHECK(num_handles <= std::numeric_limits<uint32_t>::max());
  TetherMessageHandle raw_handle = 0;
  TetherResult result = TetherAllocMessage(static_cast<uint32_t>(num_bytes), handles,
                                           static_cast<uint32_t>(num_handles), flags, &raw_handle);
  // On failure the caller's owner is left alone and keeps any message it had, unlike the pipe
  // creation functions, which reset theirs in either case.
  if (result != TETHER_RESULT_OK)
    return result;
  // Frees a message the owner held before.
  handle->reset(MessageHandle(raw_handle));
  return TETHER_RESULT_OK;
}

inline TetherResult GetMessageBuffer(MessageHandle message, void** buffer) {
  return TetherGetMessageBuffer(message.value(), buffer);
}

inline TetherResult NotifyBadMessage(MessageHandle message, const char* error, size_t length) {
  return TetherNotifyBadMessage(message.value(), error, length);
}

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_SYSTEM_MESSAGE_H_

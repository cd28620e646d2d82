/*
 * Backs a Buffer with the memory of a core message, either newly allocated or received. The
 * payload address belongs to the message in message_, so it is good only while that message lives.
 * A failed core call ends the process through CHECK.
 */
#include "tether/public/cpp/bindings/lib/message_buffer.h"

#include <string.h>

#include <limits>
#include <string>
#include <utility>

#include "base/logging.h"

namespace tether {
namespace internal {

MessageBuffer::MessageBuffer(size_t capacity, bool zero_initialized) {
  // Message lengths are 32 bits wide, as num_bytes is below, while size_t can be wider.
  CHECK(capacity <= std::numeric_limits<uint32_t>::max());
  TetherResult result = AllocMessage(capacity, nullptr, 0, TETHER_ALLOC_MESSAGE_FLAG_NONE,
                                     &message_);
  CHECK_EQ(result, TETHER_RESULT_OK);
  void* buffer = nullptr;
  // An empty message has no payload to fetch, so the buffer stays null with a size of 0.
  if (capacity != 0) {
    result = GetMessageBuffer(message_.get(), &buffer);
    CHECK_EQ(result, TETHER_RESULT_OK);
    CHECK(message_.is_valid());
    if (zero_initialized)
      memset(buffer, 0, capacity);
  }
  Initialize(buffer, capacity);
}

MessageBuffer::MessageBuffer(ScopedMessageHandle message, uint32_t num_bytes) {
  message_ = std::move(message);
  void* buffer = nullptr;
  if (num_bytes != 0) {
    TetherResult rv = GetMessageBuffer(message_.get(), &buffer);
    CHECK(rv == TETHER_RESULT_OK);
  }
  Initialize(buffer, num_bytes);
}

MessageBuffer::~MessageBuffer() = default;

// Has to come before TakeMessage, which moves message_ out and would make this CHECK fail.
void MessageBuffer::NotifyBadMessage(const std::string& error) {
  CHECK(message_.is_valid());
  TetherResult result = tether::NotifyBadMessage(message_.get(), error.data(), error.size());
  CHECK(result == TETHER_RESULT_OK);
}

}  // namespace internal
}  // namespace tether

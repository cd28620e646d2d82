#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_MESSAGE_BUFFER_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_MESSAGE_BUFFER_H_

#include <stddef.h>

#include "tether/public/cpp/bindings/lib/buffer.h"
#include "tether/public/cpp/system/message.h"

namespace tether {
namespace internal {

// A Buffer over the payload memory of a core message, so that serializing
// writes straight into what will be sent.
class MessageBuffer : public Buffer {
 public:
  // A new core message of |capacity| bytes.
  MessageBuffer(size_t capacity, bool zero_initialized);
  // Wraps a received core message of |num_bytes| bytes.
  MessageBuffer(ScopedMessageHandle message, uint32_t num_bytes);
  MessageBuffer(const MessageBuffer&) = delete;
  MessageBuffer& operator=(const MessageBuffer&) = delete;
  ~MessageBuffer();

  ScopedMessageHandle TakeMessage() { return std::move(message_); }

  void NotifyBadMessage(const std::string& error);

 private:
  ScopedMessageHandle message_;
};

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_MESSAGE_BUFFER_H_

#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_MESSAGE_BUILDER_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_MESSAGE_BUILDER_H_

#include <stddef.h>
#include <stdint.h>

#include "tether/public/cpp/bindings/message.h"

namespace tether {
namespace internal {

class Buffer;

// Writes the header of a new message sized for |payload_size| bytes and
// |payload_interface_id_count| associated interface ids; the serializer
// then allocates the parameters from buffer().
class MessageBuilder {
 public:
  MessageBuilder(uint32_t name,
                 uint32_t flags,
                 size_t payload_size,
                 size_t payload_interface_id_count);
  MessageBuilder(const MessageBuilder&) = delete;
  MessageBuilder& operator=(const MessageBuilder&) = delete;
  ~MessageBuilder();

  Buffer* buffer() { return message_.buffer(); }
  Message* message() { return &message_; }

 private:
  void InitializeMessage(size_t size);

  Message message_;
};

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_MESSAGE_BUILDER_H_

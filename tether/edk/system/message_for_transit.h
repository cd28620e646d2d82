#ifndef TETHER_EDK_SYSTEM_MESSAGE_FOR_TRANSIT_H_
#define TETHER_EDK_SYSTEM_MESSAGE_FOR_TRANSIT_H_

#include <stdint.h>

#include <memory>
#include <utility>

#include "base/logging.h"
#include "tether/edk/system/dispatcher.h"
#include "tether/edk/system/ports_message.h"
#include "tether/public/c/system/types.h"

namespace tether {
namespace edk {

// A user message on its way through a pipe. Its ports payload starts with a
// header that says how many handles it carries and where the user's bytes
// begin; each handle has a header, its serialised state, its ports and its
// platform handles.
class MessageForTransit {
 public:
#pragma pack(push, 1)
  struct MessageHeader {
    uint32_t num_dispatchers;
    // From the start of the payload to the user's bytes.
    uint32_t header_size;
  };

  struct DispatcherHeader {
    int32_t type;
    uint32_t num_bytes;
    uint32_t num_ports;
    uint32_t num_platform_handles;
  };
#pragma pack(pop)
  static_assert(sizeof(MessageHeader) == 8, "MessageHeader is 8 bytes");
  static_assert(sizeof(DispatcherHeader) == 16, "DispatcherHeader is 16 bytes");

  // A message of |num_bytes| user bytes carrying |dispatchers|, which have
  // begun their transit.
  static TetherResult Create(std::unique_ptr<MessageForTransit>* message,
                             uint32_t num_bytes,
                             const Dispatcher::DispatcherInTransit* dispatchers,
                             uint32_t num_dispatchers);

  // The ports message of a message of |num_bytes| user bytes and no
  // handles, for a MessageForTransit made around it; null when there is no
  // room for it.
  static std::unique_ptr<PortsMessage> NewPortsMessageWithoutHandles(uint32_t num_bytes);

  // Records on a user message that arrived from another node what its
  // header says, as read: its reader checks the values, not this.
  static void RecordPayloadSummary(PortsMessage* message);

  explicit MessageForTransit(std::unique_ptr<PortsMessage> message);
  MessageForTransit(const MessageForTransit&) = delete;
  MessageForTransit& operator=(const MessageForTransit&) = delete;
  ~MessageForTransit();

  // Made and freed for every message written or read.
  static void* operator new(size_t size);
  static void operator delete(void* memory);

  // Each a fatal error once the message was taken.
  const void* bytes() const {
    CHECK(message_);
    return static_cast<const char*>(message_->payload_bytes()) + header_size_;
  }
  void* mutable_bytes() {
    CHECK(message_);
    return static_cast<char*>(message_->mutable_payload_bytes()) + header_size_;
  }
  uint32_t num_bytes() const {
    CHECK(message_);
    return static_cast<uint32_t>(message_->num_payload_bytes() - header_size_);
  }

  const PortsMessage& ports_message() const {
    DCHECK(message_);
    return *message_;
  }
  std::unique_ptr<PortsMessage> TakePortsMessage() { return std::move(message_); }

 private:
  std::unique_ptr<PortsMessage> message_;
  // Read once from the message's header: every access to the bytes needs it.
  uint32_t header_size_;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_MESSAGE_FOR_TRANSIT_H_

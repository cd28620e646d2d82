/*
 * Places an event's header, ports and payload inside a node-channel message, so the sections live
 * in storage that channel_message_ holds. NewUserMessage sizes and allocates one block for both
 * objects, then builds them in it through the private constructor; a received message or an
 * internal event goes through the public one. Setting or taking the handles first drops
 * descriptor_charge_, whose count num_handles() would otherwise go on reporting.
 */
#include "tether/edk/system/ports_message.h"

#include <new>

#include "base/logging.h"
#include "tether/edk/system/message_block.h"
#include "tether/edk/system/node_channel.h"

namespace tether {
namespace edk {

// static
std::unique_ptr<PortsMessage> PortsMessage::NewUserMessage(size_t num_payload_bytes,
                                                           size_t num_ports,
                                                           size_t num_handles) {
  const size_t channel_size = NodeChannel::PortsMessageSizeInBlock(
      ports::Message::UserMessageSize(num_payload_bytes, num_ports), num_handles);
  void* channel_memory;
  void* memory = message_block::AllocatePair(sizeof(PortsMessage), channel_size, &channel_memory);
  // The leading :: is needed: the class declares its own operator new, which hides the placement
  // form. Deleting the result still goes through PortsMessage::operator delete.
  return std::unique_ptr<PortsMessage>(::new (memory) PortsMessage(
      UserMessage(), num_payload_bytes, num_ports, num_handles, channel_memory));
}

PortsMessage::PortsMessage(UserMessage,
                           size_t num_payload_bytes,
                           size_t num_ports,
                           size_t num_handles,
                           void* channel_memory)
    : ports::Message(num_payload_bytes, num_ports) {
  // Has to fit the room NewUserMessage reserved from the same counts: 5 payload bytes and one port
  // give 136 + 16 + 5 = 157.
  size_t size = num_header_bytes_ + num_ports_bytes_ + num_payload_bytes_;
  void* ptr;
  channel_message_ = NodeChannel::CreatePortsMessageIn(channel_memory, size, &ptr, num_handles);
  InitializeUserMessageHeader(ptr);
}

PortsMessage::PortsMessage(size_t num_header_bytes,
                           size_t num_payload_bytes,
                           size_t num_ports_bytes,
                           Channel::MessagePtr channel_message)
    : ports::Message(num_header_bytes, num_payload_bytes, num_ports_bytes) {
  if (channel_message) {
    channel_message_ = std::move(channel_message);
    void* data;
    size_t num_data_bytes;
    NodeChannel::GetPortsMessageData(channel_message_.get(), &data, &num_data_bytes);
    start_ = static_cast<char*>(data);
  } else {
    // An internal event: only the header section.
    DCHECK_EQ(num_payload_bytes, 0u);
    DCHECK_EQ(num_ports_bytes, 0u);
    void* ptr;
    channel_message_ = NodeChannel::CreatePortsMessage(num_header_bytes, &ptr, 0);
    start_ = static_cast<char*>(ptr);
  }
}

PortsMessage::~PortsMessage() {}

void* PortsMessage::operator new(size_t size) {
  return message_block::Allocate(size);
}

void PortsMessage::operator delete(void* memory) {
  message_block::Free(memory);
}

void PortsMessage::SetHandles(ScopedPlatformHandleVectorPtr handles) {
  descriptor_charge_.reset();
  channel_message_->SetHandles(std::move(handles));
}

ScopedPlatformHandleVectorPtr PortsMessage::TakeHandles() {
  descriptor_charge_.reset();
  // The channel message is null once TakeChannelMessage has moved it out.
  if (!channel_message_ || !channel_message_->has_handles())
    return nullptr;
  return channel_message_->TakeHandles();
}

}  // namespace edk
}  // namespace tether

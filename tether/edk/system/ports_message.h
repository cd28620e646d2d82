#ifndef TETHER_EDK_SYSTEM_PORTSMESSAGE_H_
#define TETHER_EDK_SYSTEM_PORTSMESSAGE_H_

#include <stddef.h>

#include <memory>
#include <utility>

#include "tether/edk/embedder/scoped_platform_handle.h"
#include "tether/edk/system/channel.h"
#include "tether/edk/system/descriptor_budget.h"
#include "tether/edk/system/ports/message.h"
#include "tether/edk/system/ports/name.h"

namespace tether {
namespace edk {

// A ports message whose storage is a node-channel PortsMessage, so that it
// can be written to a channel without another copy. Its platform handles
// are the channel message's.
class PortsMessage : public ports::Message {
 public:
  // A user message with room for the sections and |num_handles| handles.
  static std::unique_ptr<PortsMessage> NewUserMessage(size_t num_payload_bytes,
                                                      size_t num_ports,
                                                      size_t num_handles);

  // Over a received |channel_message|, or, without one, a fresh internal
  // event of |num_header_bytes|.
  PortsMessage(size_t num_header_bytes,
               size_t num_payload_bytes,
               size_t num_ports_bytes,
               Channel::MessagePtr channel_message);
  ~PortsMessage() override;

  // Mostly freed by another thread than the one that made it. A user
  // message shares its block with its channel message.
  static void* operator new(size_t size);
  static void operator delete(void* memory);

  size_t num_handles() const override {
    // While charged, another thread's eviction may take the descriptors out
    // of the channel message; the count charged stays as it was.
    if (descriptor_charge_)
      return descriptor_charge_->count();
    return channel_message_ ? channel_message_->num_handles() : 0;
  }
  bool has_handles() const { return num_handles() > 0; }

  void SetHandles(ScopedPlatformHandleVectorPtr handles);
  // Null when the message carries none.
  ScopedPlatformHandleVectorPtr TakeHandles();

  // Counts the message's descriptors against the node that sent them until
  // they leave it: taken, sent on, or closed with it.
  void set_descriptor_charge(std::unique_ptr<DescriptorCharge> charge) {
    descriptor_charge_ = std::move(charge);
  }

  Channel::MessagePtr TakeChannelMessage() {
    descriptor_charge_.reset();
    return std::move(channel_message_);
  }
  Channel::Message* channel_message() const { return channel_message_.get(); }

 private:
  struct UserMessage {};
  // A user message whose channel message is made in |channel_memory|.
  PortsMessage(UserMessage,
               size_t num_payload_bytes,
               size_t num_ports,
               size_t num_handles,
               void* channel_memory);

  Channel::MessagePtr channel_message_;
  std::unique_ptr<DescriptorCharge> descriptor_charge_;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_PORTSMESSAGE_H_

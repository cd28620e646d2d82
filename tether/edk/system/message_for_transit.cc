/*
 * Lays out the payload of a user message: a fixed header, one header per dispatcher, the
 * dispatchers' serialised states, then the user's bytes. Create first asks the dispatchers for
 * their sizes, allocates one ports message to fit, and then has them write into it; without
 * dispatchers it goes through NewPortsMessageWithoutHandles instead. Neither path writes the
 * user's bytes, which are reached through mutable_bytes() at the offset the constructor reads back
 * from the header.
 */
#include "tether/edk/system/message_for_transit.h"

#include <string.h>

#include <limits>
#include <vector>

#include "base/memory/thread_block_cache.h"
#include "tether/edk/embedder/platform_handle.h"

namespace tether {
namespace edk {

namespace {

// Callers copy the header out with memcpy instead of reading fields through this pointer. The
// payload has to hold a whole header before they do.
const MessageForTransit::MessageHeader* HeaderOf(const PortsMessage& message) {
  return static_cast<const MessageForTransit::MessageHeader*>(message.payload_bytes());
}

// A payload too large for a summary is left for the reader to read.
void SetPayloadSummary(PortsMessage* message, size_t header_size, uint32_t num_dispatchers) {
  const size_t num_payload_bytes = message->num_payload_bytes();
  if (num_payload_bytes > std::numeric_limits<uint32_t>::max())
    return;
  // No cast loses anything: the payload size was just bounded, and the header size is either
  // checked by Create or read from a 32-bit field.
  message->set_payload_summary({static_cast<uint32_t>(num_payload_bytes),
                                static_cast<uint32_t>(header_size), num_dispatchers});
}

}  // namespace

// static
std::unique_ptr<PortsMessage> MessageForTransit::NewPortsMessageWithoutHandles(uint32_t num_bytes) {
  // Nearly every message: no handles to gather or lay out.
  std::unique_ptr<PortsMessage> ports_message =
      PortsMessage::NewUserMessage(sizeof(MessageHeader) + num_bytes, 0, 0);
  if (!ports_message)
    return nullptr;
  // The header size covers this header alone. For 10 user bytes the payload is 18 bytes and the
  // summary is {18, 8, 0}.
  const MessageHeader header = {0, static_cast<uint32_t>(sizeof(MessageHeader))};
  memcpy(ports_message->mutable_payload_bytes(), &header, sizeof(header));
  SetPayloadSummary(ports_message.get(), sizeof(MessageHeader), 0);
  return ports_message;
}

// static
TetherResult MessageForTransit::Create(std::unique_ptr<MessageForTransit>* message,
                                       uint32_t num_bytes,
                                       const Dispatcher::DispatcherInTransit* dispatchers,
                                       uint32_t num_dispatchers) {
  if (num_dispatchers == 0) {
    std::unique_ptr<PortsMessage> ports_message = NewPortsMessageWithoutHandles(num_bytes);
    if (!ports_message)
      return TETHER_RESULT_RESOURCE_EXHAUSTED;
    message->reset(new MessageForTransit(std::move(ports_message)));
    return TETHER_RESULT_OK;
  }

  // The handles' states are laid out after their headers, then the bytes.
  size_t header_size = sizeof(MessageHeader) + sizeof(DispatcherHeader) * num_dispatchers;
  size_t num_ports = 0;
  size_t num_handles = 0;
  std::vector<DispatcherHeader> headers(num_dispatchers);
  // Sizing pass, needed before the message can be allocated. Two dispatchers with 12 and 4 state
  // bytes give a header size of 8 + 2 * 16 + 12 + 4 = 56: their states start at offsets 40 and 52,
  // and the user's bytes at 56.
  for (size_t i = 0; i < num_dispatchers; ++i) {
    Dispatcher* d = dispatchers[i].dispatcher.get();
    uint32_t state_bytes = 0, ports = 0, handles = 0;
    d->StartSerialize(&state_bytes, &ports, &handles);
    headers[i].type = static_cast<int32_t>(d->GetType());
    headers[i].num_bytes = state_bytes;
    headers[i].num_ports = ports;
    headers[i].num_platform_handles = handles;
    header_size += state_bytes;
    num_ports += ports;
    num_handles += handles;
  }
  // The header stores this in 32 bits, and a truncated value would misplace the start of the
  // user's bytes.
  CHECK_LE(header_size, std::numeric_limits<uint32_t>::max());

  std::unique_ptr<PortsMessage> ports_message =
      PortsMessage::NewUserMessage(header_size + num_bytes, num_ports, num_handles);
  if (!ports_message)
    return TETHER_RESULT_RESOURCE_EXHAUSTED;

  char* payload = static_cast<char*>(ports_message->mutable_payload_bytes());
  MessageHeader header = {num_dispatchers, static_cast<uint32_t>(header_size)};
  memcpy(payload, &header, sizeof(header));
  SetPayloadSummary(ports_message.get(), header_size, num_dispatchers);

  if (num_dispatchers > 0) {
    ScopedPlatformHandleVectorPtr handles(new PlatformHandleVector(num_handles));
    char* dispatcher_headers = payload + sizeof(MessageHeader);
    char* state = dispatcher_headers + sizeof(DispatcherHeader) * num_dispatchers;
    // The state pointer and both indexes advance by the amounts StartSerialize announced, so a
    // dispatcher that wrote more than it announced would run into the next one's share.
    size_t port_index = 0;
    size_t handle_index = 0;
    bool ok = true;
    for (size_t i = 0; i < num_dispatchers; ++i) {
      memcpy(dispatcher_headers + i * sizeof(DispatcherHeader), &headers[i],
             sizeof(DispatcherHeader));
      if (!dispatchers[i].dispatcher->EndSerialize(
              state, ports_message->mutable_ports() + port_index,
              handles->data() + handle_index)) {
        ok = false;
        break;
      }
      state += headers[i].num_bytes;
      port_index += headers[i].num_ports;
      handle_index += headers[i].num_platform_handles;
    }
    if (!ok) {
      // The dispatchers still own their handles: forget them unclosed.
      for (PlatformHandle& handle : *handles)
        handle = PlatformHandle();
      // The half-written ports message is freed on return, and |*message| is left as it was.
      return TETHER_RESULT_INVALID_ARGUMENT;
    }
    // Attached only after every dispatcher has succeeded; from here the message owns the platform
    // handles.
    if (num_handles > 0)
      ports_message->SetHandles(std::move(handles));
  }

  message->reset(new MessageForTransit(std::move(ports_message)));
  return TETHER_RESULT_OK;
}

// static
void MessageForTransit::RecordPayloadSummary(PortsMessage* message) {
  MessageHeader header = {0, 0};
  // Too short for a header: a header size of 0 has it refused.
  if (message->num_payload_bytes() >= sizeof(header))
    memcpy(&header, HeaderOf(*message), sizeof(header));
  SetPayloadSummary(message, header.header_size, header.num_dispatchers);
}

MessageForTransit::MessageForTransit(std::unique_ptr<PortsMessage> message)
    : message_(std::move(message)) {
  CHECK(message_);
  MessageHeader header;
  memcpy(&header, HeaderOf(*message_), sizeof(header));
  // num_bytes() subtracts the header size from the payload size, so a larger header would wrap
  // round to a huge count. Equal sizes are valid and mean no user bytes.
  CHECK_GE(message_->num_payload_bytes(), header.header_size);
  header_size_ = header.header_size;
}

MessageForTransit::~MessageForTransit() {}

// Pairs with operator delete below: memory from the block cache has to go back to it, not to the
// global heap.
void* MessageForTransit::operator new(size_t size) {
  return base::AllocateCachedBlock(size);
}

void MessageForTransit::operator delete(void* memory) {
  base::FreeCachedBlock(memory);
}

}  // namespace edk
}  // namespace tether

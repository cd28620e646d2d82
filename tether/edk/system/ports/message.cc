/*
 * Builds the three-section layout of a ports message and checks that layout when it comes in as
 * raw bytes. A locally made user message is sized by its constructor, and a later
 * InitializeUserMessageHeader call attaches storage and fills in the header. Parse goes the other
 * way: it judges the size and names of an event before it reports any section size, and leaves its
 * outputs unwritten when it returns false. Both directions count one descriptor in the header
 * section and one name in the ports section for each carried port, so a layout change has to be
 * made to both.
 */
#include "tether/edk/system/ports/message.h"

#include <stddef.h>
#include <string.h>

#include <utility>

#include "base/logging.h"
#include "tether/edk/system/ports/event.h"

namespace tether {
namespace edk {
namespace ports {

namespace {

// Parse applies this limit before it multiplies the port count by the element sizes, which keeps
// the sums small even where size_t has 32 bits.
constexpr size_t kMaxPortsPerMessage = 0xFFFF;

// What the receiver will trust of a transferred port: real names and
// sequence numbers that a sender could have reached.
bool IsValidDescriptor(const char* bytes) {
  // The flag is checked as a byte before anything reads it as a bool.
  if (static_cast<uint8_t>(bytes[offsetof(PortDescriptor, peer_closed)]) > 1)
    return false;
  // Copied out because the descriptor may be unaligned within the received bytes.
  PortDescriptor descriptor;
  memcpy(&descriptor, bytes, sizeof(descriptor));
  return descriptor.peer_node_name != kInvalidNodeName &&
         descriptor.peer_port_name != kInvalidPortName &&
         descriptor.referring_node_name != kInvalidNodeName &&
         descriptor.referring_port_name != kInvalidPortName &&
         descriptor.next_sequence_num_to_send >= kInitialSequenceNum &&
         descriptor.next_sequence_num_to_receive >= kInitialSequenceNum;
}

// Gives the exact size of an event whose header section is fixed. A user event yields 0, as its
// size depends on its port count; Parse handles that type separately and doesn't ask for it here.
size_t HeaderSizeOf(EventType type) {
  switch (type) {
    case EventType::kPortAccepted:
      return sizeof(EventHeader);
    case EventType::kObserveProxy:
      return sizeof(EventHeader) + sizeof(ObserveProxyEventData);
    case EventType::kObserveProxyAck:
    case EventType::kLostProxyAck:
      return sizeof(EventHeader) + sizeof(ObserveProxyAckEventData);
    case EventType::kObserveClosure:
      return sizeof(EventHeader) + sizeof(ObserveClosureEventData);
    case EventType::kMergePort:
      return sizeof(EventHeader) + sizeof(MergePortEventData);
    case EventType::kUser:
      break;
  }
  return 0;
}

// Descriptors belong to the header section, names do not: with 2 ports this counts 2 descriptors,
// and UserMessageSize adds the 2 names and the payload.
size_t UserHeaderSize(size_t num_ports) {
  return sizeof(EventHeader) + sizeof(UserEventData) + num_ports * sizeof(PortDescriptor);
}

}  // namespace

PortDescriptor::PortDescriptor()
    : next_sequence_num_to_send(0),
      next_sequence_num_to_receive(0),
      last_sequence_num_to_receive(0),
      peer_closed(false),
      flags(0) {
  // Descriptors travel as raw bytes, so the padding needs a defined value too.
  memset(padding, 0, sizeof(padding));
}

Message::Message(size_t num_payload_bytes, size_t num_ports)
    : Message(UserHeaderSize(num_ports), num_payload_bytes, num_ports * sizeof(PortName)) {
  // Set in the body because a delegating constructor can't initialize members itself. The other
  // constructor leaves this field 0, while num_ports() works from the byte count for both.
  num_ports_ = num_ports;
}

// static
size_t Message::UserMessageSize(size_t num_payload_bytes, size_t num_ports) {
  return UserHeaderSize(num_ports) + num_ports * sizeof(PortName) + num_payload_bytes;
}

// Records sizes only. start_ stays null, so the section accessors are of no use until storage has
// been attached.
Message::Message(size_t num_header_bytes, size_t num_payload_bytes, size_t num_ports_bytes)
    : num_header_bytes_(num_header_bytes),
      num_ports_bytes_(num_ports_bytes),
      num_payload_bytes_(num_payload_bytes) {}

Message::~Message() {}

void Message::set_backlog_share(std::unique_ptr<BacklogShare> share) {
  backlog_share_ = std::move(share);
}

void Message::ReleaseBacklogShare() {
  backlog_share_.reset();
}

// The storage must hold at least num_header_bytes_. Clearing comes first, since it covers the
// descriptors and the two fields set afterwards. The sequence number is left at 0, which Parse
// rejects, so the message must be numbered before it goes to another node. Port names and payload
// are not written.
void Message::InitializeUserMessageHeader(void* start) {
  start_ = static_cast<char*>(start);
  memset(start_, 0, num_header_bytes_);
  GetMutableEventHeader(this)->type = EventType::kUser;
  GetMutableEventData<UserEventData>(this)->num_ports = static_cast<uint32_t>(num_ports_);
}

// static
bool Message::Parse(const void* bytes,
                    size_t num_bytes,
                    size_t* num_header_bytes,
                    size_t* num_payload_bytes,
                    size_t* num_ports_bytes) {
  if (num_bytes < sizeof(EventHeader))
    return false;
  // The bytes may sit anywhere: copy what is examined.
  const char* data = static_cast<const char*>(bytes);
  EventHeader header;
  memcpy(&header, data, sizeof(header));
  // Relies on kLostProxyAck being the highest event type; a type added after it would be refused
  // here.
  if (static_cast<uint32_t>(header.type) > static_cast<uint32_t>(EventType::kLostProxyAck))
    return false;

  if (header.type != EventType::kUser) {
    // Internal events must match their size exactly, with nothing trailing. Two types have a
    // second accepted length: the short observe-proxy form and the flagged observe-closure form.
    if (num_bytes != HeaderSizeOf(header.type) &&
        !(header.type == EventType::kObserveProxy &&
          num_bytes == sizeof(EventHeader) + kShortObserveProxyEventDataSize) &&
        !(header.type == EventType::kObserveClosure &&
          num_bytes == sizeof(EventHeader) + sizeof(FlaggedObserveClosureEventData))) {
      return false;
    }
    switch (header.type) {
      case EventType::kObserveProxy: {
        ObserveProxyEventData event;
        // Copies only the part that both accepted lengths contain; copying the whole struct would
        // read past the end of a short event.
        memcpy(static_cast<void*>(&event), data + sizeof(EventHeader),
               kShortObserveProxyEventDataSize);
        // The broadcast form names no port but still names the proxy.
        if (event.proxy_node_name == kInvalidNodeName ||
            event.proxy_port_name == kInvalidPortName) {
          return false;
        }
        if (header.port_name != kInvalidPortName &&
            (event.proxy_to_node_name == kInvalidNodeName ||
             event.proxy_to_port_name == kInvalidPortName)) {
          return false;
        }
        break;
      }
      case EventType::kMergePort: {
        // The descriptor is passed on as bytes, so that its flag is checked before it is held in a
        // bool.
        const char* event = data + sizeof(EventHeader);
        PortName new_port_name;
        memcpy(&new_port_name, event + offsetof(MergePortEventData, new_port_name),
               sizeof(new_port_name));
        if (header.port_name == kInvalidPortName || new_port_name == kInvalidPortName ||
            !IsValidDescriptor(event + offsetof(MergePortEventData, new_port_descriptor))) {
          return false;
        }
        break;
      }
      default:
        if (header.port_name == kInvalidPortName)
          return false;
        break;
    }
    *num_header_bytes = num_bytes;
    *num_payload_bytes = 0;
    *num_ports_bytes = 0;
    return true;
  }

  if (num_bytes < sizeof(EventHeader) + sizeof(UserEventData))
    return false;
  if (header.port_name == kInvalidPortName)
    return false;
  UserEventData event;
  memcpy(&event, data + sizeof(EventHeader), sizeof(event));
  // Zero marks a user event that was never numbered.
  if (event.sequence_num == 0)
    return false;
  if (event.num_ports > kMaxPortsPerMessage)
    return false;
  size_t header_size =
      sizeof(EventHeader) + sizeof(UserEventData) + event.num_ports * sizeof(PortDescriptor);
  size_t ports_size = event.num_ports * sizeof(PortName);
  // Ensures that the payload size computed below can't wrap. When both sides are equal the payload
  // is simply empty.
  if (header_size + ports_size > num_bytes)
    return false;

  const char* descriptors = data + sizeof(EventHeader) + sizeof(UserEventData);
  const char* names = data + header_size;
  // Descriptor i and name i describe the same port, and one bad pair rejects the whole message.
  for (size_t i = 0; i < event.num_ports; ++i) {
    PortName name;
    memcpy(&name, names + i * sizeof(PortName), sizeof(name));
    if (!IsValidDescriptor(descriptors + i * sizeof(PortDescriptor)) || name == kInvalidPortName)
      return false;
  }

  *num_header_bytes = header_size;
  *num_ports_bytes = ports_size;
  *num_payload_bytes = num_bytes - header_size - ports_size;
  return true;
}

}  // namespace ports
}  // namespace edk
}  // namespace tether

#ifndef TETHER_EDK_SYSTEM_PORTS_EVENT_H_
#define TETHER_EDK_SYSTEM_PORTS_EVENT_H_

#include <stdint.h>

#include "tether/edk/system/ports/message.h"
#include "tether/edk/system/ports/name.h"

namespace tether {
namespace edk {
namespace ports {

// The ports event wire format. Integers in host order; padding is written
// as zero and ignored on receipt.

enum class EventType : uint32_t {
  kUser = 0,
  kPortAccepted = 1,
  kObserveProxy = 2,
  kObserveProxyAck = 3,
  kObserveClosure = 4,
  kMergePort = 5,
  // The answer to an ObserveProxy that a lost proxy's new self sent in its
  // place: the last number the peer sent through the lost proxy.
  kLostProxyAck = 6,
};

struct EventHeader {
  EventType type;
  uint32_t padding;
  // kInvalidPortName only in the broadcast form of ObserveProxy.
  PortName port_name;
};

struct UserEventData {
  uint64_t sequence_num;
  uint32_t num_ports;
  uint32_t padding;
};

struct ObserveProxyEventData {
  NodeName proxy_node_name;
  PortName proxy_port_name;
  NodeName proxy_to_node_name;
  PortName proxy_to_port_name;
  // The number of the first message the port the proxy forwards to sends
  // straight to the port that re-points at it, or 0 when the proxy cannot
  // tell (it was made by a merge). The short form, without it, means 0.
  uint64_t proxy_to_first_sequence_num;
  uint32_t flags;
  // How many ports have passed the event on; the short form, without it,
  // counts from 0.
  uint32_t hops;
};

// The form without the first sequence number and flags, still accepted.
constexpr size_t kShortObserveProxyEventDataSize = 64;
// Sent by the proxy's new self once the proxy's node is lost, for the
// event the proxy can no longer send.
constexpr uint32_t kObserveProxyFlagProxyLost = 1;
// Sent again by a proxy whose first one may have been lost with a node.
constexpr uint32_t kObserveProxyFlagRetry = 2;
// With kObserveProxyFlagProxyLost: passed on by a receiving port that was
// not re-pointed past the proxy, so that the other end answers for its
// earlier selves.
constexpr uint32_t kObserveProxyFlagPassedAnEnd = 4;
// Sent by a proxy, once removed, to the port it forwarded to: it has
// passed on all it will, ahead of this event.
constexpr uint32_t kObserveProxyFlagForwardedAll = 8;
// With kObserveProxyFlagProxyLost: the new self has moved on, so the event
// reaches that self's own end first, before it passes an end.
constexpr uint32_t kObserveProxyFlagFromMovedSelf = 16;
// Sent to a proxy by a node that passed its event on to a node since
// lost: proxy_to names that node, which its answer may have gone with, and
// the proxy itself as the port.
constexpr uint32_t kObserveProxyFlagAnswerLostAt = 32;
// Sent to the port a port was re-pointed at, named as proxy_to, by that
// port, named as the proxy: a node that does not hold it answers so
// (kObserveProxyFlagNotHeld), one that does drops it.
constexpr uint32_t kObserveProxyFlagAskHeld = 512;
// That answer, to the port that asked, naming as the proxy the port its
// node does not hold.
constexpr uint32_t kObserveProxyFlagNotHeld = 1024;
// On a dead proxy's announcement, as the broker relays it to a node that
// reads the flags: another node than the proxy's broadcast it.
constexpr uint32_t kObserveProxyFlagAnnouncedInStead = 2048;
// A flagged event passed on this often has gone round its cycle and found
// nobody pointing at the proxy.
constexpr uint32_t kMaxFlaggedObserveProxyHops = 32;
// The way a plain event has come, marked as it is passed on, so that it
// stops where no honest one goes (loss.h, PlainEventGoesOn). Passed on by
// the new self it names, moved on since, toward that self's later selves:
constexpr uint32_t kObserveProxyFlagToLaterSelf = 64;
// by one end of the pipe, from the proxy's side to the other:
constexpr uint32_t kObserveProxyFlagPassedOneEnd = 128;
// by the other end too, back toward the proxy's side.
constexpr uint32_t kObserveProxyFlagPassedBothEnds = 256;
// An event with no flag but these is a plain one.
constexpr uint32_t kObserveProxyWayFlags =
    kObserveProxyFlagToLaterSelf | kObserveProxyFlagPassedOneEnd | kObserveProxyFlagPassedBothEnds;

// A LostProxyAck for a proxy a port left: the pipe's far end is gone, so
// that nothing the port would still take is on its way to the proxy.
constexpr uint64_t kLostProxyAckPeerGone = UINT64_MAX - 1;

// A LostProxyAck answering a retry that found gone the port its proxy
// forwards to: nothing more comes, and the proxy need not wait for its
// answer.
constexpr uint64_t kLostProxyAckRetryPeerGone = UINT64_MAX - 2;

// A LostProxyAck answering a retry that stopped in front of a live peer of
// the basic forms: nothing more comes.
constexpr uint64_t kLostProxyAckRetryStoppedAtBasicPeer = UINT64_MAX - 3;

struct ObserveProxyAckEventData {
  uint64_t last_sequence_num;
};

struct ObserveClosureEventData {
  uint64_t last_sequence_num;
};

// The form with flags, sent only to peers marked as reading it.
struct FlaggedObserveClosureEventData {
  uint64_t last_sequence_num;
  uint32_t flags;
  uint32_t padding;
};
// Made by a proxy a loss ended the pipe at, not by the other end: whoever
// sends to the proxies on its way may still point at them.
constexpr uint32_t kObserveClosureFlagMadeByLoss = 1;

struct PortDescriptor {
  PortDescriptor();

  NodeName peer_node_name;
  PortName peer_port_name;
  NodeName referring_node_name;
  PortName referring_port_name;
  uint64_t next_sequence_num_to_send;
  uint64_t next_sequence_num_to_receive;
  uint64_t last_sequence_num_to_receive;
  bool peer_closed;
  // Written only toward a node that reads more (kPortDescriptorFlag*).
  uint8_t flags;
  char padding[6];
};
// Its pipe ended with a loss, not a closing: the node it goes to sends it
// on to a node of the basic forms ended after what it read.
constexpr uint8_t kPortDescriptorFlagEndedByLoss = 1;

struct MergePortEventData {
  PortName new_port_name;
  PortDescriptor new_port_descriptor;
};

static_assert(sizeof(EventHeader) == 24, "EventHeader is 24 bytes");
static_assert(sizeof(UserEventData) == 16, "UserEventData is 16 bytes");
static_assert(sizeof(ObserveProxyEventData) == 80, "ObserveProxyEventData is 80 bytes");
static_assert(sizeof(FlaggedObserveClosureEventData) == 16,
              "FlaggedObserveClosureEventData is 16 bytes");
static_assert(sizeof(PortDescriptor) == 96, "PortDescriptor is 96 bytes");
static_assert(sizeof(MergePortEventData) == 112, "MergePortEventData is 112 bytes");

constexpr uint64_t kInitialSequenceNum = 1;
constexpr uint64_t kInvalidSequenceNum = UINT64_MAX;

// The event's bytes are read and written in place in the message storage.
inline EventHeader* GetMutableEventHeader(Message* message) {
  return static_cast<EventHeader*>(message->mutable_header_bytes());
}
inline const EventHeader* GetEventHeader(const Message& message) {
  return static_cast<const EventHeader*>(message.header_bytes());
}

template <typename EventData>
inline EventData* GetMutableEventData(Message* message) {
  return reinterpret_cast<EventData*>(static_cast<char*>(message->mutable_header_bytes()) +
                                      sizeof(EventHeader));
}
template <typename EventData>
inline const EventData* GetEventData(const Message& message) {
  return reinterpret_cast<const EventData*>(static_cast<const char*>(message.header_bytes()) +
                                            sizeof(EventHeader));
}

inline const PortDescriptor* GetPortDescriptors(const UserEventData* event) {
  return reinterpret_cast<const PortDescriptor*>(reinterpret_cast<const char*>(event + 1));
}
inline PortDescriptor* GetMutablePortDescriptors(UserEventData* event) {
  return reinterpret_cast<PortDescriptor*>(reinterpret_cast<char*>(event + 1));
}

}  // namespace ports
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_PORTS_EVENT_H_

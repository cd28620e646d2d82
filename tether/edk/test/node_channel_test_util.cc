/*
 * Builds channel messages that carry a ports event. The payload is an event header followed
 * directly by the event data; the ObserveProxy builder fills in its data struct and leaves the
 * framing to PortsEventMessage.
 */
#include "tether/edk/test/node_channel_test_util.h"

#include <string.h>

namespace tether {
namespace edk {
namespace test {

Channel::MessagePtr PortsEventMessage(ports::EventType type,
                                      const ports::PortName& port,
                                      const void* data,
                                      size_t num_bytes) {
  void* payload;
  Channel::MessagePtr message =
      NodeChannel::CreatePortsMessage(sizeof(ports::EventHeader) + num_bytes, &payload, 0);
  // Zeroed first, so that header fields not set here go out as 0 instead of stack contents.
  ports::EventHeader header = {};
  header.type = type;
  header.port_name = port;
  memcpy(payload, &header, sizeof(header));
  // Lets |data| be null for an event without data: memcpy must not be given a null pointer, even
  // for 0 bytes.
  if (num_bytes)
    memcpy(static_cast<char*>(payload) + sizeof(header), data, num_bytes);
  return message;
}

Channel::MessagePtr ObserveProxyMessage(const ports::PortName& port,
                                        const ports::NodeName& proxy_node,
                                        const ports::PortName& proxy,
                                        const ports::NodeName& to_node,
                                        const ports::PortName& to,
                                        uint32_t flags) {
  ports::ObserveProxyEventData event = {};
  event.proxy_node_name = proxy_node;
  event.proxy_port_name = proxy;
  event.proxy_to_node_name = to_node;
  event.proxy_to_port_name = to;
  event.flags = flags;
  return PortsEventMessage(ports::EventType::kObserveProxy, port, &event, sizeof(event));
}

}  // namespace test
}  // namespace edk
}  // namespace tether

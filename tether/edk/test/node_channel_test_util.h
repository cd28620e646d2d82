/*
 * Gives tests the pieces to act as a raw peer on a NodeChannel: a delegate to receive with and
 * builders for the messages to send. A test derives from the delegate, overrides the callbacks it
 * cares about and inherits empty ones for the rest. ObserveProxyMessage is built on
 * PortsEventMessage, so both give the same layout of header and data.
 */
#ifndef TETHER_EDK_TEST_NODE_CHANNEL_TEST_UTIL_H_
#define TETHER_EDK_TEST_NODE_CHANNEL_TEST_UTIL_H_

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "tether/edk/system/channel.h"
#include "tether/edk/system/node_channel.h"
#include "tether/edk/system/ports/event.h"
#include "tether/edk/system/ports/name.h"

namespace tether {
namespace edk {
namespace test {

// A raw peer's channel delegate that ignores everything; peers override
// what they watch.
class NullNodeChannelDelegate : public NodeChannel::Delegate {
 public:
  // The override specifiers tie these signatures to NodeChannel::Delegate: a callback changed
  // there stops this class from compiling instead of silently going unhandled.
  void OnAcceptChild(const ports::NodeName&, const ports::NodeName&, const ports::NodeName&,
                     uint32_t) override {}
  void OnAcceptParent(const ports::NodeName&, const ports::NodeName&, const ports::NodeName&,
                      uint32_t) override {}
  void OnAddBrokerClient(const ports::NodeName&, const ports::NodeName&, base::ProcessHandle,
                         uint32_t) override {}
  // The handle comes by value, so an ignored one goes away with the parameter. A peer that needs
  // it must move it out in its own override.
  void OnBrokerClientAdded(const ports::NodeName&, const ports::NodeName&,
                           ScopedPlatformHandle) override {}
  void OnAcceptBrokerClient(const ports::NodeName&, const ports::NodeName&, ScopedPlatformHandle,
                            uint32_t) override {}
  // The message is dropped here in the same way; a test that inspects incoming events overrides
  // this and takes the message over.
  void OnPortsMessage(const ports::NodeName&, Channel::MessagePtr) override {}
  void OnRequestPortMerge(const ports::NodeName&, const ports::PortName&,
                          const std::string&) override {}
  void OnRequestIntroduction(const ports::NodeName&, const ports::NodeName&) override {}
  void OnIntroduce(const ports::NodeName&, const ports::NodeName&, ScopedPlatformHandle,
                   uint32_t) override {}
  void OnBroadcast(const ports::NodeName&, Channel::MessagePtr) override {}
  void OnRelayPortsMessage(const ports::NodeName&, base::ProcessHandle, const ports::NodeName&,
                           Channel::MessagePtr) override {}
  void OnPortsMessageFromRelay(const ports::NodeName&, const ports::NodeName&,
                               Channel::MessagePtr) override {}
  void OnAcceptPeer(const ports::NodeName&, const ports::NodeName&, const ports::NodeName&,
                    const ports::PortName&, uint32_t) override {}
  // Leaves the channel as it is, so a peer that has to react to a lost connection, for example by
  // waking a waiting test, needs its own override.
  void OnChannelError(const ports::NodeName&, NodeChannel*) override {}
  // The one callback with a return value; null means that this peer offers no relay.
  MachPortRelay* GetMachPortRelay() override { return nullptr; }
};

// A ports event of |type| to |port| with |num_bytes| of event data, as a
// channel message.
Channel::MessagePtr PortsEventMessage(ports::EventType type,
                                      const ports::PortName& port,
                                      const void* data,
                                      size_t num_bytes);

// An ObserveProxy to |port|: the proxy at |proxy| on |proxy_node| now
// forwards to |to| on |to_node|.
Channel::MessagePtr ObserveProxyMessage(const ports::PortName& port,
                                        const ports::NodeName& proxy_node,
                                        const ports::PortName& proxy,
                                        const ports::NodeName& to_node,
                                        const ports::PortName& to,
                                        uint32_t flags);

}  // namespace test
}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_TEST_NODE_CHANNEL_TEST_UTIL_H_

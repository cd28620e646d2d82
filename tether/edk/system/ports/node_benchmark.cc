// What the loss of a node costs a node holding many pipes: one that no port
// names (as a peer inventing node names makes), and one that a single
// port's peer was on.

#include <stdint.h>

#include <vector>

#include "benchmark/benchmark.h"
#include "tether/edk/system/ports/node.h"
#include "tether/edk/system/ports/node_delegate.h"
#include "tether/edk/system/ports_message.h"

namespace tether {
namespace edk {
namespace ports {
namespace {

// Sends nowhere: only the node's own work is timed.
class SilentDelegate : public NodeDelegate {
 public:
  void GenerateRandomPortName(PortName* port_name) override {
    *port_name = PortName(0xBE, ++next_port_);
  }
  void AllocMessage(size_t num_header_bytes, ScopedMessage* message) override {
    message->reset(new PortsMessage(num_header_bytes, 0, 0, nullptr));
  }
  void ForwardMessage(const NodeName&, ScopedMessage) override {}
  void BroadcastMessage(ScopedMessage) override {}
  void PortStatusChanged(const PortRef&) override {}

 private:
  uint64_t next_port_ = 0;
};

// |pipes| ports whose peers are on one other node.
std::vector<PortRef> PortsWithRemotePeers(Node* node, int64_t pipes) {
  std::vector<PortRef> ports(static_cast<size_t>(pipes));
  for (size_t i = 0; i < ports.size(); ++i) {
    node->CreateUninitializedPort(&ports[i]);
    node->InitializePort(ports[i], NodeName(0xB, 1), PortName(0xB, i + 1));
  }
  return ports;
}

void BM_LossOfANodeNoPortNames(benchmark::State& state) {
  SilentDelegate delegate;
  Node node(NodeName(0xA, 1), &delegate);
  const std::vector<PortRef> ports = PortsWithRemotePeers(&node, state.range(0));
  uint64_t invented = 0;
  for (auto _ : state)
    node.LostConnectionToNode(NodeName(0x1A7E, ++invented));
  for (const PortRef& port : ports)
    node.ClosePort(port);
}
BENCHMARK(BM_LossOfANodeNoPortNames)->Arg(1000)->Arg(10000);

void BM_LossOfANodeOnePortNames(benchmark::State& state) {
  SilentDelegate delegate;
  Node node(NodeName(0xA, 1), &delegate);
  const std::vector<PortRef> ports = PortsWithRemotePeers(&node, state.range(0));
  uint64_t invented = 0;
  for (auto _ : state) {
    const NodeName lost(0x1A7E, ++invented);
    PortRef port;
    node.CreateUninitializedPort(&port);
    node.InitializePort(port, lost, PortName(0x1A7E, invented));
    node.LostConnectionToNode(lost);
    node.ClosePort(port);
  }
  for (const PortRef& port : ports)
    node.ClosePort(port);
}
BENCHMARK(BM_LossOfANodeOnePortNames)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace ports
}  // namespace edk
}  // namespace tether

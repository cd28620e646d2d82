// Ports events arrive from other nodes; the node takes every event that
// Parse accepts.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "base/logging.h"
#include "tether/edk/system/ports/event.h"
#include "tether/edk/system/ports/message.h"
#include "tether/edk/system/ports/node.h"

namespace ports = tether::edk::ports;

namespace {

// Every refused input logs; the logs would swamp the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

class FuzzMessage : public ports::Message {
 public:
  FuzzMessage(size_t num_header_bytes, size_t num_payload_bytes, size_t num_ports_bytes)
      : Message(num_header_bytes, num_payload_bytes, num_ports_bytes),
        storage_((num_header_bytes + num_payload_bytes + num_ports_bytes) / 8 + 1) {
    start_ = reinterpret_cast<char*>(storage_.data());
  }

 private:
  std::vector<uint64_t> storage_;
};

// Drops everything that leaves the node.
class NullDelegate : public ports::NodeDelegate {
 public:
  void GenerateRandomPortName(ports::PortName* port_name) override {
    *port_name = ports::PortName(7, ++next_);
  }
  void AllocMessage(size_t num_header_bytes, ports::ScopedMessage* message) override {
    message->reset(new FuzzMessage(num_header_bytes, 0, 0));
  }
  void ForwardMessage(const ports::NodeName&, ports::ScopedMessage) override {}
  void BroadcastMessage(ports::ScopedMessage) override {}
  void PortStatusChanged(const ports::PortRef&) override {}

 private:
  uint64_t next_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t num_header_bytes, num_payload_bytes, num_ports_bytes;
  if (!ports::Message::Parse(data, size, &num_header_bytes, &num_payload_bytes,
                             &num_ports_bytes)) {
    return 0;
  }
  if (num_header_bytes + num_payload_bytes + num_ports_bytes != size)
    __builtin_trap();

  // A node whose first ports (7.1 to 7.5) a fuzzed event may name: two
  // local pairs and an end whose peer is on node 2.1.
  NullDelegate delegate;
  ports::Node node(ports::NodeName(1, 1), &delegate);
  node.SetPeerReadsExtendedEvents(ports::NodeName(2, 1), true);
  ports::PortRef a, b, c, d, e;
  node.CreatePortPair(&a, &b);
  node.CreatePortPair(&c, &d);
  node.CreateUninitializedPort(&e);
  node.InitializePort(e, ports::NodeName(2, 1), ports::PortName(2, 1));

  // The event comes from that node before it is lost, and from another
  // after.
  for (int round = 0; round < 2; ++round) {
    std::unique_ptr<FuzzMessage> message(
        new FuzzMessage(num_header_bytes, num_payload_bytes, num_ports_bytes));
    memcpy(message->mutable_header_bytes(), data, size);
    message->set_source_node(ports::NodeName(2 + round, 1));
    node.AcceptMessage(std::move(message));
    if (round == 0)
      node.LostConnectionToNode(ports::NodeName(2, 1));
  }

  for (const ports::PortRef& port : {a, b, c, d, e}) {
    ports::ScopedMessage read;
    while (node.GetMessage(port, &read, nullptr) == ports::OK && read) {
    }
    node.ClosePort(port);
  }
  return 0;
}

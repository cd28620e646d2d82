// What the loss of a node costs a node holding many pipes: one that no port
// names (as a peer inventing node names makes), and one that a single
// port's peer was on. And what moving a pipe's end to another node and back
// costs, proxies and their removal included, and moving both ends at once
// to a node of the basic forms, whose proxies' events pass each other on;
// and the memory a pipe takes with one end carried to the other node.

#include <malloc.h>
#include <stdint.h>

#include <queue>
#include <utility>
#include <vector>

#include "benchmark/benchmark.h"
#include "tether/edk/system/ports/node.h"
#include "tether/edk/system/ports/node_delegate.h"
#include "tether/edk/system/ports/ports_test_util.h"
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

// Two nodes delivering to each other through one queue.
class Pair {
 public:
  class Delegate : public TestNodeDelegate {
   public:
    Delegate(Pair* pair, uint64_t id) : TestNodeDelegate(id), pair_(pair) {}
    void ForwardMessage(const NodeName& node, ScopedMessage message) override {
      pair_->queue_.emplace(node, std::move(message));
    }
    void BroadcastMessage(ScopedMessage) override {}

   private:
    Pair* pair_;
  };

  // |b_basic|: b reads and sends the basic forms only.
  explicit Pair(bool b_basic = false)
      : delegate_a_(this, 0xA),
        delegate_b_(this, 0xB),
        a_(NodeName(0xA, 1), &delegate_a_),
        b_(NodeName(0xB, 1), &delegate_b_) {
    a_.SetPeerReadsExtendedEvents(b_.name(), !b_basic);
    b_.SetPeerReadsExtendedEvents(a_.name(), !b_basic);
    if (b_basic)
      b_.SetLimitedToBasicFormsForTesting();
  }

  Node& a() { return a_; }
  Node& b() { return b_; }

  // Returns how many events it delivered.
  size_t DeliverAll() {
    size_t delivered = 0;
    for (; !queue_.empty(); ++delivered) {
      auto item = std::move(queue_.front());
      queue_.pop();
      (item.first == a_.name() ? a_ : b_).AcceptMessage(std::move(item.second));
    }
    return delivered;
  }

 private:
  Delegate delegate_a_;
  Delegate delegate_b_;
  Node a_;
  Node b_;
  std::queue<std::pair<NodeName, ScopedMessage>> queue_;
};

// One end of a local pipe carried to the other node and back each
// iteration, over a pipe between the two; everything delivered each way,
// so every proxy the moves leave goes.
void BM_PortMovedThereAndBack(benchmark::State& state) {
  Pair pair;
  PortRef on_a, on_b, x, y;
  pair.a().CreateUninitializedPort(&on_a);
  pair.b().CreateUninitializedPort(&on_b);
  pair.a().InitializePort(on_a, pair.b().name(), on_b.name());
  pair.b().InitializePort(on_b, pair.a().name(), on_a.name());
  pair.a().CreatePortPair(&x, &y);
  size_t events = 0;
  for (auto _ : state) {
    PortRef there;
    pair.a().SendMessage(on_a, NewUserMessage("", {y.name()}));
    events += pair.DeliverAll();
    if (!TakeCarriedPort(pair.b(), on_b, &there)) {
      state.SkipWithError("the port did not arrive");
      break;
    }
    pair.b().SendMessage(on_b, NewUserMessage("", {there.name()}));
    events += pair.DeliverAll();
    if (!TakeCarriedPort(pair.a(), on_a, &y)) {
      state.SkipWithError("the port did not come back");
      break;
    }
  }
  state.counters["events"] = benchmark::Counter(static_cast<double>(events),
                                                benchmark::Counter::kAvgIterations);
  for (Node* node : {&pair.a(), &pair.b()}) {
    for (const PortRef& port : {on_a, on_b, x, y}) {
      PortRef ref;
      if (node->GetPort(port.name(), &ref) == OK)
        node->ClosePort(ref);
    }
  }
  pair.DeliverAll();
}
BENCHMARK(BM_PortMovedThereAndBack);

// Both ends of a new local pipe carried to a node of the basic forms each
// iteration, then closed there: each proxy's event reaches the other proxy,
// which passes it on to that node, as no loss ever comes.
void BM_BothEndsMovedToBasicNode(benchmark::State& state) {
  Pair pair(true);
  PortRef on_a, on_b;
  pair.a().CreateUninitializedPort(&on_a);
  pair.b().CreateUninitializedPort(&on_b);
  pair.a().InitializePort(on_a, pair.b().name(), on_b.name());
  pair.b().InitializePort(on_b, pair.a().name(), on_a.name());
  size_t events = 0;
  for (auto _ : state) {
    PortRef x, y;
    pair.a().CreatePortPair(&x, &y);
    pair.a().SendMessage(on_a, NewUserMessage("", {x.name()}));
    pair.a().SendMessage(on_a, NewUserMessage("", {y.name()}));
    events += pair.DeliverAll();
    PortRef there_x, there_y;
    if (!TakeCarriedPort(pair.b(), on_b, &there_x) || !TakeCarriedPort(pair.b(), on_b, &there_y)) {
      state.SkipWithError("the ports did not arrive");
      break;
    }
    pair.b().ClosePort(there_x);
    pair.b().ClosePort(there_y);
    events += pair.DeliverAll();
  }
  state.counters["events"] = benchmark::Counter(static_cast<double>(events),
                                                benchmark::Counter::kAvgIterations);
  state.counters["loss_memory"] = static_cast<double>(pair.a().GetLossMemoryEntriesForTesting());
  state.counters["ports_left"] =
      static_cast<double>(pair.a().GetPortCount() + pair.b().GetPortCount());
  pair.a().ClosePort(on_a);
  pair.b().ClosePort(on_b);
  pair.DeliverAll();
}
BENCHMARK(BM_BothEndsMovedToBasicNode);

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The heap a pipe takes, both ends kept: made on one node (local_pair_B),
// and with one end carried to the other node, all its events delivered
// (carried_pair_B).
void BM_CarriedPortMemory(benchmark::State& state) {
  const size_t pipes = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    Pair pair;
    PortRef on_a, on_b;
    pair.a().CreateUninitializedPort(&on_a);
    pair.b().CreateUninitializedPort(&on_b);
    pair.a().InitializePort(on_a, pair.b().name(), on_b.name());
    pair.b().InitializePort(on_b, pair.a().name(), on_a.name());
    std::vector<PortRef> on_a_kept, on_b_kept;
    on_a_kept.reserve(3 * pipes);
    on_b_kept.reserve(pipes);
    const size_t start = HeapInUse();
    for (size_t i = 0; i < pipes; ++i) {
      PortRef x, y;
      pair.a().CreatePortPair(&x, &y);
      on_a_kept.push_back(x);
      on_a_kept.push_back(y);
    }
    const size_t local = HeapInUse();
    for (size_t i = 0; i < pipes; ++i) {
      PortRef x, y, there;
      pair.a().CreatePortPair(&x, &y);
      pair.a().SendMessage(on_a, NewUserMessage("", {y.name()}));
      pair.DeliverAll();
      if (!TakeCarriedPort(pair.b(), on_b, &there)) {
        state.SkipWithError("the port did not arrive");
        return;
      }
      on_a_kept.push_back(x);
      on_b_kept.push_back(there);
    }
    pair.DeliverAll();
    const size_t carried = HeapInUse();
    state.counters["local_pair_B"] = static_cast<double>(local - start) / pipes;
    state.counters["carried_pair_B"] = static_cast<double>(carried - local) / pipes;
    for (const PortRef& port : on_a_kept)
      pair.a().ClosePort(port);
    for (const PortRef& port : on_b_kept)
      pair.b().ClosePort(port);
    pair.a().ClosePort(on_a);
    pair.b().ClosePort(on_b);
    pair.DeliverAll();
  }
}
BENCHMARK(BM_CarriedPortMemory)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ports
}  // namespace edk
}  // namespace tether

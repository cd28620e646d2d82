// What the loss of a node costs a node holding many pipes: one that no port
// names (as a peer inventing node names makes), and one that a single
// port's peer was on. And what moving a pipe's end to another node and back
// costs, proxies and their removal included, and moving both ends at once
// to a node of the basic forms, whose proxies' events pass each other on;
// and the memory a pipe takes with one end carried to the other node; and
// what ends sent under names a peer picked to collide cost, and that peer's
// loss.

#include <malloc.h>
#include <stdint.h>
#include <string.h>

#include <functional>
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
    void GenerateRandomPortName(PortName* port_name) override {
      if (choose_name_)
        *port_name = choose_name_();
      else
        TestNodeDelegate::GenerateRandomPortName(port_name);
    }
    void ForwardMessage(const NodeName& node, ScopedMessage message) override {
      if (!silent_)
        pair_->queue_.emplace(node, std::move(message));
    }
    void BroadcastMessage(ScopedMessage) override {}

    std::function<PortName()> choose_name_;
    bool silent_ = false;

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
  // A pipe between the two: |on_a| on a, |on_b| on b.
  void Join(PortRef* on_a, PortRef* on_b) {
    a_.CreateUninitializedPort(on_a);
    b_.CreateUninitializedPort(on_b);
    a_.InitializePort(*on_a, b_.name(), on_b->name());
    b_.InitializePort(*on_b, a_.name(), on_a->name());
  }
  // b names its ports, those it sends to a too, as |choose| says.
  void SetNamesOnB(std::function<PortName()> choose) {
    delegate_b_.choose_name_ = std::move(choose);
  }
  // What a sends from now on goes nowhere.
  void SilenceA() { delegate_a_.silent_ = true; }
  // The first event on its way goes nowhere.
  void DropFirst() { queue_.pop(); }

  // Returns how many events it delivered.
  size_t DeliverAll() { return Deliver(SIZE_MAX); }
  // The first |most| events on their way, and those they send.
  size_t Deliver(size_t most) {
    size_t delivered = 0;
    for (; !queue_.empty() && delivered < most; ++delivered) {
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
  pair.Join(&on_a, &on_b);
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
  pair.Join(&on_a, &on_b);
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

// A peer that names the |pipes| ends it sends so that they all hash alike
// under the plain hash; each is found, taken and closed here. Each end
// costs the same at any number of them.
void BM_PortsNamedToCollide(benchmark::State& state) {
  const size_t pipes = static_cast<size_t>(state.range(0));
  const size_t first_hash = HashName(CollidingName(1));
  if (HashName(CollidingName(pipes)) != first_hash) {
    state.SkipWithError("the names do not collide");
    return;
  }
  Pair pair;
  PortRef on_a, on_b;
  pair.Join(&on_a, &on_b);
  uint64_t k = 0;
  pair.SetNamesOnB([&k] { return CollidingName(++k); });
  std::vector<PortRef> kept(pipes), taken(pipes);
  for (auto _ : state) {
    for (size_t i = 0; i < pipes; ++i) {
      PortRef sent;
      pair.b().CreatePortPair(&kept[i], &sent);
      pair.b().SendMessage(on_b, NewUserMessage("", {sent.name()}));
    }
    pair.DeliverAll();
    for (size_t i = 0; i < pipes; ++i) {
      if (!TakeCarriedPort(pair.a(), on_a, &taken[i])) {
        state.SkipWithError("the port did not arrive");
        return;
      }
    }
    for (size_t i = 0; i < pipes; ++i) {
      pair.a().ClosePort(taken[i]);
      pair.b().ClosePort(kept[i]);
    }
    pair.DeliverAll();
  }
  state.counters["per_end"] = benchmark::Counter(
      static_cast<double>(pipes),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["ports_left"] =
      static_cast<double>(pair.a().GetPortCount() + pair.b().GetPortCount());
  pair.a().ClosePort(on_a);
  pair.b().ClosePort(on_b);
  pair.DeliverAll();
}
BENCHMARK(BM_PortsNamedToCollide)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A peer that sends both ends of |pipes| pipes here under names that hash
// alike under the plain hash, hears nothing back and goes: its loss finds
// which of the ends the other ends here point at. Arguments: the pipes,
// and whether their names collide; a pipe costs what it costs under names
// of its own choosing.
void BM_LossOfPeerOfPipesNamedToCollide(benchmark::State& state) {
  const size_t pipes = static_cast<size_t>(state.range(0));
  const bool collide = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      Pair pair;
      PortRef on_a, on_b;
      pair.Join(&on_a, &on_b);
      // A gap here: the loss looks at what else may still send to it.
      pair.b().SendMessage(on_b, NewUserMessage("1", {}));
      pair.b().SendMessage(on_b, NewUserMessage("2", {}));
      pair.DropFirst();
      uint64_t k = 0;
      if (collide)
        pair.SetNamesOnB([&k] { return CollidingName(++k); });
      for (size_t i = 0; i < pipes; ++i) {
        PortRef x, y;
        pair.b().CreatePortPair(&x, &y);
        pair.b().SendMessage(on_b, NewUserMessage("", {x.name(), y.name()}));
      }
      // The ends come; there each proxy is told its end is taken, hands
      // over to its peer and that to the other end's new self here, which
      // then points at the other new self; what this node answers is lost.
      pair.Deliver(1 + pipes + 3 * (2 * pipes));
      pair.SilenceA();
      pair.DeliverAll();
      state.ResumeTiming();
      pair.a().LostConnectionToNode(pair.b().name());
      state.PauseTiming();
      pair.a().ClosePort(on_a);
      pair.b().ClosePort(on_b);
    }
    state.ResumeTiming();
  }
  state.counters["per_pipe"] = benchmark::Counter(
      static_cast<double>(pipes),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LossOfPeerOfPipesNamedToCollide)
    ->ArgNames({"pipes", "collide"})
    ->ArgsProduct({{1000, 10000, 30000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// |proxies| ends carried to the other node, which never answers, each
// leaving a proxy here; then ports there, none of them a peer or a route
// of any proxy, are announced dead one an iteration. Each announcement
// should cost the same at any number of proxies.
void BM_DeadPortAnnouncedBesideProxies(benchmark::State& state) {
  const size_t proxies = static_cast<size_t>(state.range(0));
  Pair pair;
  PortRef on_a, on_b;
  pair.Join(&on_a, &on_b);
  std::vector<PortRef> kept;
  for (size_t i = 0; i < proxies; ++i) {
    PortRef x, y;
    pair.a().CreatePortPair(&x, &y);
    pair.a().SendMessage(on_a, NewUserMessage("", {y.name()}));
    kept.push_back(x);
  }
  const size_t visited = pair.a().GetPortsVisitedByLossesForTesting();
  uint64_t dead = 0;
  for (auto _ : state) {
    std::unique_ptr<TestMessage> event(
        new TestMessage(sizeof(EventHeader) + kShortObserveProxyEventDataSize));
    GetMutableEventHeader(event.get())->type = EventType::kObserveProxy;
    GetMutableEventHeader(event.get())->port_name = kInvalidPortName;
    ObserveProxyEventData data = {};
    data.proxy_node_name = pair.b().name();
    data.proxy_port_name = PortName(0xDEAD, ++dead);
    memcpy(static_cast<void*>(GetMutableEventData<ObserveProxyEventData>(event.get())), &data,
           kShortObserveProxyEventDataSize);
    event->set_source_node(pair.b().name());
    pair.a().AcceptMessage(std::move(event));
  }
  state.counters["visited"] = benchmark::Counter(
      static_cast<double>(pair.a().GetPortsVisitedByLossesForTesting() - visited),
      benchmark::Counter::kAvgIterations);
  for (const PortRef& port : kept)
    pair.a().ClosePort(port);
  pair.a().ClosePort(on_a);
  pair.b().ClosePort(on_b);
}
BENCHMARK(BM_DeadPortAnnouncedBesideProxies)->Arg(1000)->Arg(10000)->Arg(100000);

// A port made and closed here beside |passed| plain events passed on for
// proxies elsewhere, each remembered with the port here that passed it: the
// port closed passed none, and should cost the same whatever the memory
// holds.
void BM_PortClosedBesideEventsPassedOn(benchmark::State& state) {
  const size_t passed = static_cast<size_t>(state.range(0));
  Pair pair;
  PortRef on_a, on_b;
  pair.Join(&on_a, &on_b);
  const NodeName elsewhere(0xC, 1);
  for (size_t i = 0; i < passed; ++i) {
    std::unique_ptr<TestMessage> event(
        new TestMessage(sizeof(EventHeader) + kShortObserveProxyEventDataSize));
    GetMutableEventHeader(event.get())->type = EventType::kObserveProxy;
    GetMutableEventHeader(event.get())->port_name = on_a.name();
    ObserveProxyEventData data = {};
    data.proxy_node_name = elsewhere;
    data.proxy_port_name = PortName(0xC, i + 1);
    data.proxy_to_node_name = elsewhere;
    data.proxy_to_port_name = PortName(0xC, 1000 + i);
    memcpy(static_cast<void*>(GetMutableEventData<ObserveProxyEventData>(event.get())), &data,
           kShortObserveProxyEventDataSize);
    event->set_source_node(elsewhere);
    pair.a().AcceptMessage(std::move(event));
  }
  if (pair.a().GetEventsPassedOnForTesting(kInvalidPortName) != passed)
    state.SkipWithError("the events were not passed on");
  for (auto _ : state) {
    PortRef port;
    pair.a().CreateUninitializedPort(&port);
    pair.a().ClosePort(port);
  }
  pair.a().ClosePort(on_a);
  pair.b().ClosePort(on_b);
}
BENCHMARK(BM_PortClosedBesideEventsPassedOn)->Arg(0)->Arg(64);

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
    pair.Join(&on_a, &on_b);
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

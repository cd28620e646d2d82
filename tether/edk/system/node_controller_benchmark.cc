// The local path of every message: numbering, queueing and reading one
// message on a port pair of this process's node; and how long a peer's
// loss keeps the node from serving anyone else.

#include <linux/sockios.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/bind.h"
#include "base/bind_helpers.h"
#include "base/logging.h"
#include "base/synchronization/waitable_event.h"
#include "base/time/time.h"
#include "benchmark/benchmark.h"
#include "tether/edk/embedder/platform_channel_pair.h"
#include "tether/edk/system/descriptor_budget.h"
#include "tether/edk/system/node_channel.h"
#include "tether/edk/system/node_controller.h"
#include "tether/edk/system/ports/event.h"
#include "tether/edk/system/ports/node.h"
#include "tether/edk/system/ports/ports_test_util.h"
#include "tether/edk/system/ports_message.h"
#include "tether/edk/test/node_channel_test_util.h"
#include "tether/edk/test/test_io_thread.h"

namespace tether {
namespace edk {
namespace {

void BM_LocalMessageRoundTrip(benchmark::State& state) {
  const size_t payload_size = static_cast<size_t>(state.range(0));
  NodeController controller(nullptr);
  ports::PortRef a, b;
  controller.node()->CreatePortPair(&a, &b);
  for (auto _ : state) {
    std::unique_ptr<PortsMessage> message = PortsMessage::NewUserMessage(payload_size, 0, 0);
    memset(message->mutable_payload_bytes(), 1, payload_size);
    controller.SendMessage(a, std::move(message));
    ports::ScopedMessage received;
    controller.node()->GetMessage(b, &received, nullptr);
    benchmark::DoNotOptimize(received);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * payload_size));
  controller.ClosePort(a);
  controller.ClosePort(b);
}
BENCHMARK(BM_LocalMessageRoundTrip)->Arg(64)->Arg(4096)->Arg(65536);

// An honest peer's round trips on its own pipe while a peer that named many
// invented nodes goes: the longest wait is what a loss costs everyone else
// on the node. The node, the honest peer and the invented-node peer each
// read on a thread of their own; the app answers from another.

class InventingPeer : public test::NullNodeChannelDelegate {
 public:
  InventingPeer()
      : accepted_(base::WaitableEvent::ResetPolicy::MANUAL,
                  base::WaitableEvent::InitialState::NOT_SIGNALED),
        closed_(base::WaitableEvent::ResetPolicy::MANUAL,
                base::WaitableEvent::InitialState::NOT_SIGNALED) {}

  base::WaitableEvent& accepted() { return accepted_; }
  base::WaitableEvent& closed() { return closed_; }

  void OnAcceptPeer(const ports::NodeName&, const ports::NodeName&, const ports::NodeName&,
                    const ports::PortName&, uint32_t) override {
    accepted_.Signal();
  }
  void OnChannelError(const ports::NodeName&, NodeChannel*) override { closed_.Signal(); }

 private:
  base::WaitableEvent accepted_;
  base::WaitableEvent closed_;
};

using test::ObserveProxyMessage;

using Clock = std::chrono::steady_clock;

// Long enough for the slowest loss measured, short enough to end a stuck run.
constexpr std::chrono::seconds kLongestWait(600);

// The next message on |port|, polled; false once the wait is too long.
bool Await(NodeController* controller, const ports::PortRef& port, ports::ScopedMessage* message) {
  const Clock::time_point deadline = Clock::now() + kLongestWait;
  while (Clock::now() < deadline) {
    if (controller->node()->GetMessage(port, message, nullptr) != ports::OK)
      return false;
    if (*message)
      return true;
    std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
  return false;
}

bool PeerClosed(NodeController* controller, const ports::PortRef& port) {
  ports::PortStatus status;
  return controller->node()->GetStatus(port, &status) == ports::OK && status.peer_closed;
}

// Round trips: the honest peer writes, the app reads and writes back.
struct RoundTrips {
  NodeController* node;
  ports::PortRef node_end;
  NodeController* peer;
  ports::PortRef peer_end;

  std::atomic<bool> stop{false};
  std::atomic<bool> failed{false};
  // Round trips ending after this (since the clock's epoch) count as
  // while the peer goes.
  std::atomic<int64_t> gone_at_ns{std::numeric_limits<int64_t>::max()};
  // And after this, while the app closes what it held.
  std::atomic<int64_t> closing_at_ns{std::numeric_limits<int64_t>::max()};
  // When the last round trip that came back began.
  std::atomic<int64_t> last_answered_start_ns{0};
  int64_t longest_before_ns = 0;
  int64_t longest_going_ns = 0;
  int64_t longest_closing_ns = 0;
  int64_t count = 0;

  static int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
  }

  bool One() {
    const int64_t start = Now();
    peer->SendMessage(peer_end, PortsMessage::NewUserMessage(8, 0, 0));
    ports::ScopedMessage message;
    if (!Await(node, node_end, &message))
      return false;
    node->SendMessage(node_end, PortsMessage::NewUserMessage(8, 0, 0));
    if (!Await(peer, peer_end, &message))
      return false;
    const int64_t end = Now();
    last_answered_start_ns = start;
    int64_t& longest = end >= closing_at_ns ? longest_closing_ns
                       : end >= gone_at_ns  ? longest_going_ns
                                            : longest_before_ns;
    longest = std::max(longest, end - start);
    ++count;
    return true;
  }

  void Run() {
    while (!stop) {
      if (!One()) {
        failed = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
};

// The node has read all |fd|'s peer wrote and handled it.
bool Drained(int fd, test::TestIOThread* node_io) {
  const Clock::time_point deadline = Clock::now() + kLongestWait;
  int empty_polls = 0;
  while (empty_polls < 20) {
    if (Clock::now() > deadline)
      return false;
    int unread = 0;
    if (ioctl(fd, SIOCOUTQ, &unread) != 0)
      return false;
    empty_polls = unread == 0 ? empty_polls + 1 : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  node_io->PostTaskAndWait(base::Bind(&base::DoNothing));
  return true;
}

// |count| pipe ends here whose other side is on |peer|, as a peer's node
// that sent them would leave them.
std::vector<ports::PortRef> EndsNaming(NodeController& node,
                                       const ports::NodeName& peer,
                                       int64_t count) {
  std::vector<ports::PortRef> ends;
  for (int64_t i = 0; i < count; ++i) {
    ports::PortRef port;
    node.node()->CreateUninitializedPort(&port);
    node.node()->InitializePort(port, peer, ports::PortName(0xca, static_cast<uint64_t>(i) + 1));
    ends.push_back(port);
  }
  return ends;
}

// A node, an honest peer making round trips with it, and a raw peer named
// |name| that says it reads nothing beyond the basic forms and then goes:
// the longest waits of the round trips before, while and after the peer
// goes. The node, the honest peer and the raw peer each read on a thread
// of their own; the app answers from another.
class PeerGoing {
 public:
  explicit PeerGoing(const ports::NodeName& name)
      : name_(name), log_level_(logging::GetMinLogLevel()), node_(nullptr), peer_(nullptr) {
    logging::SetMinLogLevel(logging::LOG_FATAL);
    node_.SetIOTaskRunner(node_io_.task_runner());
    peer_.SetIOTaskRunner(peer_io_.task_runner());
    trips_.node = &node_;
    trips_.peer = &peer_;
    ports::PortRef node_connection, peer_connection;
    node_.node()->CreatePortPair(&trips_.node_end, &node_connection);
    peer_.node()->CreatePortPair(&trips_.peer_end, &peer_connection);
    PlatformChannelPair honest;
    node_.ConnectToPeer(honest.PassServerHandle(), node_connection, "honest");
    peer_.ConnectToPeer(honest.PassClientHandle(), peer_connection, "honest");
  }

  ~PeerGoing() {
    raw_io_.PostTaskAndWait(base::Bind(&NodeChannel::ShutDown, channel_));
    channel_ = nullptr;
    close(fd_);
    node_.ClosePort(trips_.node_end);
    peer_.ClosePort(trips_.peer_end);
    node_io_.PostTaskAndWait(base::Bind(&NodeController::DropAllPeers, base::Unretained(&node_)));
    peer_io_.PostTaskAndWait(base::Bind(&NodeController::DropAllPeers, base::Unretained(&peer_)));
    logging::SetMinLogLevel(log_level_);
  }

  NodeController& node() { return node_; }
  NodeChannel* channel() { return channel_.get(); }
  const ports::NodeName& name() const { return name_; }
  // The ends the app holds, closed at the end.
  std::vector<ports::PortRef>& held() { return held_; }

  // Connects the raw peer and starts the round trips.
  bool Start() {
    ports::PortRef app_end, connection;
    node_.node()->CreatePortPair(&app_end, &connection);
    held_.push_back(app_end);
    PlatformChannelPair pair;
    node_.ConnectToPeer(pair.PassServerHandle(), connection, "inventing");
    ScopedPlatformHandle socket_end = pair.PassClientHandle();
    fd_ = dup(socket_end.get().handle);
    channel_ = NodeChannel::Create(&raw_, std::move(socket_end), raw_io_.task_runner(),
                                   NodeChannel::BadMessageCallback());
    raw_io_.PostTaskAndWait(base::Bind(&NodeChannel::Start, channel_));
    uint64_t token[2] = {};
    memcpy(token, "inventing", 9);
    const bool ok = raw_.accepted().TimedWait(base::TimeDelta::FromSeconds(60));
    channel_->AcceptPeer(ports::NodeName(token[0], token[1]), name_,
                         ports::PortName(~uint64_t{0}, ~uint64_t{0}), 0);
    if (!ok || !Drained() || !trips_.One())
      return false;
    pinger_ = std::thread(&RoundTrips::Run, &trips_);
    return true;
  }

  // The node has read and handled all the raw peer wrote.
  bool Drained() { return edk::Drained(fd_, &node_io_); }

  // The peer goes; that is over once the node closed its socket, each of
  // |ends| knows its peer is gone, and a round trip begun since came back.
  // How long it took.
  double Go(const std::vector<ports::PortRef>& ends, bool* ok) {
    // A peer dropped while it sent would measure nothing.
    if (raw_.closed().IsSignaled())
      *ok = false;
    const Clock::time_point gone = Clock::now();
    trips_.gone_at_ns = RoundTrips::Now();
    shutdown(fd_, SHUT_RDWR);
    *ok = *ok && raw_.closed().TimedWait(base::TimeDelta::FromSeconds(kLongestWait.count()));
    for (const ports::PortRef& port : ends) {
      while (*ok && !PeerClosed(&node_, port) && Clock::now() - gone < kLongestWait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double handled = std::chrono::duration<double>(Clock::now() - gone).count();
    const int64_t settled = RoundTrips::Now();
    while (*ok && !trips_.failed &&
           (trips_.last_answered_start_ns < settled || Clock::now() - gone < std::chrono::seconds(1))) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return handled;
  }

  // The app closes what it held; then the round trips stop and the
  // counters are set.
  void Finish(benchmark::State& state, bool ok) {
    const Clock::time_point closing = Clock::now();
    trips_.closing_at_ns = RoundTrips::Now();
    for (const ports::PortRef& port : held_)
      node_.ClosePort(port);
    state.counters["closing_s"] = std::chrono::duration<double>(Clock::now() - closing).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    trips_.stop = true;
    if (pinger_.joinable())
      pinger_.join();
    if (!ok || trips_.failed)
      state.SkipWithError("a round trip or the loss did not end in time");
    state.counters["max_wait_ms"] = trips_.longest_going_ns / 1e6;
    state.counters["max_wait_sending_ms"] = trips_.longest_before_ns / 1e6;
    state.counters["max_wait_closing_ms"] = trips_.longest_closing_ns / 1e6;
    state.counters["round_trips"] = static_cast<double>(trips_.count);
  }

 private:
  const ports::NodeName name_;
  const int log_level_;
  test::TestIOThread node_io_, peer_io_, raw_io_;
  NodeController node_, peer_;
  RoundTrips trips_;
  std::thread pinger_;
  InventingPeer raw_;
  int fd_ = -1;
  scoped_refptr<NodeChannel> channel_;
  std::vector<ports::PortRef> held_;
};

// Arguments: invented nodes, the app's own pipes, pipe ends the peer's node
// is the other side of (as if carried here and kept by the app), and
// whether each event is a flagged ObserveProxy for a port the node lacks
// (1) or an unflagged one re-pointing one such end past the last invented
// proxy (0).
void BM_HonestRoundTripWhileAnInventingPeerGoes(benchmark::State& state) {
  const int64_t num_invented = state.range(0);
  const int64_t num_own_pipes = state.range(1);
  const int64_t num_carried = state.range(2);
  const bool flagged = state.range(3) != 0;
  PeerGoing going(ports::NodeName(0x1a7e, 0x1a7e));
  const ports::NodeName& name = going.name();
  NodeController& node = going.node();

  for (int64_t i = 0; i < num_own_pipes; ++i) {
    ports::PortRef a, b;
    node.node()->CreatePortPair(&a, &b);
    going.held().push_back(a);
    going.held().push_back(b);
  }
  // The first carried end is the one unflagged events re-point.
  std::vector<ports::PortRef> carried =
      EndsNaming(node, name, std::max<int64_t>(num_carried, flagged ? 0 : 1));

  bool ok = going.Start();
  for (auto _ : state) {
    if (!ok)
      break;
    const Clock::time_point sending = Clock::now();
    ports::NodeName proxy_node = name;
    ports::PortName proxy(0xca, 1);
    for (int64_t i = 1; i <= num_invented; ++i) {
      const ports::NodeName invented(0x1be, static_cast<uint64_t>(i));
      const ports::PortName to(0x2be, static_cast<uint64_t>(i));
      if (flagged) {
        going.channel()->PortsMessage(ObserveProxyMessage(
            ports::PortName(0x3be, static_cast<uint64_t>(i)), name,
            ports::PortName(0x4be, static_cast<uint64_t>(i)), invented, to,
            ports::kObserveProxyFlagProxyLost));
      } else {
        going.channel()->PortsMessage(
            ObserveProxyMessage(carried[0].name(), proxy_node, proxy, invented, to, 0));
        proxy_node = invented;
        proxy = to;
      }
    }
    ok = going.Drained();
    state.counters["sending_s"] =
        std::chrono::duration<double>(Clock::now() - sending).count();
    // What the node keeps for the invented nodes until the peer goes.
    state.counters["queued"] = static_cast<double>(node.GetQueuedPeerMessageCount());
    // The end unflagged events re-pointed no longer names the peer.
    going.Go(std::vector<ports::PortRef>(carried.begin() + (flagged ? 0 : 1), carried.end()), &ok);
  }
  // The app then closes what it held, the ends the lost peer was the
  // other side of among them.
  going.held().insert(going.held().end(), carried.begin(), carried.end());
  going.Finish(state, ok);
}
BENCHMARK(BM_HonestRoundTripWhileAnInventingPeerGoes)
    ->ArgNames({"invented", "own", "carried", "flagged"})
    ->ArgsProduct({{1000, 10000, 100000}, {1000}, {0}, {1, 0}})
    ->ArgsProduct({{1000, 10000, 100000}, {0}, {1000, 10000}, {1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Pipe ends the peer's node is the other side of, each then re-pointed by
// the peer at a node of its own invention, and the peer goes: each end
// tells its invented peer, whom nothing can introduce. Arguments: the
// ends, and whether the invented names hash alike under the plain hash.
void BM_HonestRoundTripWhileAPeerOfEndsPointedAwayGoes(benchmark::State& state) {
  const int64_t num_ends = state.range(0);
  const bool collide = state.range(1) != 0;
  PeerGoing going(ports::NodeName(0x1a7e, 0x1a7e));
  const ports::NodeName& name = going.name();
  NodeController& node = going.node();
  std::vector<ports::PortRef> ends = EndsNaming(node, name, num_ends);
  bool ok = going.Start();
  for (auto _ : state) {
    if (!ok)
      break;
    for (int64_t i = 0; i < num_ends; ++i) {
      const uint64_t k = static_cast<uint64_t>(i) + 1;
      const ports::Name colliding = ports::CollidingName(k);
      const ports::NodeName invented =
          collide ? ports::NodeName(colliding.v1, colliding.v2) : ports::NodeName(0x1be, k);
      going.channel()->PortsMessage(ObserveProxyMessage(
          ends[i].name(), name, ports::PortName(0xca, k), invented, ports::PortName(0x2be, k), 0));
    }
    ok = going.Drained();
    state.counters["handled_s"] = going.Go(ends, &ok);
  }
  going.held().insert(going.held().end(), ends.begin(), ends.end());
  going.Finish(state, ok);
}
BENCHMARK(BM_HonestRoundTripWhileAPeerOfEndsPointedAwayGoes)
    ->ArgNames({"ends", "collide"})
    ->ArgsProduct({{1000, 10000, 30000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A descriptor each held for |holders| nodes an introduction is waiting
// for, then given back: a peer that points ends at nodes it invents picks
// their names. Arguments: the nodes, and whether their names hash alike
// under the plain hash. Each node costs the same at any number of them.
void BM_DescriptorsHeldForNodesAwaitingIntroduction(benchmark::State& state) {
  const uint64_t holders = static_cast<uint64_t>(state.range(0));
  const bool collide = state.range(1) != 0;
  std::vector<ports::NodeName> names;
  for (uint64_t k = 1; k <= holders; ++k) {
    const ports::Name colliding = ports::CollidingName(k);
    names.push_back(collide ? ports::NodeName(colliding.v1, colliding.v2)
                            : ports::NodeName(0x1be, k));
  }
  scoped_refptr<DescriptorBudget> budget(new DescriptorBudget(4096, 8192));
  for (auto _ : state) {
    ports::NodeName evicted;
    for (const ports::NodeName& name : names) {
      if (!budget->ChargeHeld(name, 1, &evicted))
        state.SkipWithError("a charge was refused");
    }
    for (const ports::NodeName& name : names)
      budget->GiveBack(name, 1);
  }
  state.counters["per_node"] = benchmark::Counter(
      static_cast<double>(holders),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DescriptorsHeldForNodesAwaitingIntroduction)
    ->ArgNames({"nodes", "collide"})
    ->ArgsProduct({{1000, 8000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Pipe ends handed over, 10 a message, between the app and a peer of the
// basic forms that answers none of the hand-overs and then goes, the app
// keeping every end (the other ends of those it sent): handling the
// departure should cost in proportion to the ends, and an honest peer's
// round trips should barely wait. Arguments: the ends kept, and who sent
// them: the app (0) or the peer (1).
void BM_HonestRoundTripWhileAPeerKeepingEndsGoes(benchmark::State& state) {
  constexpr size_t kEndsPerMessage = 10;
  const size_t num_kept = static_cast<size_t>(state.range(0));
  const bool app_sends = state.range(1) == 0;
  PeerGoing going(ports::NodeName(0x1ea7, 0x1ea7));
  const ports::NodeName& name = going.name();
  NodeController& node = going.node();

  // The app's end of a pipe whose other end is on the leaving peer, over
  // which the ends go or come.
  ports::PortRef receiver;
  node.node()->CreateUninitializedPort(&receiver);
  node.node()->InitializePort(receiver, name, ports::PortName(0xa0, 1));
  going.held().push_back(receiver);

  bool ok = going.Start();
  std::vector<ports::PortRef> ends;
  for (auto _ : state) {
    if (!ok)
      break;
    const Clock::time_point sending = Clock::now();
    for (size_t first = 0; first < num_kept; first += kEndsPerMessage) {
      const size_t count = std::min(kEndsPerMessage, num_kept - first);
      std::unique_ptr<PortsMessage> message = PortsMessage::NewUserMessage(0, count, 0);
      if (app_sends) {
        for (size_t i = 0; i < count; ++i) {
          ports::PortRef a, b;
          node.node()->CreatePortPair(&a, &b);
          ends.push_back(a);
          message->mutable_ports()[i] = b.name();
        }
        ok = ok && node.SendMessage(receiver, std::move(message)) == ports::OK;
        continue;
      }
      ports::GetMutableEventHeader(message.get())->port_name = receiver.name();
      ports::UserEventData* event = ports::GetMutableEventData<ports::UserEventData>(message.get());
      event->sequence_num = first / kEndsPerMessage + 1;
      ports::PortDescriptor* descriptors = ports::GetMutablePortDescriptors(event);
      for (size_t i = 0; i < count; ++i) {
        const uint64_t n = first + i + 1;
        descriptors[i].peer_node_name = descriptors[i].referring_node_name = name;
        descriptors[i].peer_port_name = ports::PortName(0xca, n);
        descriptors[i].referring_port_name = ports::PortName(0xcb, n);
        descriptors[i].next_sequence_num_to_send = ports::kInitialSequenceNum;
        descriptors[i].next_sequence_num_to_receive = ports::kInitialSequenceNum;
        message->mutable_ports()[i] = ports::PortName(0xcc, n);
      }
      going.channel()->PortsMessage(message->TakeChannelMessage());
    }
    ok = ok && going.Drained();
    // The app takes every message, and so the ends, and keeps them.
    while (ok && !app_sends && ends.size() < num_kept) {
      ports::ScopedMessage message;
      ok = Await(&node, receiver, &message);
      for (size_t i = 0; ok && i < message->num_ports(); ++i) {
        ports::PortRef port;
        ok = node.node()->GetPort(message->ports()[i], &port) == ports::OK;
        ends.push_back(port);
      }
    }
    state.counters["sending_s"] = std::chrono::duration<double>(Clock::now() - sending).count();
    state.counters["handling_s"] = going.Go(ends, &ok);
  }
  going.held().insert(going.held().end(), ends.begin(), ends.end());
  going.Finish(state, ok);
  state.counters["ports_left"] = static_cast<double>(node.node()->GetPortCount());
}
BENCHMARK(BM_HonestRoundTripWhileAPeerKeepingEndsGoes)
    ->ArgNames({"kept", "sent_by"})
    ->ArgsProduct({{1000, 10000, 50000, 100000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace edk
}  // namespace tether

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <queue>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "gtest/gtest.h"
#include "tether/edk/system/ports/event.h"
#include "tether/edk/system/ports/message_queue.h"
#include "tether/edk/system/ports/node.h"
#include "tether/edk/system/ports/port.h"
#include "tether/edk/system/ports/ports_test_util.h"

namespace tether {
namespace edk {
namespace ports {
namespace {

// Nodes that deliver to each other through one queue, one event at a time.
class TestNetwork;

class TestNode : public TestNodeDelegate {
 public:
  TestNode(TestNetwork* network, uint64_t id)
      : TestNodeDelegate(id), network_(network), node_name_(id, 1), node_(node_name_, this) {}

  Node& node() { return node_; }
  const NodeName& name() const { return node_name_; }
  int status_changes() const { return status_changes_; }

  void ForwardMessage(const NodeName& node, ScopedMessage message) override;
  void BroadcastMessage(ScopedMessage message) override;
  void PortStatusChanged(const PortRef&) override { ++status_changes_; }

 private:
  TestNetwork* network_;
  NodeName node_name_;
  Node node_;
  int status_changes_ = 0;
};

class TestNetwork {
 public:
  // Every node here reads the extended events.
  TestNode* AddNode(uint64_t id) {
    nodes_.emplace_back(new TestNode(this, id));
    for (auto& node : nodes_) {
      node->node().SetPeerReadsExtendedEvents(nodes_.back()->name(), true);
      nodes_.back()->node().SetPeerReadsExtendedEvents(node->name(), true);
    }
    return nodes_.back().get();
  }

  void Post(const NodeName& to, ScopedMessage message) {
    if (basic_forms_ && GetEventHeader(*message)->type == EventType::kObserveProxy) {
      // As a node that reads only the basic form would pass it on.
      std::unique_ptr<TestMessage> basic(
          new TestMessage(sizeof(EventHeader) + kShortObserveProxyEventDataSize));
      memcpy(basic->mutable_header_bytes(), message->header_bytes(), basic->num_header_bytes());
      basic->set_source_node(message->source_node());
      message = std::move(basic);
    }
    ++posted_[to];
    queue_.emplace(to, std::move(message));
  }
  // How many events were written to |node|, here or not.
  size_t posted_to(const NodeName& node) const {
    auto it = posted_.find(node);
    return it == posted_.end() ? 0 : it->second;
  }
  // Every ObserveProxy goes in the basic form from now on.
  void set_basic_forms(bool basic) { basic_forms_ = basic; }
  void Broadcast(ScopedMessage message) {
    ++broadcasts_;
    for (auto& node : nodes_) {
      const TestMessage& m = static_cast<const TestMessage&>(*message);
      std::unique_ptr<TestMessage> copy(new TestMessage(m.num_header_bytes()));
      memcpy(copy->mutable_header_bytes(), m.header_bytes(), m.num_header_bytes());
      Post(node->name(), std::move(copy));
    }
  }
  size_t broadcasts() const { return broadcasts_; }
  // Drops everything queued for |node| from now on.
  void Disconnect(const NodeName& node) { disconnected_.push_back(node); }

  // Returns how many events it delivered, stopping at |limit|.
  size_t DeliverAll(size_t limit = std::numeric_limits<size_t>::max()) {
    size_t delivered = 0;
    for (; !queue_.empty() && delivered < limit; ++delivered) {
      auto item = std::move(queue_.front());
      queue_.pop();
      if (std::find(disconnected_.begin(), disconnected_.end(), item.first) !=
          disconnected_.end()) {
        continue;
      }
      for (auto& node : nodes_) {
        if (node->name() == item.first)
          node->node().AcceptMessage(std::move(item.second));
      }
    }
    return delivered;
  }

 private:
  std::vector<std::unique_ptr<TestNode>> nodes_;
  std::queue<std::pair<NodeName, ScopedMessage>> queue_;
  std::vector<NodeName> disconnected_;
  std::map<NodeName, size_t> posted_;
  bool basic_forms_ = false;
  size_t broadcasts_ = 0;
};

void TestNode::ForwardMessage(const NodeName& node, ScopedMessage message) {
  // As a node's channel names the peer a message came from.
  message->set_source_node(node == node_name_ ? kInvalidNodeName : node_name_);
  network_->Post(node, std::move(message));
}

void TestNode::BroadcastMessage(ScopedMessage message) {
  network_->Broadcast(std::move(message));
}

TEST(PortsNameTest, TextForm) {
  const struct {
    Name name;
    const char* text;
  } kCases[] = {
      {Name(0x1A2B, 0), "1A2B"},
      {Name(0xAB, 3), "AB.3"},
      {Name(0, 0), "0"},
  };
  for (const auto& c : kCases) {
    std::ostringstream stream;
    stream << c.name << " " << 10;
    EXPECT_EQ(std::string(c.text) + " 10", stream.str());
  }
}

// Bytes of an event of |type| and |size| addressed to a valid port.
std::vector<uint64_t> EventBytes(EventType type, size_t size) {
  std::vector<uint64_t> storage(size / 8 + 1, 0);
  EventHeader header = {};
  header.type = type;
  header.port_name = PortName(1, 1);
  memcpy(storage.data(), &header, sizeof(header));
  return storage;
}

TEST(PortsMessageTest, ParseChecksSizes) {
  const struct {
    EventType type;
    size_t num_bytes;
    bool ok;
  } kCases[] = {
      {EventType::kPortAccepted, 24, true},   {EventType::kPortAccepted, 25, false},
      {EventType::kObserveProxyAck, 31, false}, {EventType::kObserveProxyAck, 32, true},
      {EventType::kObserveClosure, 32, true}, {EventType::kObserveClosure, 40, true},
      {EventType::kObserveClosure, 36, false}, {EventType::kMergePort, 135, false},
      {static_cast<EventType>(6), 24, false},
  };
  for (const auto& c : kCases) {
    std::vector<uint64_t> bytes = EventBytes(c.type, c.num_bytes);
    size_t header = 99, payload = 99, ports = 99;
    EXPECT_EQ(c.ok, Message::Parse(bytes.data(), c.num_bytes, &header, &payload, &ports))
        << static_cast<int>(c.type) << " " << c.num_bytes;
    if (c.ok) {
      EXPECT_EQ(c.num_bytes, header);
      EXPECT_EQ(0u, payload);
      EXPECT_EQ(0u, ports);
    }
  }
  size_t header, payload, ports;
  EXPECT_FALSE(Message::Parse(EventBytes(EventType::kUser, 23).data(), 23, &header, &payload,
                              &ports));
}

TEST(PortsMessageTest, ParseUserMessages) {
  // A numbered user message with |num_ports| valid descriptors and names.
  auto make = [](uint32_t num_ports, size_t num_bytes) {
    std::vector<uint64_t> storage = EventBytes(EventType::kUser, num_bytes);
    char* bytes = reinterpret_cast<char*>(storage.data());
    UserEventData event = {};
    event.sequence_num = 1;
    event.num_ports = num_ports;
    memcpy(bytes + 24, &event, sizeof(event));
    for (uint32_t i = 0; i < num_ports && 40 + 112 * (i + 1) <= num_bytes; ++i) {
      PortDescriptor d;
      d.peer_node_name = d.referring_node_name = NodeName(1, 2);
      d.peer_port_name = d.referring_port_name = PortName(3, 4);
      d.next_sequence_num_to_send = d.next_sequence_num_to_receive = 1;
      memcpy(bytes + 40 + 96 * i, &d, sizeof(d));
      PortName name(5, i + 1);
      memcpy(bytes + 40 + 96 * num_ports + 16 * i, &name, sizeof(name));
    }
    return storage;
  };
  const struct {
    uint32_t num_ports;
    size_t num_bytes;
    bool ok;
    size_t payload;
  } kCases[] = {
      {0, 40, true, 0},      {0, 39, false, 0},    {0, 45, true, 5},
      {1, 151, false, 0},    {1, 152, true, 0},    {2, 264, true, 0},
      {65536, 65536 * 112 + 40, false, 0},
  };
  for (const auto& c : kCases) {
    std::vector<uint64_t> bytes = make(c.num_ports, c.num_bytes);
    size_t header, payload, ports;
    EXPECT_EQ(c.ok, Message::Parse(bytes.data(), c.num_bytes, &header, &payload, &ports))
        << c.num_ports << " " << c.num_bytes;
    if (c.ok) {
      EXPECT_EQ(40u + 96 * c.num_ports, header);
      EXPECT_EQ(16u * c.num_ports, ports);
      EXPECT_EQ(c.payload, payload);
    }
  }

  // 65535 ports are accepted when their bytes are there.
  std::vector<uint64_t> many = make(65535, 65535 * 112 + 40);
  size_t header, payload, ports;
  EXPECT_TRUE(Message::Parse(many.data(), 65535 * 112 + 40, &header, &payload, &ports));

  // What a receiver would trust is checked: a carried port without a name,
  // an unnumbered message, a bool flag that is not 0 or 1.
  std::vector<uint64_t> unnamed = make(1, 152);
  memset(reinterpret_cast<char*>(unnamed.data()) + 136, 0, 16);
  EXPECT_FALSE(Message::Parse(unnamed.data(), 152, &header, &payload, &ports));
  std::vector<uint64_t> unnumbered = make(0, 40);
  memset(reinterpret_cast<char*>(unnumbered.data()) + 24, 0, 8);
  EXPECT_FALSE(Message::Parse(unnumbered.data(), 40, &header, &payload, &ports));
  std::vector<uint64_t> bad_flag = make(1, 152);
  reinterpret_cast<char*>(bad_flag.data())[40 + 88] = 2;
  EXPECT_FALSE(Message::Parse(bad_flag.data(), 152, &header, &payload, &ports));
}

class RefuseAll : public MessageFilter {
 public:
  bool Match(const Message&) override { return false; }
};

// A sender counts a reference to the receiving port for each message while
// the port's reader takes its lock: the two must not share a cache line.
TEST(PortsPortTest, TheLockIsOnALineApartFromTheReferenceCount) {
  for (int i = 0; i < 8; ++i) {
    scoped_refptr<Port> port(new Port(1, 1));
    const uintptr_t object = reinterpret_cast<uintptr_t>(port.get());
    const uintptr_t lock = reinterpret_cast<uintptr_t>(&port->lock);
    EXPECT_EQ(0u, lock % 64);
    EXPECT_NE(object / 64, lock / 64);
  }
}

// However many ports name one port on a node, or may ask again at a death
// on one node, each is found while it does and none once it is listed
// elsewhere or gone.
TEST(PortsByNodeTest, FindsEveryPortNamingAPairHoweverManyDo) {
  using Named = PortsByNode::Named;
  constexpr uint64_t kPorts = 1000;
  const NodeName there(0xB, 1), elsewhere(0xD, 1);
  const PortName named(0xB, 7);
  PortsByNode index;
  std::unique_ptr<PortsByNode::Listing[]> listings(new PortsByNode::Listing[kPorts]);
  std::vector<PortName> all, proxies, kept;
  for (uint64_t i = 0; i < kPorts; ++i) {
    const PortName port(0xA, i + 1);
    std::vector<Named> now = {{there, named},
                              {NodeName(0xC, i + 1), kInvalidPortName},
                              {there, PortName(0xB, 100 + i)},
                              {there, named},
                              {there, kInvalidPortName}};
    std::vector<NodeName> asks_at;
    if (i % 2 == 0)
      asks_at = {there, there};
    index.Update(port, &listings[i], &now, &asks_at);
    EXPECT_EQ(3u, listings[i].size());
    all.push_back(port);
    (i % 2 == 0 ? proxies : kept).push_back(port);
  }
  EXPECT_EQ(all, index.NamingPort(there, named, false));
  std::vector<PortName> naming = index.Naming(there);
  std::sort(naming.begin(), naming.end());
  EXPECT_EQ(all, naming);
  std::vector<PortName> expected = proxies;
  expected.push_back(PortName(0xA, 2));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, index.NamingPort(there, PortName(0xB, 101), true));

  for (uint64_t i = 0; i < kPorts; ++i) {
    const PortName port(0xA, i + 1);
    if (i % 2 == 0) {
      index.Remove(port, &listings[i]);
      continue;
    }
    std::vector<Named> now = {{elsewhere, named}};
    std::vector<NodeName> asks_nowhere;
    index.Update(port, &listings[i], &now, &asks_nowhere);
  }
  EXPECT_TRUE(index.NamingPort(there, named, true).empty());
  EXPECT_TRUE(index.Naming(there).empty());
  EXPECT_EQ(kept, index.NamingPort(elsewhere, named, true));
  EXPECT_EQ(kept, index.MayHoldFrom(elsewhere));
  for (uint64_t i = 1; i < kPorts; i += 2)
    index.Remove(PortName(0xA, i + 1), &listings[i]);
  EXPECT_TRUE(index.NamingPort(elsewhere, named, false).empty());
}

TEST(PortsMessageQueueTest, DeliversInSequenceOrder) {
  MessageQueue queue(kInitialSequenceNum);
  bool has_next = true;
  for (uint64_t n : {3, 2}) {
    auto message = NewUserMessage(std::to_string(n));
    message->set_sequence_num(n);
    queue.AcceptMessage(std::move(message), &has_next);
    EXPECT_FALSE(has_next);
  }
  EXPECT_FALSE(queue.HasNextMessage());

  auto first = NewUserMessage("1");
  first->set_sequence_num(1);
  queue.AcceptMessage(std::move(first), &has_next);
  EXPECT_TRUE(has_next);

  RefuseAll refuse;
  ScopedMessage message;
  queue.GetNextMessage(&message, &refuse);
  EXPECT_FALSE(message);
  EXPECT_EQ(1u, queue.next_sequence_num());

  for (const char* expected : {"1", "2", "3"}) {
    queue.GetNextMessage(&message, nullptr);
    ASSERT_TRUE(message);
    EXPECT_EQ(expected, PayloadOf(message));
  }
  queue.GetNextMessage(&message, nullptr);
  EXPECT_FALSE(message);
}

// Takes the front message only if its recorded payload size is even, and
// says which way it decided.
class EvenSizeFilter : public MessageFilter {
 public:
  bool Match(const Message& message) override {
    read_message = true;
    return message.num_payload_bytes() % 2 == 0;
  }
  bool MatchSummary(const PayloadSummary& summary, const Message&) override {
    recorded = summary;
    return summary.num_payload_bytes % 2 == 0;
  }
  bool read_message = false;
  PayloadSummary recorded = {};
};

// The reader decides from what the message's maker recorded, kept in the
// queue beside the message even when it came behind a gap, and reads the
// message only when nothing was recorded.
TEST(PortsMessageQueueTest, AFilterDecidesFromTheRecordedSummaryWithoutTheMessage) {
  const struct {
    uint64_t sequence_num;
    const char* payload;
    bool recorded;
    uint32_t recorded_size;
  } kCases[] = {
      {2, "two", true, 4},  // parked behind the gap at 1
      {1, "one", true, 6},
      {3, "three", false, 0},
      {4, "four", true, 3},  // what was recorded wins over the bytes
  };
  MessageQueue queue(kInitialSequenceNum);
  bool has_next = false;
  for (const auto& c : kCases) {
    auto message = NewUserMessage(c.payload);
    message->set_sequence_num(c.sequence_num);
    if (c.recorded)
      message->set_payload_summary({c.recorded_size, c.recorded_size + 1, c.recorded_size + 2});
    queue.AcceptMessage(std::move(message), &has_next);
  }
  for (uint64_t n = 1; n <= 4; ++n) {
    const auto& c = *std::find_if(std::begin(kCases), std::end(kCases),
                                  [n](const auto& c) { return c.sequence_num == n; });
    SCOPED_TRACE(c.payload);
    EvenSizeFilter filter;
    ScopedMessage message;
    queue.GetNextMessage(&message, &filter);
    EXPECT_EQ(!c.recorded, filter.read_message);
    if (c.recorded) {
      EXPECT_EQ(c.recorded_size, filter.recorded.num_payload_bytes);
      EXPECT_EQ(c.recorded_size + 1, filter.recorded.header_size);
      EXPECT_EQ(c.recorded_size + 2, filter.recorded.num_handles);
    }
    const bool taken = c.recorded ? c.recorded_size % 2 == 0 : strlen(c.payload) % 2 == 0;
    EXPECT_EQ(taken, message != nullptr);
    if (!taken)
      queue.GetNextMessage(&message, nullptr);
    ASSERT_TRUE(message);
    EXPECT_EQ(c.payload, PayloadOf(message));
  }
}

// Around a gap, the queue names where the first message behind it and the
// last one in front of it came from, however many nodes the port heard from.
TEST(PortsMessageQueueTest, AGapNamesWhereTheMessagesAroundItCameFrom) {
  MessageQueue queue(kInitialSequenceNum);
  bool has_next = false;
  // Numbers 1-7 each from a node of its own; 8 is missing, 9 came from node 3.
  for (uint64_t n : {1, 2, 3, 4, 5, 6, 7, 9}) {
    auto message = NewUserMessage(std::to_string(n));
    message->set_sequence_num(n);
    message->set_source_node(NodeName(n == 9 ? 3 : n, 1));
    queue.AcceptMessage(std::move(message), &has_next);
  }
  NodeName after, before;
  bool has_before = false;
  // The gap follows what is still queued, then what was taken.
  for (uint64_t taken = 0; taken <= 7; ++taken) {
    SCOPED_TRACE(taken);
    ASSERT_TRUE(queue.GetGap(&after, &has_before, &before));
    EXPECT_EQ(NodeName(3, 1), after);
    EXPECT_TRUE(has_before);
    EXPECT_EQ(NodeName(7, 1), before);
    ScopedMessage message;
    queue.GetNextMessage(&message, nullptr);
    EXPECT_EQ(taken < 7, message != nullptr);
  }
}

TEST(PortsMessageQueueTest, UnsignalableQueueStaysQuiet) {
  MessageQueue queue(kInitialSequenceNum);
  queue.set_signalable(false);
  auto message = NewUserMessage("x");
  message->set_sequence_num(1);
  bool has_next = true;
  queue.AcceptMessage(std::move(message), &has_next);
  EXPECT_FALSE(has_next);
  EXPECT_TRUE(queue.HasNextMessage());
}

class PortsNodeTest : public testing::Test {
 protected:
  PortsNodeTest() {
    a_ = network_.AddNode(0xA);
    b_ = network_.AddNode(0xB);
    c_ = network_.AddNode(0xC);
  }

  // A pair with one end on each node.
  void CreateRemotePair(TestNode* n0, PortRef* p0, TestNode* n1, PortRef* p1) {
    ASSERT_EQ(OK, n0->node().CreateUninitializedPort(p0));
    ASSERT_EQ(OK, n1->node().CreateUninitializedPort(p1));
    ASSERT_EQ(OK, n0->node().InitializePort(*p0, n1->name(), p1->name()));
    ASSERT_EQ(OK, n1->node().InitializePort(*p1, n0->name(), p0->name()));
  }

  int Send(TestNode* node, const PortRef& port, const std::string& payload,
           const std::vector<PortName>& ports = {}) {
    return node->node().SendMessage(port, NewUserMessage(payload, ports));
  }

  // The next message's payload, "" when there is none.
  std::string Read(TestNode* node, const PortRef& port, int* rv = nullptr,
                   ScopedMessage* out = nullptr) {
    ScopedMessage message;
    int result = node->node().GetMessage(port, &message, nullptr);
    if (rv)
      *rv = result;
    std::string payload = message ? PayloadOf(message) : "";
    if (out)
      *out = std::move(message);
    return payload;
  }

  bool HasPort(TestNode* node, const PortName& name) {
    PortRef ref;
    return node->node().GetPort(name, &ref) == OK;
  }

  // Loses more nodes than |node| remembers lost, so that it forgets the
  // losses before; |high| keeps one call's nodes apart from another's.
  static void LoseMoreThanRemembered(Node& node, uint64_t high) {
    for (uint64_t i = 0; i <= LossMemory<NodeName>::kBound; ++i)
      ASSERT_EQ(OK, node.LostConnectionToNode(NodeName(high, i)));
  }

  TestNetwork network_;
  TestNode* a_;
  TestNode* b_;
  TestNode* c_;
};

TEST_F(PortsNodeTest, LocalPairDeliversAndReportsClosure) {
  PortRef x, y;
  ASSERT_EQ(OK, a_->node().CreatePortPair(&x, &y));
  for (const char* text : {"one", "two", "three"})
    EXPECT_EQ(OK, Send(a_, x, text));
  EXPECT_EQ(OK, a_->node().ClosePort(x));
  network_.DeliverAll();

  PortStatus status;
  ASSERT_EQ(OK, a_->node().GetStatus(y, &status));
  EXPECT_TRUE(status.has_messages);
  EXPECT_TRUE(status.peer_closed);
  EXPECT_TRUE(status.receiving_messages);

  EXPECT_EQ(ERROR_PORT_PEER_CLOSED, Send(a_, y, "late"));
  for (const char* text : {"one", "two", "three"})
    EXPECT_EQ(text, Read(a_, y));
  int rv;
  Read(a_, y, &rv);
  EXPECT_EQ(ERROR_PORT_PEER_CLOSED, rv);

  EXPECT_EQ(ERROR_PORT_STATE_UNEXPECTED, a_->node().ClosePort(x));
  EXPECT_EQ(OK, a_->node().ClosePort(y));
  EXPECT_TRUE(a_->node().CanShutdownCleanly());
}

TEST_F(PortsNodeTest, ClosingAnUninitializedPortSendsNothing) {
  PortRef port;
  ASSERT_EQ(OK, a_->node().CreateUninitializedPort(&port));
  EXPECT_EQ(OK, a_->node().ClosePort(port));
  EXPECT_FALSE(HasPort(a_, port.name()));
  EXPECT_TRUE(a_->node().CanShutdownCleanly());
}

TEST_F(PortsNodeTest, BadCarriedPortsFailTheSendAndAreClosed) {
  PortRef x, y, z, w;
  ASSERT_EQ(OK, a_->node().CreatePortPair(&x, &y));
  ASSERT_EQ(OK, a_->node().CreatePortPair(&z, &w));

  EXPECT_EQ(ERROR_PORT_CANNOT_SEND_ITSELF, Send(a_, x, "m", {x.name(), z.name()}));
  EXPECT_TRUE(HasPort(a_, x.name()));
  EXPECT_FALSE(HasPort(a_, z.name()));

  EXPECT_EQ(ERROR_PORT_CANNOT_SEND_ITS_PEER, Send(a_, x, "m", {y.name()}));
  EXPECT_FALSE(HasPort(a_, y.name()));
  network_.DeliverAll();
  PortStatus status;
  ASSERT_EQ(OK, a_->node().GetStatus(x, &status));
  EXPECT_TRUE(status.peer_closed);
}

TEST_F(PortsNodeTest, FailedSendGivesItsNumberToTheNextMessage) {
  PortRef x, y, z, w, v, u;
  CreateRemotePair(a_, &x, b_, &y);
  ASSERT_EQ(OK, a_->node().CreatePortPair(&z, &w));
  ASSERT_EQ(OK, a_->node().CreatePortPair(&v, &u));
  // z leaves with the first message; sending it again fails.
  EXPECT_EQ(OK, Send(a_, x, "first", {z.name()}));
  EXPECT_EQ(ERROR_PORT_STATE_UNEXPECTED, Send(a_, x, "again", {z.name()}));
  EXPECT_EQ(OK, Send(a_, x, "second"));
  network_.DeliverAll();
  EXPECT_EQ("first", Read(b_, y));
  EXPECT_EQ("second", Read(b_, y));
}

TEST_F(PortsNodeTest, MessagesToAMissingPortCloseTheirPorts) {
  PortRef x, y, z, w;
  CreateRemotePair(a_, &x, b_, &y);
  ASSERT_EQ(OK, a_->node().CreatePortPair(&z, &w));
  EXPECT_EQ(OK, b_->node().ClosePort(y));
  EXPECT_EQ(OK, Send(a_, x, "lost", {z.name()}));
  network_.DeliverAll();
  // z's new self on b was closed, so its peer w sees the closure.
  PortStatus status;
  ASSERT_EQ(OK, a_->node().GetStatus(w, &status));
  EXPECT_TRUE(status.peer_closed);
  EXPECT_TRUE(b_->node().CanShutdownCleanly());
}

TEST_F(PortsNodeTest, TransferredPortContinuesThePipeAndItsProxyGoes) {
  PortRef x, y, z, w;
  CreateRemotePair(a_, &x, b_, &y);
  ASSERT_EQ(OK, a_->node().CreatePortPair(&z, &w));
  EXPECT_EQ(OK, Send(a_, w, "before"));
  EXPECT_EQ(OK, Send(a_, x, "carrier", {z.name()}));
  EXPECT_EQ(OK, Send(a_, w, "during"));
  network_.DeliverAll();

  EXPECT_FALSE(HasPort(a_, z.name()));
  PortRef moved;
  std::string payload;
  ASSERT_TRUE(TakeCarriedPort(b_->node(), y, &moved, &payload));
  EXPECT_EQ("carrier", payload);
  EXPECT_EQ("before", Read(b_, moved));
  EXPECT_EQ("during", Read(b_, moved));

  EXPECT_EQ(OK, Send(b_, moved, "back"));
  network_.DeliverAll();
  EXPECT_EQ("back", Read(a_, w));
}

// A port that neither moves nor meets a loss keeps no history of its
// pipe, wherever its peer is; one that came from elsewhere does.
TEST_F(PortsNodeTest, OnlyAPortThatMovedKeepsAHistory) {
  PortRef x, y, z, w;
  CreateRemotePair(a_, &x, b_, &y);
  ASSERT_EQ(OK, a_->node().CreatePortPair(&z, &w));
  EXPECT_EQ(OK, Send(a_, x, "to b"));
  EXPECT_EQ(OK, Send(b_, y, "to a"));
  EXPECT_EQ(OK, Send(a_, z, "to w"));
  network_.DeliverAll();
  EXPECT_EQ("to b", Read(b_, y));
  EXPECT_EQ("to a", Read(a_, x));
  EXPECT_EQ("to w", Read(a_, w));
  EXPECT_EQ(OK, a_->node().ClosePort(w));
  network_.DeliverAll();
  for (const PortRef* port : {&x, &y, &z})
    EXPECT_FALSE(port->port()->HasHistoryForTesting()) << port->name();

  PortRef q, r, moved;
  ASSERT_EQ(OK, a_->node().CreatePortPair(&q, &r));
  EXPECT_EQ(OK, Send(a_, x, "carrier", {q.name()}));
  network_.DeliverAll();
  ASSERT_TRUE(TakeCarriedPort(b_->node(), y, &moved));
  EXPECT_TRUE(moved.port()->HasHistoryForTesting());
}

// A loss handled while a port arrives, once the port has been checked
// against the nodes lost, still finds it: the pipe ends.
TEST_F(PortsNodeTest, ALossWhileAPortArrivesEndsIt) {
  PortRef x, y;
  CreateRemotePair(a_, &x, b_, &y);
  auto carrier = NewUserMessage("carrier", {PortName(0xCC, 1)});
  carrier->set_sequence_num(1);
  carrier->set_source_node(b_->name());
  GetMutableEventHeader(carrier.get())->port_name = x.name();
  PortDescriptor* descriptor =
      GetMutablePortDescriptors(GetMutableEventData<UserEventData>(carrier.get()));
  descriptor->peer_node_name = c_->name();
  descriptor->peer_port_name = PortName(0xCA, 1);
  descriptor->referring_node_name = b_->name();
  descriptor->referring_port_name = PortName(0xCB, 1);
  descriptor->next_sequence_num_to_send = kInitialSequenceNum;
  descriptor->next_sequence_num_to_receive = kInitialSequenceNum;
  bool lost = false;
  a_->node().SetPortCheckedHookForTesting([this, &lost] {
    if (!lost)
      a_->node().LostConnectionToNode(c_->name());
    lost = true;
  });
  ASSERT_EQ(OK, a_->node().AcceptMessage(std::move(carrier)));
  a_->node().SetPortCheckedHookForTesting(nullptr);
  ASSERT_TRUE(lost);
  network_.DeliverAll();

  PortRef arrived;
  ASSERT_TRUE(TakeCarriedPort(a_->node(), x, &arrived));
  PortStatus status;
  ASSERT_EQ(OK, a_->node().GetStatus(arrived, &status));
  EXPECT_TRUE(status.peer_closed);
}

// A moved port whose peer closed, closing with all that came still unread,
// announces nothing: what it was told of has come, and there was no loss.
TEST_F(PortsNodeTest, MovedPortClosingWithWhatCameUnreadAnnouncesNothing) {
  PortRef x, y, z, w;
  CreateRemotePair(a_, &x, b_, &y);
  ASSERT_EQ(OK, a_->node().CreatePortPair(&z, &w));
  EXPECT_EQ(OK, Send(a_, x, "carrier", {z.name()}));
  network_.DeliverAll();
  PortRef moved;
  ASSERT_TRUE(TakeCarriedPort(b_->node(), y, &moved));
  EXPECT_EQ(OK, Send(a_, w, "one"));
  EXPECT_EQ(OK, Send(a_, w, "two"));
  EXPECT_EQ(OK, a_->node().ClosePort(w));
  network_.DeliverAll();
  PortStatus status;
  ASSERT_EQ(OK, b_->node().GetStatus(moved, &status));
  ASSERT_TRUE(status.peer_closed && status.has_messages);

  const size_t broadcasts = network_.broadcasts();
  EXPECT_EQ(OK, b_->node().ClosePort(moved));
  network_.DeliverAll();
  EXPECT_EQ(broadcasts, network_.broadcasts());
}

TEST_F(PortsNodeTest, PortArrivingInAnUnreadMessageStaysQuiet) {
  PortRef x, y, z, w;
  CreateRemotePair(a_, &x, b_, &y);
  ASSERT_EQ(OK, a_->node().CreatePortPair(&z, &w));
  EXPECT_EQ(OK, Send(a_, x, "carrier", {z.name()}));
  network_.DeliverAll();
  int changes = b_->status_changes();
  EXPECT_EQ(OK, Send(a_, w, "to the moved port"));
  network_.DeliverAll();
  EXPECT_EQ(changes, b_->status_changes());

  ScopedMessage carrier;
  Read(b_, y, nullptr, &carrier);
  EXPECT_EQ(OK, Send(a_, w, "now heard"));
  network_.DeliverAll();
  EXPECT_GT(b_->status_changes(), changes);
}

// Notes the first port the next message carries and leaves it queued.
class PeekPortFilter : public MessageFilter {
 public:
  bool Match(const Message& message) override {
    if (message.num_ports())
      port = message.ports()[0];
    return false;
  }
  PortName port;
};

TEST_F(PortsNodeTest, PortMergedAwayBeforeItsCarrierIsReadDoesNotFailTheReader) {
  PortRef x, y, z, w, c0, c1;
  CreateRemotePair(a_, &x, b_, &y);
  ASSERT_EQ(OK, a_->node().CreatePortPair(&z, &w));
  ASSERT_EQ(OK, Send(a_, x, "carrier", {z.name()}));
  network_.DeliverAll();

  PeekPortFilter peek;
  ScopedMessage none;
  ASSERT_EQ(OK, b_->node().GetMessage(y, &none, &peek));
  ASSERT_NE(kInvalidPortName, peek.port);

  // Another node merges with the port still inside the unread message.
  ASSERT_EQ(OK, c_->node().CreatePortPair(&c0, &c1));
  ASSERT_EQ(OK, c_->node().MergePorts(c0, b_->name(), peek.port));
  network_.DeliverAll();
  EXPECT_FALSE(HasPort(b_, peek.port));

  EXPECT_EQ("carrier", Read(b_, y));
}

TEST_F(PortsNodeTest, PortSentTwiceLeavesTwoProxiesThatBothGo) {
  PortRef ab0, ab1, bc0, bc1, z, w;
  CreateRemotePair(a_, &ab0, b_, &ab1);
  CreateRemotePair(b_, &bc0, c_, &bc1);
  ASSERT_EQ(OK, a_->node().CreatePortPair(&z, &w));

  EXPECT_EQ(OK, Send(a_, ab0, "hop1", {z.name()}));
  // Deliver only the first hop's message, then pass the port on at once.
  network_.DeliverAll();
  ScopedMessage hop1;
  Read(b_, ab1, nullptr, &hop1);
  PortName on_b = hop1->ports()[0];
  EXPECT_EQ(OK, Send(b_, bc0, "hop2", {on_b}));
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(OK, Send(a_, w, std::to_string(i)));
  network_.DeliverAll();

  EXPECT_FALSE(HasPort(a_, z.name()));
  EXPECT_FALSE(HasPort(b_, on_b));
  PortRef on_c;
  ASSERT_TRUE(TakeCarriedPort(c_->node(), bc1, &on_c));
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(std::to_string(i), Read(c_, on_c));
}

// A pipe end moved round three nodes a thousand times, each time the moment
// its carrier comes, so that its proxies' events chase it from node to
// node: none is stopped on its way, all sent meanwhile is read in order,
// and the chain goes, leaving the pipe's two ends beside the carriers.
TEST_F(PortsNodeTest, AThousandMovesAmongThreeNodesLeaveNoChain) {
  PortRef x, y;
  ASSERT_EQ(OK, a_->node().CreatePortPair(&x, &y));
  TestNode* nodes[] = {a_, b_, c_};
  PortRef out[3], in[3];
  CreateRemotePair(a_, &out[0], b_, &in[1]);
  CreateRemotePair(b_, &out[1], c_, &in[2]);
  CreateRemotePair(c_, &out[2], a_, &in[0]);
  PortRef moving = y;
  int at = 0;
  std::string to_moving, from_moving;
  for (int move = 0; move < 1000; ++move) {
    const std::string n = std::to_string(move) + ",";
    ASSERT_EQ(OK, Send(a_, x, n));
    to_moving += n;
    ASSERT_EQ(OK, Send(nodes[at], moving, n));
    from_moving += n;
    ASSERT_EQ(OK, Send(nodes[at], out[at], "carrier", {moving.name()}));
    at = (at + 1) % 3;
    while (!TakeCarriedPort(nodes[at]->node(), in[at], &moving))
      ASSERT_EQ(1u, network_.DeliverAll(1));
  }
  network_.DeliverAll();
  EXPECT_EQ(to_moving, ReadAll(nodes[at]->node(), moving));
  EXPECT_EQ(from_moving, ReadAll(a_->node(), x));
  for (TestNode* node : nodes) {
    EXPECT_EQ(2u + (node == a_) + (node == nodes[at]), node->node().GetPortCount())
        << node->name();
  }
}

TEST_F(PortsNodeTest, PortSentAfterItsPeerClosedIsRemovedWithoutObserveProxy) {
  PortRef x, y, z, w;
  CreateRemotePair(a_, &x, b_, &y);
  ASSERT_EQ(OK, a_->node().CreatePortPair(&z, &w));
  EXPECT_EQ(OK, Send(a_, w, "last words"));
  EXPECT_EQ(OK, a_->node().ClosePort(w));
  network_.DeliverAll();
  EXPECT_EQ(OK, Send(a_, x, "carrier", {z.name()}));
  network_.DeliverAll();

  EXPECT_FALSE(HasPort(a_, z.name()));
  PortRef moved;
  ASSERT_TRUE(TakeCarriedPort(b_->node(), y, &moved));
  EXPECT_EQ("last words", Read(b_, moved));
  int rv;
  Read(b_, moved, &rv);
  EXPECT_EQ(ERROR_PORT_PEER_CLOSED, rv);
}

TEST_F(PortsNodeTest, MergeLocalPortsJoinsTwoPairs) {
  PortRef a, b, c, d;
  ASSERT_EQ(OK, a_->node().CreatePortPair(&a, &b));
  ASSERT_EQ(OK, a_->node().CreatePortPair(&c, &d));
  EXPECT_EQ(OK, a_->node().MergeLocalPorts(b, c));
  EXPECT_EQ(OK, Send(a_, a, "across"));
  network_.DeliverAll();
  EXPECT_EQ("across", Read(a_, d));
  EXPECT_FALSE(HasPort(a_, b.name()));
  EXPECT_FALSE(HasPort(a_, c.name()));
}

TEST_F(PortsNodeTest, MergeRefusesPeersAndPortsThatSent) {
  PortRef a, b, c, d;
  ASSERT_EQ(OK, a_->node().CreatePortPair(&a, &b));
  EXPECT_EQ(ERROR_PORT_STATE_UNEXPECTED, a_->node().MergeLocalPorts(a, b));
  EXPECT_FALSE(HasPort(a_, a.name()));
  EXPECT_FALSE(HasPort(a_, b.name()));

  ASSERT_EQ(OK, a_->node().CreatePortPair(&a, &b));
  ASSERT_EQ(OK, a_->node().CreatePortPair(&c, &d));
  EXPECT_EQ(OK, Send(a_, b, "sent"));
  EXPECT_EQ(ERROR_PORT_STATE_UNEXPECTED, a_->node().MergeLocalPorts(b, c));
  EXPECT_FALSE(HasPort(a_, b.name()));
  EXPECT_FALSE(HasPort(a_, c.name()));
}

TEST_F(PortsNodeTest, MergePortsAcrossNodes) {
  PortRef a, b, c, d;
  ASSERT_EQ(OK, a_->node().CreatePortPair(&a, &b));
  ASSERT_EQ(OK, b_->node().CreatePortPair(&c, &d));
  EXPECT_EQ(OK, a_->node().MergePorts(b, b_->name(), c.name()));
  network_.DeliverAll();
  EXPECT_EQ(OK, Send(a_, a, "a to d"));
  EXPECT_EQ(OK, Send(b_, d, "d to a"));
  network_.DeliverAll();
  EXPECT_EQ("a to d", Read(b_, d));
  EXPECT_EQ("d to a", Read(a_, a));
  EXPECT_FALSE(HasPort(a_, b.name()));
  EXPECT_FALSE(HasPort(b_, c.name()));
}

TEST_F(PortsNodeTest, LostNodeClosesPeersAfterWhatArrived) {
  PortRef x, y;
  CreateRemotePair(a_, &x, b_, &y);
  EXPECT_EQ(OK, Send(b_, y, "arrived"));
  network_.DeliverAll();
  network_.Disconnect(b_->name());
  EXPECT_EQ(OK, a_->node().LostConnectionToNode(b_->name()));
  EXPECT_EQ("arrived", Read(a_, x));
  int rv;
  Read(a_, x, &rv);
  EXPECT_EQ(ERROR_PORT_PEER_CLOSED, rv);
}

TEST_F(PortsNodeTest, LostNodeErasesProxiesAndBroadcastsTheirDeath) {
  PortRef x, y, z, w;
  CreateRemotePair(a_, &x, b_, &y);
  ASSERT_EQ(OK, a_->node().CreatePortPair(&z, &w));
  network_.Disconnect(b_->name());
  // z leaves for b but never hears back: it stays a buffering proxy.
  EXPECT_EQ(OK, Send(a_, x, "carrier", {z.name()}));
  network_.DeliverAll();
  EXPECT_TRUE(HasPort(a_, z.name()));

  EXPECT_EQ(OK, a_->node().LostConnectionToNode(b_->name()));
  network_.DeliverAll();
  EXPECT_FALSE(HasPort(a_, z.name()));
  PortStatus status;
  ASSERT_EQ(OK, a_->node().GetStatus(w, &status));
  EXPECT_TRUE(status.peer_closed);
}

TEST_F(PortsNodeTest, ShutdownWithLocalPorts) {
  PortRef x, y, r0, r1;
  ASSERT_EQ(OK, a_->node().CreatePortPair(&x, &y));
  EXPECT_FALSE(a_->node().CanShutdownCleanly(Node::ShutdownPolicy::DISALLOW_LOCAL_PORTS));
  EXPECT_TRUE(a_->node().CanShutdownCleanly(Node::ShutdownPolicy::ALLOW_LOCAL_PORTS));

  // A port on its way to another node blocks it.
  CreateRemotePair(a_, &r0, b_, &r1);
  network_.Disconnect(b_->name());
  EXPECT_EQ(OK, Send(a_, r0, "carrier", {x.name()}));
  EXPECT_FALSE(a_->node().CanShutdownCleanly(Node::ShutdownPolicy::ALLOW_LOCAL_PORTS));
}

// Builds a numbered message to |port| on |node| as a peer would send it.
ScopedMessage PeerMessage(const PortName& port, uint64_t sequence_num) {
  auto message = NewUserMessage(std::to_string(sequence_num));
  message->set_sequence_num(sequence_num);
  GetMutableEventHeader(message.get())->port_name = port;
  return message;
}

TEST_F(PortsNodeTest, PeerCannotGrowTheOutOfOrderBacklogWithoutBound) {
  PortRef x, y;
  CreateRemotePair(a_, &x, b_, &y);
  for (uint64_t n = 2; n < 2 + Node::kMaxOutOfOrderMessages; ++n)
    ASSERT_EQ(OK, a_->node().AcceptMessage(PeerMessage(x.name(), n)));
  // One more behind the gap is refused; the gap itself is still welcome.
  EXPECT_EQ(OK, a_->node().AcceptMessage(PeerMessage(x.name(), 9999999)));
  EXPECT_EQ(OK, a_->node().AcceptMessage(PeerMessage(x.name(), 1)));
  EXPECT_EQ("1", Read(a_, x));
  EXPECT_EQ("2", Read(a_, x));

  // A number already handed out never lands in the queue.
  EXPECT_EQ(OK, a_->node().AcceptMessage(PeerMessage(x.name(), 1)));
  EXPECT_EQ("3", Read(a_, x));
}

// A message from |source| numbered |sequence_num| for |port|, carrying
// ports whose peers are on |source|; its number is its payload unless one
// is given.
ScopedMessage CarrierFrom(const NodeName& source,
                          const PortName& port,
                          uint64_t sequence_num,
                          const std::vector<PortName>& carried,
                          const std::string& payload = std::string()) {
  auto message = NewUserMessage(payload.empty() ? std::to_string(sequence_num) : payload, carried);
  message->set_sequence_num(sequence_num);
  message->set_source_node(source);
  GetMutableEventHeader(message.get())->port_name = port;
  PortDescriptor* descriptors =
      GetMutablePortDescriptors(GetMutableEventData<UserEventData>(message.get()));
  for (size_t i = 0; i < carried.size(); ++i) {
    descriptors[i].peer_node_name = descriptors[i].referring_node_name = source;
    descriptors[i].peer_port_name = descriptors[i].referring_port_name = PortName(9, i + 1);
    descriptors[i].next_sequence_num_to_send = kInitialSequenceNum;
    descriptors[i].next_sequence_num_to_receive = kInitialSequenceNum;
  }
  return message;
}

// Once the peer's node is lost, nothing can fill a gap: what waits behind
// one goes, with the ports it carries, even when a closure had promised
// more; what arrived in sequence stays readable.
TEST_F(PortsNodeTest, LostNodeDropsWhatWaitsBehindAGap) {
  for (bool closure_first : {false, true}) {
    PortRef x, y;
    CreateRemotePair(a_, &x, b_, &y);
    network_.Disconnect(b_->name());
    if (closure_first) {
      ObserveClosureEventData closure;
      closure.last_sequence_num = 1000;
      auto event = std::unique_ptr<TestMessage>(
          new TestMessage(sizeof(EventHeader) + sizeof(closure)));
      GetMutableEventHeader(event.get())->type = EventType::kObserveClosure;
      GetMutableEventHeader(event.get())->port_name = x.name();
      *GetMutableEventData<ObserveClosureEventData>(event.get()) = closure;
      ASSERT_EQ(OK, a_->node().AcceptMessage(std::move(event)));
    }
    const PortName in_sequence(closure_first, 1), behind_gap(closure_first, 3);
    ASSERT_EQ(OK, a_->node().AcceptMessage(CarrierFrom(b_->name(), x.name(), 1, {in_sequence})));
    ASSERT_EQ(OK, a_->node().AcceptMessage(CarrierFrom(b_->name(), x.name(), 3, {behind_gap})));
    EXPECT_TRUE(HasPort(a_, behind_gap));
    EXPECT_EQ(1u, a_->node().GetOutOfOrderBacklog(b_->name()).messages);

    EXPECT_EQ(OK, a_->node().LostConnectionToNode(b_->name()));
    EXPECT_FALSE(HasPort(a_, behind_gap));
    EXPECT_EQ(0u, a_->node().GetOutOfOrderBacklog(b_->name()).messages);
    EXPECT_TRUE(HasPort(a_, in_sequence));
    EXPECT_EQ("1", Read(a_, x));
    int rv;
    Read(a_, x, &rv);
    EXPECT_EQ(ERROR_PORT_PEER_CLOSED, rv);
    EXPECT_EQ(OK, a_->node().ClosePort(x));
  }
}

// What a lost node that was no route parked behind a gap a route still
// there can fill stays, as the node may be where the peer went: it is read
// once the gap fills, or goes with the ports it carries once the gap
// cannot fill any more. Other nodes' messages are kept as they were.
TEST_F(PortsNodeTest, WhatALostNodeParkedStaysWhileALiveRouteCanFillTheGap) {
  PortRef local0, local1, remote, remote_peer;
  ASSERT_EQ(OK, a_->node().CreatePortPair(&local0, &local1));
  CreateRemotePair(a_, &remote, c_, &remote_peer);
  const PortName on_local(5, 1), on_remote(5, 2), from_c(5, 3);
  ASSERT_EQ(OK, a_->node().AcceptMessage(CarrierFrom(b_->name(), local0.name(), 3, {on_local})));
  ASSERT_EQ(OK, a_->node().AcceptMessage(CarrierFrom(b_->name(), remote.name(), 2, {on_remote})));
  ASSERT_EQ(OK, a_->node().AcceptMessage(CarrierFrom(c_->name(), local0.name(), 4, {from_c})));
  EXPECT_EQ(2u, a_->node().GetOutOfOrderBacklog(b_->name()).messages);

  EXPECT_EQ(OK, a_->node().LostConnectionToNode(b_->name()));
  EXPECT_EQ(2u, a_->node().GetOutOfOrderBacklog(b_->name()).messages);
  for (const PortRef* port : {&local0, &remote}) {
    PortStatus status;
    ASSERT_EQ(OK, a_->node().GetStatus(*port, &status));
    EXPECT_FALSE(status.peer_closed);
  }
  // The local peer fills its gap: what the lost node parked is read.
  EXPECT_EQ(OK, Send(a_, local1, "still"));
  EXPECT_EQ(OK, Send(a_, local1, "2"));
  EXPECT_EQ("still", Read(a_, local0));
  EXPECT_EQ("2", Read(a_, local0));
  ScopedMessage parked;
  EXPECT_EQ("3", Read(a_, local0, nullptr, &parked));
  EXPECT_TRUE(HasPort(a_, on_local));
  EXPECT_EQ(1u, a_->node().GetOutOfOrderBacklog(b_->name()).messages);
  // The remote peer closes having sent nothing: the gap cannot fill.
  EXPECT_EQ(OK, c_->node().ClosePort(remote_peer));
  network_.DeliverAll();
  EXPECT_EQ(0u, a_->node().GetOutOfOrderBacklog(b_->name()).messages);
  EXPECT_FALSE(HasPort(a_, on_remote));
  EXPECT_EQ("4", Read(a_, local0));
  EXPECT_TRUE(HasPort(a_, from_c));
  EXPECT_EQ(OK, a_->node().ClosePort(remote));
}

// A port on its way elsewhere holds nothing its lost old peer parked:
// nothing else could fill the gap in front of it.
TEST_F(PortsNodeTest, LostPeerLeavesNothingParkedOnAPortThatLeft) {
  PortRef x, y, carrier, carrier_peer;
  CreateRemotePair(a_, &x, b_, &y);
  CreateRemotePair(a_, &carrier, c_, &carrier_peer);
  network_.Disconnect(c_->name());
  ASSERT_EQ(OK, Send(a_, carrier, "x", {x.name()}));
  const PortName parked(6, 3);
  ASSERT_EQ(OK, a_->node().AcceptMessage(CarrierFrom(b_->name(), x.name(), 2, {parked})));
  EXPECT_EQ(1u, a_->node().GetOutOfOrderBacklog(b_->name()).messages);

  EXPECT_EQ(OK, a_->node().LostConnectionToNode(b_->name()));
  EXPECT_EQ(0u, a_->node().GetOutOfOrderBacklog(b_->name()).messages);
  EXPECT_FALSE(HasPort(a_, parked));
}

// When the node a pipe's messages came by last is lost and the next one
// comes by a later route behind a gap, that gap cannot fill: the pipe
// ends after what came in sequence.
TEST_F(PortsNodeTest, GapOnlyALostRouteCouldFillEndsThePipe) {
  PortRef x, y;
  CreateRemotePair(a_, &x, b_, &y);
  // y moved on to c.
  std::unique_ptr<TestMessage> moved(
      new TestMessage(sizeof(EventHeader) + sizeof(ObserveProxyEventData)));
  GetMutableEventHeader(moved.get())->type = EventType::kObserveProxy;
  GetMutableEventHeader(moved.get())->port_name = x.name();
  ObserveProxyEventData* data = GetMutableEventData<ObserveProxyEventData>(moved.get());
  data->proxy_node_name = b_->name();
  data->proxy_port_name = y.name();
  data->proxy_to_node_name = c_->name();
  data->proxy_to_port_name = PortName(7, 1);
  ASSERT_EQ(OK, a_->node().AcceptMessage(std::move(moved)));
  ASSERT_EQ(OK, a_->node().AcceptMessage(CarrierFrom(b_->name(), x.name(), 1, {})));
  EXPECT_EQ(OK, a_->node().LostConnectionToNode(b_->name()));

  const PortName carried(6, 4);
  ASSERT_EQ(OK, a_->node().AcceptMessage(CarrierFrom(c_->name(), x.name(), 3, {carried})));
  EXPECT_FALSE(HasPort(a_, carried));
  EXPECT_EQ(0u, a_->node().GetOutOfOrderBacklog(c_->name()).messages);
  EXPECT_EQ("1", Read(a_, x));
  int rv;
  Read(a_, x, &rv);
  EXPECT_EQ(ERROR_PORT_PEER_CLOSED, rv);
}

// A peer merges into a local pair, so that a proxy here forwards its
// messages to the pair's end, and then moves that end's peer to itself and
// parks a message behind a gap: only the proxy could fill it. When the
// proxy's messages come from the lost peer as well, it goes, nothing is
// left parked and the pipe ends; when they come from a node still there,
// the proxy stays and brings what is missing, and goes with the pipe.
TEST_F(PortsNodeTest, GapOnlyAProxyHereCouldFillAfterALostPeer) {
  // A node lost once stays lost: each case loses a peer of its own.
  TestNode* d = network_.AddNode(0xD);
  network_.Disconnect(b_->name());
  network_.Disconnect(c_->name());
  network_.Disconnect(d->name());
  for (bool proxied_from_lost_peer : {true, false}) {
    SCOPED_TRACE(proxied_from_lost_peer ? "proxied from the lost peer" : "proxied from another");
    TestNode* const lost = proxied_from_lost_peer ? b_ : d;
    PortRef p0, p1;
    ASSERT_EQ(OK, a_->node().CreatePortPair(&p0, &p1));
    const PortName merged(9, 1 + 8 * proxied_from_lost_peer), there(9, 2), from(9, 3);
    auto event = [&](const PortName& to, EventType type, const void* data, size_t size) {
      std::unique_ptr<TestMessage> message(new TestMessage(sizeof(EventHeader) + size));
      GetMutableEventHeader(message.get())->type = type;
      GetMutableEventHeader(message.get())->port_name = to;
      memcpy(GetMutableEventHeader(message.get()) + 1, data, size);
      message->set_source_node(lost->name());
      return message;
    };
    const NodeName& proxied_from = proxied_from_lost_peer ? lost->name() : c_->name();
    MergePortEventData merge = {};
    merge.new_port_name = merged;
    merge.new_port_descriptor.peer_node_name = lost->name();
    merge.new_port_descriptor.peer_port_name = there;
    merge.new_port_descriptor.referring_node_name = proxied_from;
    merge.new_port_descriptor.referring_port_name = from;
    merge.new_port_descriptor.next_sequence_num_to_send = kInitialSequenceNum;
    merge.new_port_descriptor.next_sequence_num_to_receive = kInitialSequenceNum;
    ASSERT_EQ(OK, a_->node().AcceptMessage(
                      event(p1.name(), EventType::kMergePort, &merge, sizeof(merge))));
    network_.DeliverAll();
    ObserveProxyEventData moved = {};
    moved.proxy_node_name = a_->name();
    moved.proxy_port_name = p1.name();
    moved.proxy_to_node_name = lost->name();
    moved.proxy_to_port_name = there;
    ASSERT_EQ(OK, a_->node().AcceptMessage(
                      event(p0.name(), EventType::kObserveProxy, &moved, sizeof(moved))));
    network_.DeliverAll();
    const PortName carried(9, 4 + 8 * proxied_from_lost_peer);
    ASSERT_EQ(OK, a_->node().AcceptMessage(CarrierFrom(lost->name(), p0.name(), 2, {carried})));
    EXPECT_EQ(1u, a_->node().GetOutOfOrderBacklog(lost->name()).messages);

    EXPECT_EQ(OK, a_->node().LostConnectionToNode(lost->name()));
    network_.DeliverAll();
    int rv;
    if (proxied_from_lost_peer) {
      EXPECT_EQ(0u, a_->node().GetTotalOutOfOrderBacklog().messages);
      EXPECT_FALSE(HasPort(a_, carried));
      EXPECT_FALSE(HasPort(a_, merged));
    } else {
      ASSERT_EQ(OK, a_->node().AcceptMessage(CarrierFrom(c_->name(), merged, 1, {})));
      network_.DeliverAll();
      EXPECT_EQ("1", Read(a_, p0));
      EXPECT_EQ("2", Read(a_, p0));
      PortRef carried_ref;
      ASSERT_EQ(OK, a_->node().GetPort(carried, &carried_ref));
      EXPECT_EQ(OK, a_->node().ClosePort(carried_ref));
    }
    Read(a_, p0, &rv);
    EXPECT_EQ(ERROR_PORT_PEER_CLOSED, rv);
    EXPECT_EQ(OK, a_->node().ClosePort(p0));
    EXPECT_EQ(0u, a_->node().GetPortCount());
  }
}

// A peer that vanishes leaves nothing parked, even when it named routes in
// front of what it parked that will never send: by moving its end away and
// back, or in the descriptor of a port it sent.
TEST_F(PortsNodeTest, RoutesALostPeerNamedKeepNothingItParked) {
  const NodeName made_up(0x5EED, 1);
  for (bool by_descriptor : {false, true}) {
    SCOPED_TRACE(by_descriptor);
    // A node once lost stays lost: each row loses its own.
    TestNode* const peer = by_descriptor ? c_ : b_;
    PortRef x, y, target;
    CreateRemotePair(a_, &x, peer, &y);
    target = x;
    if (by_descriptor) {
      const PortName sent(8, 1);
      ScopedMessage carrier = CarrierFrom(peer->name(), x.name(), 1, {sent});
      GetMutablePortDescriptors(GetMutableEventData<UserEventData>(carrier.get()))
          ->referring_node_name = made_up;
      ASSERT_EQ(OK, a_->node().AcceptMessage(std::move(carrier)));
      ASSERT_EQ(OK, a_->node().GetPort(sent, &target));
    } else {
      auto moved = [&](const NodeName& from, const PortName& from_port, const NodeName& to,
                       const PortName& to_port) {
        std::unique_ptr<TestMessage> event(
            new TestMessage(sizeof(EventHeader) + sizeof(ObserveProxyEventData)));
        GetMutableEventHeader(event.get())->type = EventType::kObserveProxy;
        GetMutableEventHeader(event.get())->port_name = x.name();
        ObserveProxyEventData* data = GetMutableEventData<ObserveProxyEventData>(event.get());
        data->proxy_node_name = from;
        data->proxy_port_name = from_port;
        data->proxy_to_node_name = to;
        data->proxy_to_port_name = to_port;
        event->set_source_node(peer->name());
        return a_->node().AcceptMessage(std::move(event));
      };
      ASSERT_EQ(OK, moved(peer->name(), y.name(), made_up, PortName(7, 1)));
      ASSERT_EQ(OK, moved(made_up, PortName(7, 1), peer->name(), PortName(7, 2)));
    }
    const PortName parked(6, 5 + by_descriptor);
    ASSERT_EQ(OK, a_->node().AcceptMessage(CarrierFrom(peer->name(), target.name(), 3, {parked})));
    EXPECT_EQ(1u, a_->node().GetOutOfOrderBacklog(peer->name()).messages);

    EXPECT_EQ(OK, a_->node().LostConnectionToNode(peer->name()));
    EXPECT_EQ(0u, a_->node().GetOutOfOrderBacklog(peer->name()).messages);
    EXPECT_FALSE(HasPort(a_, parked));
    int rv;
    Read(a_, target, &rv);
    EXPECT_EQ(ERROR_PORT_PEER_CLOSED, rv);
    EXPECT_EQ(OK, a_->node().ClosePort(target));
    if (by_descriptor) {
      EXPECT_EQ(OK, a_->node().ClosePort(x));
    }
  }
}

// A loss looks only at the ports that name the lost node: none for a node
// no port knows, a few for one that holds one pipe's end, however many
// other pipes there are, to other nodes or within this one.
TEST_F(PortsNodeTest, ALossVisitsOnlyThePortsNamingTheNode) {
  std::vector<std::pair<PortRef, PortRef>> pipes(100);
  for (auto& pipe : pipes)
    CreateRemotePair(a_, &pipe.first, b_, &pipe.second);
  std::vector<std::pair<PortRef, PortRef>> local_pipes(100);
  for (auto& pipe : local_pipes)
    ASSERT_EQ(OK, a_->node().CreatePortPair(&pipe.first, &pipe.second));
  PortRef x, y;
  CreateRemotePair(a_, &x, c_, &y);
  network_.DeliverAll();
  const size_t before = a_->node().GetPortsVisitedByLossesForTesting();
  for (uint64_t i = 0; i < 50; ++i)
    EXPECT_EQ(OK, a_->node().LostConnectionToNode(NodeName(0x1A7E, i)));
  EXPECT_EQ(before, a_->node().GetPortsVisitedByLossesForTesting());

  EXPECT_EQ(OK, a_->node().LostConnectionToNode(c_->name()));
  EXPECT_LE(a_->node().GetPortsVisitedByLossesForTesting() - before, 4u);
  PortStatus status;
  ASSERT_EQ(OK, a_->node().GetStatus(x, &status));
  EXPECT_TRUE(status.peer_closed);
  ASSERT_EQ(OK, a_->node().GetStatus(pipes[0].first, &status));
  EXPECT_FALSE(status.peer_closed);
  EXPECT_EQ(OK, a_->node().ClosePort(x));
  for (auto& pipe : pipes) {
    EXPECT_EQ(OK, a_->node().ClosePort(pipe.first));
    EXPECT_EQ(OK, b_->node().ClosePort(pipe.second));
  }
  for (auto& pipe : local_pipes) {
    EXPECT_EQ(OK, a_->node().ClosePort(pipe.first));
    EXPECT_EQ(OK, a_->node().ClosePort(pipe.second));
  }
}

// A node whose connection ended is no peer of the basic forms until its
// loss is handled, whatever names it, and then while its loss is
// remembered or a port here names it, however many nodes were lost since,
// whether unmarked before its loss was handled or not, and is known lost
// as long; introduced again, it reads as one.
TEST_F(PortsNodeTest, AnEndedNodeIsNoBasicPeerWhileAPortNamesItWhateverWasLostSince) {
  struct Case {
    bool named;
    bool unmarked_first;
    bool basic_after_losses;
  };
  const Case cases[] = {{true, true, false}, {true, false, false}, {false, true, true}};
  Node& node = a_->node();
  uint64_t next = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.named << c.unmarked_first);
    const NodeName peer(0xB1, next++);
    node.SetPeerReadsExtendedEvents(peer, false);
    EXPECT_TRUE(node.IsBasicPeerForTesting(peer));
    PortRef port;
    if (c.named) {
      ASSERT_EQ(OK, node.CreateUninitializedPort(&port));
      ASSERT_EQ(OK, node.InitializePort(port, peer, PortName(0xB1, 1)));
    }
    if (c.unmarked_first) {
      node.UnmarkPeer(peer);
      EXPECT_FALSE(node.IsBasicPeerForTesting(peer));
    }
    EXPECT_EQ(OK, node.LostConnectionToNode(peer));
    // Named or not, while the loss is remembered.
    EXPECT_FALSE(node.IsBasicPeerForTesting(peer));
    for (int i = 0; i < 200; ++i)
      EXPECT_EQ(OK, node.LostConnectionToNode(NodeName(0x1A7E, next++)));
    // The known limit: with no port here naming it, a lost node reads as
    // one of the basic forms again, as one not yet introduced does, not
    // mended as nothing here or in what names it later tells the two
    // apart without asking the broker.
    EXPECT_EQ(c.basic_after_losses, node.IsBasicPeerForTesting(peer));
    EXPECT_EQ(c.named, node.WasLost(peer));
    if (c.named) {
      EXPECT_EQ(OK, node.ClosePort(port));
      // The same limit, once its last port here went.
      EXPECT_TRUE(node.IsBasicPeerForTesting(peer));
      EXPECT_FALSE(node.WasLost(peer));
    }
  }
  // Introduced again while a port still names it.
  const NodeName peer(0xB1, next++);
  PortRef port;
  ASSERT_EQ(OK, node.CreateUninitializedPort(&port));
  ASSERT_EQ(OK, node.InitializePort(port, peer, PortName(0xB1, 1)));
  node.UnmarkPeer(peer);
  EXPECT_EQ(OK, node.LostConnectionToNode(peer));
  EXPECT_FALSE(node.IsBasicPeerForTesting(peer));
  node.SetPeerReadsExtendedEvents(peer, false);
  EXPECT_TRUE(node.IsBasicPeerForTesting(peer));
  EXPECT_EQ(OK, node.ClosePort(port));
}

// A node lost while the ends of many local pipes were on their way to it
// ends every pipe, each proxy left there looking only at the ports that
// name it: the departure visits ports in proportion to the ends, not their
// square.
TEST_F(PortsNodeTest, ADepartureVisitsPortsInProportionToWhatItHeld) {
  constexpr size_t kEnds = 200;
  PortRef x, y;
  CreateRemotePair(a_, &x, b_, &y);
  network_.Disconnect(b_->name());
  std::vector<PortRef> kept(kEnds);
  for (PortRef& end : kept) {
    PortRef sent;
    ASSERT_EQ(OK, a_->node().CreatePortPair(&end, &sent));
    ASSERT_EQ(OK, Send(a_, x, "end", {sent.name()}));
  }
  network_.DeliverAll();
  const size_t before = a_->node().GetPortsVisitedByLossesForTesting();
  EXPECT_EQ(OK, a_->node().LostConnectionToNode(b_->name()));
  network_.DeliverAll();
  EXPECT_LE(a_->node().GetPortsVisitedByLossesForTesting() - before, 10 * kEnds);
  for (const PortRef& end : kept) {
    PortStatus status;
    ASSERT_EQ(OK, a_->node().GetStatus(end, &status));
    EXPECT_TRUE(status.peer_closed);
    EXPECT_EQ(OK, a_->node().ClosePort(end));
  }
  EXPECT_EQ(OK, a_->node().ClosePort(x));
  network_.DeliverAll();
  EXPECT_EQ(0u, a_->node().GetPortCount());
}

// A node that was never a route of a port parks nothing that keeps the
// port waiting once its peer is lost.
TEST_F(PortsNodeTest, LostPeerClosesThoughANodeNeverARouteParkedPastIt) {
  PortRef x, y;
  CreateRemotePair(a_, &x, b_, &y);
  const PortName parked(6, 7);
  ASSERT_EQ(OK, a_->node().AcceptMessage(CarrierFrom(b_->name(), x.name(), 1, {})));
  ASSERT_EQ(OK, a_->node().AcceptMessage(CarrierFrom(c_->name(), x.name(), 1000, {parked})));

  EXPECT_EQ(OK, a_->node().LostConnectionToNode(b_->name()));
  EXPECT_FALSE(HasPort(a_, parked));
  EXPECT_EQ(0u, a_->node().GetOutOfOrderBacklog(c_->name()).messages);
  EXPECT_EQ("1", Read(a_, x));
  int rv;
  Read(a_, x, &rv);
  EXPECT_EQ(ERROR_PORT_PEER_CLOSED, rv);
  EXPECT_EQ(OK, a_->node().ClosePort(x));
}

// A closure frees at once what is parked past its last number, with the
// ports it carries; what it still promises stays and is read.
TEST_F(PortsNodeTest, ClosureFreesWhatIsParkedPastItsLast) {
  PortRef x, y;
  CreateRemotePair(a_, &x, b_, &y);
  const PortName promised(6, 1), past_last(6, 2);
  ASSERT_EQ(OK, a_->node().AcceptMessage(CarrierFrom(b_->name(), x.name(), 2, {promised})));
  ASSERT_EQ(OK, a_->node().AcceptMessage(CarrierFrom(b_->name(), x.name(), 4, {past_last})));
  std::unique_ptr<TestMessage> closure(
      new TestMessage(sizeof(EventHeader) + sizeof(ObserveClosureEventData)));
  GetMutableEventHeader(closure.get())->type = EventType::kObserveClosure;
  GetMutableEventHeader(closure.get())->port_name = x.name();
  GetMutableEventData<ObserveClosureEventData>(closure.get())->last_sequence_num = 2;
  ASSERT_EQ(OK, a_->node().AcceptMessage(std::move(closure)));
  EXPECT_FALSE(HasPort(a_, past_last));
  EXPECT_EQ(1u, a_->node().GetOutOfOrderBacklog(b_->name()).messages);

  ASSERT_EQ(OK, a_->node().AcceptMessage(CarrierFrom(b_->name(), x.name(), 1, {})));
  EXPECT_EQ("1", Read(a_, x));
  EXPECT_EQ("2", Read(a_, x));
  EXPECT_TRUE(HasPort(a_, promised));
  int rv;
  Read(a_, x, &rv);
  EXPECT_EQ(ERROR_PORT_PEER_CLOSED, rv);
}

ScopedMessage ClosureTo(const PortName& port, uint64_t last_sequence_num) {
  std::unique_ptr<TestMessage> closure(
      new TestMessage(sizeof(EventHeader) + sizeof(ObserveClosureEventData)));
  GetMutableEventHeader(closure.get())->type = EventType::kObserveClosure;
  GetMutableEventHeader(closure.get())->port_name = port;
  GetMutableEventData<ObserveClosureEventData>(closure.get())->last_sequence_num =
      last_sequence_num;
  return closure;
}

// A closing that names an end below what came in sequence, as one a loss
// makes along a path the sender no longer took does, ends the pipe after
// what came, within an end the port had: it reads that, then sees its peer
// closed.
TEST_F(PortsNodeTest, AClosingBelowWhatCameEndsThePipeAfterWhatCame) {
  const struct {
    const char* what;
    uint64_t end_before;  // a closing's end before anything came, or 0
    uint64_t came;        // 1 to |came| come in sequence
    int read;             // read before the closing
    uint64_t last;
    const char* read_after;
  } kCases[] = {
      {"below what was read", 0, 1, 1, 0, ""},
      {"below what was read, further on", 0, 4, 4, 3, ""},
      {"below what came unread", 0, 2, 1, 0, "2"},
      {"between what was read and what came", 0, 3, 1, 2, "23"},
      {"below what came, within an end it had", 2, 3, 1, 0, "2"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    PortRef x, y;
    CreateRemotePair(a_, &x, b_, &y);
    if (c.end_before) {
      ASSERT_EQ(OK, a_->node().AcceptMessage(ClosureTo(x.name(), c.end_before)));
    }
    for (uint64_t n = 1; n <= c.came; ++n)
      ASSERT_EQ(OK, a_->node().AcceptMessage(CarrierFrom(b_->name(), x.name(), n, {})));
    for (int i = 0; i < c.read; ++i)
      EXPECT_EQ(std::to_string(i + 1), Read(a_, x));
    ASSERT_EQ(OK, a_->node().AcceptMessage(ClosureTo(x.name(), c.last)));
    int rv;
    EXPECT_EQ(c.read_after, ReadAll(a_->node(), x, &rv));
    EXPECT_EQ(ERROR_PORT_PEER_CLOSED, rv);
    EXPECT_EQ(OK, a_->node().ClosePort(x));
  }
}

// A closure a peer makes up for a port whose own peer is alive here goes
// round once, not back and forth between the two for ever.
TEST_F(PortsNodeTest, MadeUpClosureDoesNotCirculate) {
  PortRef x, y;
  ASSERT_EQ(OK, a_->node().CreatePortPair(&x, &y));
  std::unique_ptr<TestMessage> closure(
      new TestMessage(sizeof(EventHeader) + sizeof(ObserveClosureEventData)));
  GetMutableEventHeader(closure.get())->type = EventType::kObserveClosure;
  GetMutableEventHeader(closure.get())->port_name = x.name();
  GetMutableEventData<ObserveClosureEventData>(closure.get())->last_sequence_num = 1000;
  ASSERT_EQ(OK, a_->node().AcceptMessage(std::move(closure)));
  EXPECT_LT(network_.DeliverAll(100), 100u);
  for (const PortRef* port : {&x, &y}) {
    PortStatus status;
    ASSERT_EQ(OK, a_->node().GetStatus(*port, &status));
    EXPECT_TRUE(status.peer_closed);
  }
}

// So does an ObserveProxy naming a proxy that is not in the cycle.
TEST_F(PortsNodeTest, MadeUpObserveProxyDoesNotCirculate) {
  PortRef x, y;
  ASSERT_EQ(OK, a_->node().CreatePortPair(&x, &y));
  std::unique_ptr<TestMessage> event(
      new TestMessage(sizeof(EventHeader) + sizeof(ObserveProxyEventData)));
  GetMutableEventHeader(event.get())->type = EventType::kObserveProxy;
  GetMutableEventHeader(event.get())->port_name = x.name();
  ObserveProxyEventData* data = GetMutableEventData<ObserveProxyEventData>(event.get());
  data->proxy_node_name = data->proxy_to_node_name = b_->name();
  data->proxy_port_name = data->proxy_to_port_name = PortName(7, 7);
  ASSERT_EQ(OK, a_->node().AcceptMessage(std::move(event)));
  EXPECT_LT(network_.DeliverAll(100), 100u);
  // The pair still works.
  EXPECT_EQ(OK, Send(a_, x, "still"));
  network_.DeliverAll(100);
  EXPECT_EQ("still", Read(a_, y));
}

// An ObserveProxy that a peer on |source| sends to |port|, |num_data_bytes|
// of its data long.
ScopedMessage ObserveProxyFrom(const NodeName& source,
                               const PortName& port,
                               const ObserveProxyEventData& data,
                               size_t num_data_bytes = sizeof(ObserveProxyEventData)) {
  std::unique_ptr<TestMessage> event(new TestMessage(sizeof(EventHeader) + num_data_bytes));
  GetMutableEventHeader(event.get())->type = EventType::kObserveProxy;
  GetMutableEventHeader(event.get())->port_name = port;
  memcpy(GetMutableEventData<ObserveProxyEventData>(event.get()), &data, num_data_bytes);
  event->set_source_node(source);
  return event;
}

// A death marked as announced in its node's stead is kept as such only
// when the broker marked it: the same marks from another peer, however
// many, leave that memory as it was.
TEST_F(PortsNodeTest, ADeathMarkedInAnotherNodesSteadIsKeptFromTheBrokerAlone) {
  constexpr size_t kDeaths = 200;
  const NodeName basic(0xB4, 1);
  Node& node = a_->node();
  node.SetPeerReadsExtendedEvents(basic, false);
  node.SetBroker(c_->name());
  const struct {
    const char* name;
    NodeName from;
    size_t kept;
  } cases[] = {
      {"from another peer", b_->name(), 0},
      {"from the broker", c_->name(), kDeaths},
  };
  uint64_t next_port = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = node.GetDeathsInSteadForTesting();
    for (size_t i = 0; i < kDeaths; ++i) {
      ObserveProxyEventData death = {};
      death.proxy_node_name = basic;
      death.proxy_port_name = PortName(0xB4, ++next_port);
      death.flags = kObserveProxyFlagAnnouncedInStead;
      ASSERT_EQ(OK, node.AcceptMessage(ObserveProxyFrom(c.from, kInvalidPortName, death)));
    }
    network_.DeliverAll();
    EXPECT_EQ(c.kept, node.GetDeathsInSteadForTesting() - before);
  }
}

// A peer that re-points a port at self after self on nodes nobody marked,
// once this node has let a loss go, has each such node written and kept
// with the port, one entry a write; each goes as its write is answered,
// the node marked or told lost again, and the port keeps none after.
TEST_F(PortsNodeTest, NodesWrittenAsMaybeLostGoAsTheirWritesAreAnswered) {
  constexpr uint64_t kSelves = 40;
  Node& node = a_->node();
  PortRef x, y;
  CreateRemotePair(a_, &x, b_, &y);
  network_.DeliverAll();
  network_.Disconnect(b_->name());
  LoseMoreThanRemembered(node, 0x1A7E);
  NodeName peer_node = b_->name();
  PortName peer_port = y.name();
  for (uint64_t i = 1; i <= kSelves; ++i) {
    ObserveProxyEventData moved = {};
    moved.proxy_node_name = peer_node;
    moved.proxy_port_name = peer_port;
    peer_node = moved.proxy_to_node_name = NodeName(0x5E1F, i);
    peer_port = moved.proxy_to_port_name = PortName(0x5E1F, i);
    ASSERT_EQ(OK, node.AcceptMessage(ObserveProxyFrom(b_->name(), x.name(), moved)));
    network_.DeliverAll();
    EXPECT_EQ(1u, network_.posted_to(peer_node));
  }
  EXPECT_EQ(kSelves, node.GetNodesWrittenPastMemoryForTesting(x));
  for (uint64_t i = 1; i <= kSelves; ++i) {
    if (i % 2)
      node.SetPeerReadsExtendedEvents(NodeName(0x5E1F, i), true);
    else
      ASSERT_EQ(OK, node.LostConnectionToNode(NodeName(0x5E1F, i)));
    network_.DeliverAll();
    EXPECT_EQ(kSelves - i, node.GetNodesWrittenPastMemoryForTesting(x));
  }
  EXPECT_EQ(OK, node.ClosePort(x));
}

// Marking a node, once a loss went out of memory, visits the ports that
// keep it as written to, not every port naming it.
TEST_F(PortsNodeTest, AMarkVisitsOnlyThePortsKeepingItsNodeAsWritten) {
  constexpr size_t kPorts = 200;
  const NodeName peer(0xB5, 1);
  Node& node = a_->node();
  LoseMoreThanRemembered(node, 0x1A7E);
  std::vector<PortRef> ports(kPorts);
  for (size_t i = 0; i < kPorts; ++i) {
    ASSERT_EQ(OK, node.CreateUninitializedPort(&ports[i]));
    ASSERT_EQ(OK, node.InitializePort(ports[i], peer, PortName(0xB5, i + 1)));
  }
  const size_t before = node.GetPortsVisitedByLossesForTesting();
  node.SetPeerReadsExtendedEvents(peer, true);
  EXPECT_EQ(before, node.GetPortsVisitedByLossesForTesting());
  for (const PortRef& port : ports)
    EXPECT_EQ(OK, node.ClosePort(port));
}

// A port carried by a message held until its peer's node answers is the
// message's from the send, as a port sent at once is: whatever the app or a
// peer does with it meanwhile is refused, and the message goes with it in
// its number, which the carrier's reader would otherwise wait on for ever.
// Held toward a node lost meanwhile, what it holds is given back at the
// loss: the port is closed, so that its pipe ends with both told however
// many losses come before the answer.
TEST_F(PortsNodeTest, WhatAHeldMessageCarriesGoesWithItOrIsGivenBackAtItsNodesLoss) {
  enum Then { kClose, kSendAgain, kMergeHere, kMergeThere, kPeerMerges, kLoseItsNode };
  const struct {
    const char* what;
    Then then;
  } kCases[] = {
      {"the app closes it", kClose},
      {"the app sends it again", kSendAgain},
      {"the app merges it with a port beside it", kMergeHere},
      {"the app merges it with a port elsewhere", kMergeThere},
      {"a peer merges a port with it", kPeerMerges},
      {"the message's node is lost", kLoseItsNode},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TestNetwork network;
    TestNode* a = network.AddNode(0xA);
    TestNode* b = network.AddNode(0xB);
    TestNode* n = network.AddNode(0xC);
    Node& node = a->node();
    // The message goes to a node of the basic forms.
    node.SetPeerReadsExtendedEvents(b->name(), false);
    PortRef u, v, x, y;
    ASSERT_EQ(OK, node.CreateUninitializedPort(&u));
    ASSERT_EQ(OK, b->node().CreateUninitializedPort(&v));
    ASSERT_EQ(OK, node.InitializePort(u, b->name(), v.name()));
    ASSERT_EQ(OK, b->node().InitializePort(v, a->name(), u.name()));
    ASSERT_EQ(OK, node.CreateUninitializedPort(&x));
    ASSERT_EQ(OK, n->node().CreateUninitializedPort(&y));
    ASSERT_EQ(OK, node.InitializePort(x, n->name(), y.name()));
    ASSERT_EQ(OK, n->node().InitializePort(y, a->name(), x.name()));
    // Past its memory of losses, x's peer re-pointed at a node nobody
    // marked: that node is written to, and x waits on its answer.
    LoseMoreThanRemembered(node, 0x1A7E);
    const NodeName unmarked(0x5E1F, 1);
    ObserveProxyEventData moved = {};
    moved.proxy_node_name = n->name();
    moved.proxy_port_name = y.name();
    moved.proxy_to_node_name = unmarked;
    moved.proxy_to_port_name = PortName(0x5E1F, 1);
    ASSERT_EQ(OK, node.AcceptMessage(ObserveProxyFrom(n->name(), x.name(), moved)));
    network.DeliverAll();
    ASSERT_EQ(1u, node.GetNodesWrittenPastMemoryForTesting(x));

    const size_t posted_before = network.posted_to(b->name());
    ASSERT_EQ(OK, node.SendMessage(u, NewUserMessage("carrier", {x.name()})));
    network.DeliverAll();
    ASSERT_EQ(posted_before, network.posted_to(b->name()));
    ASSERT_EQ(1u, node.GetHeldSendsForTesting());

    PortRef z, w;
    ASSERT_EQ(OK, n->node().CreatePortPair(&z, &w));
    switch (c.then) {
      case kClose:
        EXPECT_EQ(ERROR_PORT_STATE_UNEXPECTED, node.ClosePort(x));
        break;
      case kSendAgain:
        EXPECT_EQ(ERROR_PORT_STATE_UNEXPECTED,
                  node.SendMessage(u, NewUserMessage("again", {x.name()})));
        break;
      case kMergeHere: {
        PortRef s, t;
        ASSERT_EQ(OK, node.CreatePortPair(&s, &t));
        EXPECT_EQ(ERROR_PORT_STATE_UNEXPECTED, node.MergeLocalPorts(x, s));
        break;
      }
      case kMergeThere:
        EXPECT_EQ(ERROR_PORT_STATE_UNEXPECTED, node.MergePorts(x, n->name(), z.name()));
        break;
      case kPeerMerges:
        ASSERT_EQ(OK, n->node().MergePorts(z, a->name(), x.name()));
        break;
      case kLoseItsNode:
        network.Disconnect(b->name());
        ASSERT_EQ(OK, node.LostConnectionToNode(b->name()));
        EXPECT_EQ(0u, node.GetHeldSendsForTesting());
        EXPECT_FALSE(HasPort(a, x.name()));
        // The carrier, ended by the loss, closed: nothing here names the
        // lost node, which goes from memory before the answer.
        EXPECT_EQ(OK, node.ClosePort(u));
        LoseMoreThanRemembered(node, 0x1A7F);
        break;
    }
    network.DeliverAll();
    if (c.then == kPeerMerges) {
      // Refused as a sent port's merge is: the peer's other end is told.
      int rv;
      Read(n, w, &rv);
      EXPECT_EQ(ERROR_PORT_PEER_CLOSED, rv);
    }
    if (c.then != kLoseItsNode) {
      ASSERT_EQ(OK, node.SendMessage(u, NewUserMessage("after")));
    }
    node.SetPeerReadsExtendedEvents(unmarked, false);
    network.DeliverAll();
    EXPECT_EQ(0u, node.GetHeldSendsForTesting());
    if (c.then == kLoseItsNode) {
      EXPECT_FALSE(HasPort(a, x.name()));
      continue;
    }
    PortRef carried;
    std::string payload;
    EXPECT_TRUE(TakeCarriedPort(b->node(), v, &carried, &payload));
    EXPECT_EQ("carrier", payload);
    EXPECT_EQ("after", Read(b, v));
    EXPECT_EQ(OK, node.ClosePort(u));
    network.DeliverAll();
    int rv;
    Read(b, v, &rv);
    EXPECT_EQ(ERROR_PORT_PEER_CLOSED, rv);
  }
}

// A word of a port's death from a peer not marked as reading more, however
// many ports here point at that port, visits ports in proportion to those
// it ends, each ended one asking nothing of the others.
TEST_F(PortsNodeTest, AWordOfAPortsDeathVisitsPortsInProportionToThoseItEnds) {
  constexpr size_t kPorts = 200;
  const NodeName peer(0xB3, 1);
  const PortName dead(0xB3, 2);
  Node& node = a_->node();
  std::vector<PortRef> ports(kPorts);
  for (PortRef& port : ports) {
    ASSERT_EQ(OK, node.CreateUninitializedPort(&port));
    ASSERT_EQ(OK, node.InitializePort(port, peer, dead));
  }
  const size_t before = node.GetPortsVisitedByLossesForTesting();
  ObserveProxyEventData word = {};
  word.proxy_node_name = peer;
  word.proxy_port_name = dead;
  ASSERT_EQ(OK, node.AcceptMessage(ObserveProxyFrom(peer, kInvalidPortName, word,
                                                    kShortObserveProxyEventDataSize)));
  network_.DeliverAll();
  EXPECT_LE(node.GetPortsVisitedByLossesForTesting() - before, 10 * kPorts);
  for (const PortRef& port : ports) {
    PortStatus status;
    ASSERT_EQ(OK, node.GetStatus(port, &status));
    EXPECT_TRUE(status.peer_closed);
    EXPECT_EQ(OK, node.ClosePort(port));
  }
}

// Nothing a peer sends makes a port its own peer, which would never hear
// that its real peer went: an ObserveProxy in either form, a carried port
// or a merged one naming itself as its peer, a merge with a port naming
// the same peer.
TEST_F(PortsNodeTest, NoPeerEventMakesAPortItsOwnPeer) {
  enum Way { kBasicObserveProxy, kObserveProxy, kCarried, kMergedNamingItself, kMergedSamePeer };
  network_.Disconnect(b_->name());
  for (Way way : {kBasicObserveProxy, kObserveProxy, kCarried, kMergedNamingItself,
                  kMergedSamePeer}) {
    SCOPED_TRACE(way);
    PortRef x, y;
    CreateRemotePair(a_, &x, b_, &y);
    std::vector<PortName> ends = {x.name()};
    const PortName made(0xE, way);
    if (way == kBasicObserveProxy || way == kObserveProxy) {
      ObserveProxyEventData data = {};
      data.proxy_node_name = b_->name();
      data.proxy_port_name = y.name();
      data.proxy_to_node_name = a_->name();
      data.proxy_to_port_name = x.name();
      ASSERT_EQ(OK, a_->node().AcceptMessage(ObserveProxyFrom(
                        b_->name(), x.name(), data,
                        way == kObserveProxy ? sizeof(data) : kShortObserveProxyEventDataSize)));
    } else if (way == kCarried) {
      ScopedMessage carrier = CarrierFrom(b_->name(), x.name(), 1, {made});
      PortDescriptor* descriptor =
          GetMutablePortDescriptors(GetMutableEventData<UserEventData>(carrier.get()));
      descriptor->peer_node_name = a_->name();
      descriptor->peer_port_name = made;
      a_->node().AcceptMessage(std::move(carrier));
      ends.push_back(made);
    } else {
      // The peer offered to merge with the end of a local pair.
      PortRef p0, p1;
      ASSERT_EQ(OK, a_->node().CreatePortPair(&p0, &p1));
      MergePortEventData merge = {};
      merge.new_port_name = made;
      merge.new_port_descriptor.peer_node_name = a_->name();
      merge.new_port_descriptor.peer_port_name = way == kMergedNamingItself ? made : p0.name();
      merge.new_port_descriptor.referring_node_name = b_->name();
      merge.new_port_descriptor.referring_port_name = PortName(0xE, 0xE);
      merge.new_port_descriptor.next_sequence_num_to_send = kInitialSequenceNum;
      merge.new_port_descriptor.next_sequence_num_to_receive = kInitialSequenceNum;
      std::unique_ptr<TestMessage> event(new TestMessage(sizeof(EventHeader) + sizeof(merge)));
      GetMutableEventHeader(event.get())->type = EventType::kMergePort;
      GetMutableEventHeader(event.get())->port_name = p1.name();
      *GetMutableEventData<MergePortEventData>(event.get()) = merge;
      event->set_source_node(b_->name());
      a_->node().AcceptMessage(std::move(event));
      ends.push_back(p0.name());
      ends.push_back(made);
    }
    network_.DeliverAll();

    EXPECT_EQ(OK, a_->node().LostConnectionToNode(b_->name()));
    network_.DeliverAll();
    std::vector<PortRef> left;
    for (const PortName& end : ends) {
      PortRef ref;
      if (a_->node().GetPort(end, &ref) != OK)
        continue;
      PortStatus status;
      if (a_->node().GetStatus(ref, &status) == OK) {
        EXPECT_TRUE(status.peer_closed) << end;
      }
      left.push_back(ref);
    }
    for (const PortRef& ref : left)
      a_->node().ClosePort(ref);
    network_.DeliverAll();
    EXPECT_EQ(0u, a_->node().GetPortCount());
  }
}

// Made-up ObserveProxy events naming a proxy nobody points at, sent to a
// port whose peer is on another node, stop after a pass or two each, at
// any number of them and however they are marked, in the long form and in
// the basic one, which carries no count: no count or memory bounds them.
// The pipe still works.
TEST_F(PortsNodeTest, MadeUpObserveProxyStopsBetweenTwoNodes) {
  // Past any memory of the 1,024 latest.
  constexpr size_t kEvents = 1100;
  uint64_t made = 0;
  for (bool basic : {false, true}) {
    SCOPED_TRACE(basic ? "basic form" : "long form");
    network_.set_basic_forms(basic);
    a_->node().SetPeerReadsExtendedEvents(b_->name(), !basic);
    b_->node().SetPeerReadsExtendedEvents(a_->name(), !basic);
    PortRef x, y;
    CreateRemotePair(a_, &x, b_, &y);
    for (uint32_t way : {0u, kObserveProxyFlagToLaterSelf, kObserveProxyFlagPassedOneEnd}) {
      for (bool names_x : {false, true}) {
        SCOPED_TRACE(testing::Message() << "way " << way << (names_x ? ", naming x" : ""));
        for (size_t i = 0; i < kEvents; ++i) {
          ObserveProxyEventData data = {};
          data.proxy_node_name = c_->name();
          data.proxy_port_name = PortName(0xF, ++made);
          data.proxy_to_node_name = names_x ? a_->name() : c_->name();
          data.proxy_to_port_name = names_x ? x.name() : PortName(0xF, ++made);
          data.flags = way;
          ASSERT_EQ(OK, a_->node().AcceptMessage(ObserveProxyFrom(
                            c_->name(), x.name(), data,
                            basic ? kShortObserveProxyEventDataSize : sizeof(data))));
        }
        EXPECT_LE(network_.DeliverAll(100 * kEvents), 2 * kEvents);
      }
    }

    EXPECT_EQ(OK, Send(a_, x, "x"));
    EXPECT_EQ(OK, Send(b_, y, "y"));
    EXPECT_LT(network_.DeliverAll(100), 100u);
    EXPECT_EQ("x", Read(b_, y));
    EXPECT_EQ("y", Read(a_, x));
  }
}

// The same toward a peer limited to the basic forms, which passes events
// on unmarked: made-up ones that come from it to a port here whose peer is
// there, when that port came from there, names a new self there, or names
// the port itself from a proxy there. The known limit (loss.h, Listed
// limits): they go round for ever, as honest ones of each
// shape must go back there
// (PortsScheduleTest.HonestEventsFromABasicNodeToAPortWhosePeerIsThereGoBack).
TEST_F(PortsNodeTest, DISABLED_MadeUpObserveProxyStopsBetweenANodeAndABasicOne) {
  constexpr size_t kEvents = 1100;
  network_.set_basic_forms(true);
  b_->node().SetLimitedToBasicFormsForTesting();
  a_->node().SetPeerReadsExtendedEvents(b_->name(), false);
  b_->node().SetPeerReadsExtendedEvents(a_->name(), false);
  c_->node().SetPeerReadsExtendedEvents(b_->name(), false);
  b_->node().SetPeerReadsExtendedEvents(c_->name(), false);
  enum Setup { kCameFromThere, kNamesASelfThere, kNamesThePortFromThere };
  uint64_t made = 0;
  for (Setup setup : {kCameFromThere, kNamesASelfThere, kNamesThePortFromThere}) {
    SCOPED_TRACE(setup);
    PortRef x, y;
    if (setup == kCameFromThere) {
      PortRef ba, ab, sent;
      CreateRemotePair(b_, &ba, a_, &ab);
      ASSERT_EQ(OK, b_->node().CreatePortPair(&sent, &y));
      ASSERT_EQ(OK, Send(b_, ba, "x", {sent.name()}));
      network_.DeliverAll(1000);
      ASSERT_TRUE(TakeCarriedPort(a_->node(), ab, &x));
      network_.DeliverAll(1000);
    } else {
      CreateRemotePair(a_, &x, b_, &y);
    }
    for (size_t i = 0; i < kEvents; ++i) {
      ObserveProxyEventData data = {};
      data.proxy_node_name = setup == kNamesThePortFromThere ? b_->name() : c_->name();
      data.proxy_port_name = PortName(0xF, ++made);
      data.proxy_to_node_name = setup == kNamesASelfThere ? b_->name()
                                : setup == kNamesThePortFromThere ? a_->name()
                                                                  : c_->name();
      data.proxy_to_port_name =
          setup == kNamesThePortFromThere ? x.name() : PortName(0xF, ++made);
      ASSERT_EQ(OK, a_->node().AcceptMessage(ObserveProxyFrom(
                        b_->name(), x.name(), data, kShortObserveProxyEventDataSize)));
    }
    EXPECT_LE(network_.DeliverAll(100 * kEvents), 4 * kEvents);

    EXPECT_EQ(OK, Send(a_, x, "x"));
    EXPECT_EQ(OK, Send(b_, y, "y"));
    EXPECT_LT(network_.DeliverAll(100 * kEvents), 100u);
    EXPECT_EQ("x", Read(b_, y));
    EXPECT_EQ("y", Read(a_, x));
  }
}

// Asked whether it holds a port it does not, a node answers the asker
// alone, once; that answer ends a port only when it asked, and only from
// its peer's node.
TEST_F(PortsNodeTest, WhetherAPortIsHeldIsAnsweredOnceAndTakenOnlyFromItsNode) {
  PortRef x, y;
  CreateRemotePair(a_, &x, b_, &y);
  ObserveProxyEventData ask = {};
  ask.proxy_node_name = c_->name();
  ask.proxy_port_name = PortName(0xF, 1);
  ask.proxy_to_node_name = b_->name();
  ask.proxy_to_port_name = PortName(0xF, 2);
  ask.flags = kObserveProxyFlagAskHeld;
  ASSERT_EQ(OK,
            b_->node().AcceptMessage(ObserveProxyFrom(c_->name(), ask.proxy_to_port_name, ask)));
  // Held there, it is not answered.
  ask.proxy_to_port_name = y.name();
  ASSERT_EQ(OK, b_->node().AcceptMessage(ObserveProxyFrom(c_->name(), y.name(), ask)));
  EXPECT_EQ(1u, network_.DeliverAll(100));

  ObserveProxyEventData answer = {};
  answer.proxy_node_name = b_->name();
  answer.proxy_port_name = y.name();
  answer.proxy_to_node_name = a_->name();
  answer.proxy_to_port_name = x.name();
  answer.flags = kObserveProxyFlagNotHeld;
  for (const NodeName& from : {c_->name(), b_->name()})
    ASSERT_EQ(OK, a_->node().AcceptMessage(ObserveProxyFrom(from, x.name(), answer)));
  EXPECT_EQ(0u, network_.DeliverAll(100));
  PortStatus status;
  ASSERT_EQ(OK, a_->node().GetStatus(x, &status));
  EXPECT_FALSE(status.peer_closed);
  EXPECT_EQ(OK, Send(a_, x, "x"));
  network_.DeliverAll(100);
  EXPECT_EQ("x", Read(b_, y));
}

// A port re-pointed at a self on a node not marked, lost past what its
// node remembers, writes that node an event no port there takes: told
// again that the node cannot be reached, as a node controller is of a
// write there, the port ends.
TEST_F(PortsNodeTest, APortRePointedAtANodeLostPastMemoryWritesToIt) {
  PortRef x, y;
  CreateRemotePair(a_, &x, b_, &y);
  const NodeName lost(0x1F, 0);
  ASSERT_EQ(OK, a_->node().LostConnectionToNode(lost));
  for (uint64_t i = 0; i < 64; ++i)
    ASSERT_EQ(OK, a_->node().LostConnectionToNode(NodeName(0x100 + i, 0)));
  ASSERT_FALSE(a_->node().WasLost(lost));
  ObserveProxyEventData data = {};
  data.proxy_node_name = b_->name();
  data.proxy_port_name = y.name();
  data.proxy_to_node_name = lost;
  data.proxy_to_port_name = PortName(0x1F, 1);
  data.proxy_to_first_sequence_num = 1;
  ASSERT_EQ(OK, a_->node().AcceptMessage(ObserveProxyFrom(c_->name(), x.name(), data)));
  EXPECT_EQ(1u, network_.posted_to(lost));
  ASSERT_EQ(OK, a_->node().LostConnectionToNode(lost));
  PortStatus status;
  ASSERT_EQ(OK, a_->node().GetStatus(x, &status));
  EXPECT_TRUE(status.peer_closed);
}

// What lost nodes parked stays while a live route can fill the gap in
// front of it, but no more of it than one node may park: a peer that made
// itself a route of a port keeps nothing that later departed peers parked
// past that. The pipe holding it then ends after what came in sequence,
// and its other end hears of it. Ending it looks only at the ports that
// may hold what the node parked, however many others there are.
TEST_F(PortsNodeTest, WhatLostNodesParkedIsBoundedTogether) {
  std::vector<std::pair<PortRef, PortRef>> others(100);
  for (auto& pipe : others)
    ASSERT_EQ(OK, a_->node().CreatePortPair(&pipe.first, &pipe.second));
  for (bool in_bytes : {false, true}) {
    SCOPED_TRACE(in_bytes ? "bytes" : "descriptors");
    PortRef x, y, z;
    CreateRemotePair(a_, &x, b_, &y);
    ASSERT_EQ(OK, c_->node().CreateUninitializedPort(&z));
    ASSERT_EQ(OK, c_->node().InitializePort(z, a_->name(), x.name()));
    ObserveProxyEventData data = {};
    data.proxy_node_name = b_->name();
    data.proxy_port_name = y.name();
    data.proxy_to_node_name = c_->name();
    data.proxy_to_port_name = z.name();
    ASSERT_EQ(OK, a_->node().AcceptMessage(ObserveProxyFrom(c_->name(), x.name(), data)));
    network_.DeliverAll();

    // Peers come, each park most of what they may behind the gap in front
    // of 1, and go.
    const std::string payload(in_bytes ? Backlog::kMaxBytes * 3 / 4 : 0, 'p');
    const size_t handles = in_bytes ? 0 : Backlog::kMaxHandles * 3 / 4;
    Backlog::Usage first;
    for (uint64_t k = 1; k <= 2; ++k) {
      SCOPED_TRACE(k);
      const NodeName departed(0xD0 + in_bytes, k);
      const PortName carried(0xD0 + in_bytes, k);
      ScopedMessage parked = CarrierFrom(departed, x.name(), 1 + k, {carried}, payload);
      static_cast<TestMessage*>(parked.get())->set_num_handles(handles);
      ASSERT_EQ(OK, a_->node().AcceptMessage(std::move(parked)));
      if (k == 1)
        first = a_->node().GetOutOfOrderBacklog(departed);
      EXPECT_EQ(1u, a_->node().GetOutOfOrderBacklog(departed).messages);
      const size_t visited = a_->node().GetPortsVisitedByLossesForTesting();
      EXPECT_EQ(OK, a_->node().LostConnectionToNode(departed));
      EXPECT_LT(a_->node().GetPortsVisitedByLossesForTesting() - visited, others.size() / 4);
      network_.DeliverAll();

      // The first is kept; the second would pass the bound, and the pipe
      // ends in front of the gap.
      PortStatus status;
      ASSERT_EQ(OK, a_->node().GetStatus(x, &status));
      EXPECT_EQ(k > 1, status.peer_closed);
      const Backlog::Usage kept = a_->node().GetTotalOutOfOrderBacklog();
      EXPECT_EQ(k > 1 ? 0u : first.bytes, kept.bytes);
      EXPECT_EQ(k > 1 ? 0u : first.handles, kept.handles);
      EXPECT_EQ(k == 1, HasPort(a_, PortName(0xD0 + in_bytes, 1)));
      EXPECT_FALSE(HasPort(a_, PortName(0xD0 + in_bytes, 2)));
    }
    int rv;
    Read(a_, x, &rv);
    EXPECT_EQ(ERROR_PORT_PEER_CLOSED, rv);
    PortStatus status;
    ASSERT_EQ(OK, c_->node().GetStatus(z, &status));
    EXPECT_TRUE(status.peer_closed);
    EXPECT_EQ(OK, a_->node().ClosePort(x));
    EXPECT_EQ(OK, c_->node().ClosePort(z));
    network_.DeliverAll();
  }
  for (auto& pipe : others) {
    EXPECT_EQ(OK, a_->node().ClosePort(pipe.first));
    EXPECT_EQ(OK, a_->node().ClosePort(pipe.second));
  }
}

// A message whose second carried port cannot be made leaves no first one.
TEST_F(PortsNodeTest, RefusedCarriedPortLeavesNoneBehind) {
  PortRef x, y;
  CreateRemotePair(a_, &x, b_, &y);
  // The second name is taken already.
  EXPECT_NE(OK, a_->node().AcceptMessage(
                    CarrierFrom(b_->name(), x.name(), 1, {PortName(7, 1), x.name()})));
  EXPECT_FALSE(HasPort(a_, PortName(7, 1)));
  EXPECT_TRUE(HasPort(a_, x.name()));
}

// However many ports a peer spreads them over, what it parks behind gaps
// is bounded for that peer alone, and given back as the gaps fill.
TEST_F(PortsNodeTest, OutOfOrderBacklogIsBoundedPerPeer) {
  PortRef x0, y0, x1, y1, z, w;
  CreateRemotePair(a_, &x0, b_, &y0);
  CreateRemotePair(a_, &x1, b_, &y1);
  CreateRemotePair(a_, &z, c_, &w);
  const size_t half = Backlog::kMaxMessages / 2;
  for (const PortRef* port : {&x0, &x1}) {
    for (uint64_t n = 2; n < 2 + half; ++n) {
      ScopedMessage message = PeerMessage(port->name(), n);
      message->set_source_node(b_->name());
      ASSERT_EQ(OK, a_->node().AcceptMessage(std::move(message)));
    }
  }
  EXPECT_EQ(Backlog::kMaxMessages, a_->node().GetOutOfOrderBacklog(b_->name()).messages);

  // One more from the same peer is refused, on a port it has not used;
  // another peer still parks.
  PortRef x2, y2;
  CreateRemotePair(a_, &x2, b_, &y2);
  ScopedMessage more = CarrierFrom(b_->name(), x2.name(), 2, {PortName(8, 1)});
  EXPECT_EQ(OK, a_->node().AcceptMessage(std::move(more)));
  EXPECT_FALSE(HasPort(a_, PortName(8, 1)));
  ScopedMessage other = PeerMessage(z.name(), 2);
  other->set_source_node(c_->name());
  EXPECT_EQ(OK, a_->node().AcceptMessage(std::move(other)));
  EXPECT_EQ(1u, a_->node().GetOutOfOrderBacklog(c_->name()).messages);

  // Filling a gap and reading gives that port's share back.
  ScopedMessage gap = PeerMessage(x0.name(), 1);
  gap->set_source_node(b_->name());
  EXPECT_EQ(OK, a_->node().AcceptMessage(std::move(gap)));
  for (size_t i = 0; i <= half; ++i)
    ASSERT_EQ(std::to_string(i + 1), Read(a_, x0));
  EXPECT_EQ(half, a_->node().GetOutOfOrderBacklog(b_->name()).messages);
  // The other port's share goes with it.
  EXPECT_EQ(OK, a_->node().ClosePort(x1));
  EXPECT_EQ(0u, a_->node().GetOutOfOrderBacklog(b_->name()).messages);
}

// Only what waits behind a gap counts as parked: unread messages in
// sequence do not, and those a late message puts in sequence stop
// counting at once. A lost peer then leaves nothing counted, and every
// message it sent in sequence is still read.
TEST_F(PortsNodeTest, OnlyWhatWaitsBehindAGapCountsAsParked) {
  const struct {
    std::vector<uint64_t> arrivals;
    std::vector<size_t> parked_after_each;
  } kCases[] = {
      {{1, 2, 3}, {0, 0, 0}},
      {{2, 3, 1}, {1, 2, 0}},
      {{3, 1, 2}, {1, 1, 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "first " << c.arrivals[0]);
    PortRef x, y;
    CreateRemotePair(a_, &x, b_, &y);
    for (size_t i = 0; i < c.arrivals.size(); ++i) {
      ASSERT_EQ(OK,
                a_->node().AcceptMessage(CarrierFrom(b_->name(), x.name(), c.arrivals[i], {})));
      EXPECT_EQ(c.parked_after_each[i], a_->node().GetOutOfOrderBacklog(b_->name()).messages);
    }
    EXPECT_EQ(OK, a_->node().LostConnectionToNode(b_->name()));
    EXPECT_EQ(0u, a_->node().GetTotalOutOfOrderBacklog().messages);
    for (const char* text : {"1", "2", "3"})
      EXPECT_EQ(text, Read(a_, x));
    int rv;
    Read(a_, x, &rv);
    EXPECT_EQ(ERROR_PORT_PEER_CLOSED, rv);
    EXPECT_EQ(OK, a_->node().ClosePort(x));
  }
}

// Nodes with one ordered channel for each pair, as the node controller
// has: a test holds a channel back, or loses a node with what it was still
// to deliver.
class ChannelNetwork;

class ChannelNode : public TestNodeDelegate {
 public:
  ChannelNode(ChannelNetwork* network, uint64_t id)
      : TestNodeDelegate(id), network_(network), node_name_(id, 1), node_(node_name_, this) {}

  Node& node() { return node_; }
  const NodeName& name() const { return node_name_; }

  void ForwardMessage(const NodeName& node, ScopedMessage message) override;
  void BroadcastMessage(ScopedMessage message) override;

 private:
  ChannelNetwork* network_;
  NodeName node_name_;
  Node node_;
};

class ChannelNetwork {
 public:
  // A node that reads the extended events, as do the others but those
  // added as basic; a basic one marks no peer and is sent the basic forms
  // only.
  ChannelNode* AddNode(uint64_t id, bool basic = false) {
    nodes_.emplace_back(new ChannelNode(this, id));
    ChannelNode* added = nodes_.back().get();
    if (basic)
      basic_.insert(added->name());
    for (auto& node : nodes_) {
      if (node.get() == added)
        continue;
      const bool extended = !basic_.count(node->name()) && !basic;
      node->node().SetPeerReadsExtendedEvents(added->name(), extended);
      added->node().SetPeerReadsExtendedEvents(node->name(), extended);
    }
    return added;
  }
  bool IsLost(const NodeName& node) const { return lost_.count(node) > 0; }
  size_t broadcasts() const { return broadcasts_; }

  void Post(const NodeName& from, const NodeName& to, ScopedMessage message) {
    if (basic_.count(to) && from != to) {
      EXPECT_TRUE(IsBasicEvent(*message)) << "to " << to << " from " << from;
    }
    // A peer's node that cannot parse it drops this one.
    EXPECT_TRUE(from == to || ParsesOnTheWire(*message))
        << "to " << to << " from " << from << ": event "
        << static_cast<int>(GetEventHeader(*message)->type);
    if (!IsLost(from) && !IsLost(to))
      channels_[{from, to}].push_back(std::move(message));
  }
  // Relays broadcasts as the node controller's broker does: a death
  // announced in another node's stead goes marked to the nodes that read
  // the mark.
  void SetBroker(ChannelNode* broker) {
    broker_ = broker;
    for (auto& node : nodes_) {
      if (node.get() != broker)
        node->node().SetBroker(broker->name());
    }
  }
  // To every other node; the sender has acted on it already.
  void Broadcast(const NodeName& from, const ScopedMessage& message) {
    ++broadcasts_;
    ScopedMessage marked;
    if (broker_)
      marked = broker_->node().MarkedAnnouncedInStead(*message, from);
    for (auto& node : nodes_) {
      if (node->name() == from)
        continue;
      const bool reads_mark = marked && !basic_.count(node->name());
      const TestMessage& m = static_cast<const TestMessage&>(reads_mark ? *marked : *message);
      std::unique_ptr<TestMessage> copy(new TestMessage(m.num_header_bytes()));
      memcpy(copy->mutable_header_bytes(), m.header_bytes(), m.num_header_bytes());
      // The marked copy comes from the broker, save the broker's own.
      const bool relayed = reads_mark && node.get() != broker_;
      Post(relayed ? broker_->name() : from, node->name(), std::move(copy));
    }
  }
  void Hold(const NodeName& from, const NodeName& to, bool hold) {
    if (hold)
      held_.insert({from, to});
    else
      held_.erase({from, to});
  }

  // Delivers the next event on the channel from |from| to |to|; false when
  // it has none.
  bool DeliverFrom(const NodeName& from, const NodeName& to) {
    auto channel = channels_.find({from, to});
    if (channel == channels_.end() || channel->second.empty())
      return false;
    ScopedMessage message = std::move(channel->second.front());
    channel->second.pop_front();
    if (from != to)
      message->set_source_node(from);
    Find(to)->node().AcceptMessage(std::move(message));
    return true;
  }

  // Delivers the next event of the |pick|-th channel that has one, counted
  // round the channels; false when none has.
  bool DeliverOne(size_t pick) {
    std::vector<std::map<Channel, std::deque<ScopedMessage>>::iterator> ready;
    for (auto it = channels_.begin(); it != channels_.end(); ++it) {
      if (!it->second.empty() && !held_.count(it->first))
        ready.push_back(it);
    }
    if (ready.empty())
      return false;
    auto channel = ready[pick % ready.size()];
    ScopedMessage message = std::move(channel->second.front());
    channel->second.pop_front();
    uint64_t sequence_num;
    if (IsForWatched(channel->first, *message, &sequence_num))
      arrived_messages_.insert(sequence_num);
    if (channel->first.first != channel->first.second)
      message->set_source_node(channel->first.first);
    Find(channel->first.second)->node().AcceptMessage(std::move(message));
    return true;
  }

  // The sequence numbers of the user messages for the watched port that
  // went with the nodes lost so far, that came, and that were on their way
  // on channels still there when the first node was lost.
  const std::set<uint64_t>& LostMessages() const { return lost_messages_; }
  const std::set<uint64_t>& ArrivedMessages() const { return arrived_messages_; }
  const std::set<uint64_t>& ArrivedBeforeLoss() const { return arrived_before_loss_; }
  // By the node each came from.
  const std::map<uint64_t, NodeName>& OnTheirWayAtLoss() const { return on_their_way_at_loss_; }
  void WatchPort(const NodeName& node, const PortName& port) { watched_ = {node, port}; }

  // Each channel delivers in order; channels take turns.
  void DeliverAll() {
    for (bool delivered = true; delivered;) {
      delivered = false;
      for (auto& channel : channels_) {
        if (channel.second.empty() || held_.count(channel.first))
          continue;
        ScopedMessage message = std::move(channel.second.front());
        channel.second.pop_front();
        if (channel.first.first != channel.first.second)
          message->set_source_node(channel.first.first);
        Find(channel.first.second)->node().AcceptMessage(std::move(message));
        delivered = true;
        break;
      }
    }
  }

  // What |node| had not delivered is gone; every other node hears of it.
  void Lose(const NodeName& node) {
    if (lost_.empty())
      arrived_before_loss_ = arrived_messages_;
    lost_.insert(node);
    for (auto it = channels_.begin(); it != channels_.end();) {
      const bool gone = it->first.first == node || it->first.second == node;
      for (const ScopedMessage& message : it->second) {
        uint64_t sequence_num;
        if (!IsForWatched(it->first, *message, &sequence_num))
          continue;
        if (gone)
          lost_messages_.insert(sequence_num);
        else
          on_their_way_at_loss_[sequence_num] = it->first.first;
      }
      if (gone) {
        it = channels_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& other : nodes_) {
      if (!IsLost(other->name()))
        other->node().LostConnectionToNode(node);
    }
  }

  ChannelNode* Find(const NodeName& name) {
    for (auto& node : nodes_) {
      if (node->name() == name)
        return node.get();
    }
    return nullptr;
  }

 private:
  using Channel = std::pair<NodeName, NodeName>;
  bool IsForWatched(const Channel& channel, const Message& message, uint64_t* sequence_num) {
    const EventHeader* header = GetEventHeader(message);
    if (channel.second != watched_.first || header->type != EventType::kUser ||
        header->port_name != watched_.second) {
      return false;
    }
    *sequence_num = GetEventData<UserEventData>(message)->sequence_num;
    return true;
  }
  std::vector<std::unique_ptr<ChannelNode>> nodes_;
  std::map<Channel, std::deque<ScopedMessage>> channels_;
  std::set<Channel> held_;
  std::set<NodeName> lost_;
  std::set<NodeName> basic_;
  std::pair<NodeName, PortName> watched_;
  std::set<uint64_t> lost_messages_;
  std::set<uint64_t> arrived_messages_;
  std::set<uint64_t> arrived_before_loss_;
  std::map<uint64_t, NodeName> on_their_way_at_loss_;
  size_t broadcasts_ = 0;
  ChannelNode* broker_ = nullptr;
};

void ChannelNode::ForwardMessage(const NodeName& node, ScopedMessage message) {
  network_->Post(node_name_, node, std::move(message));
}

void ChannelNode::BroadcastMessage(ScopedMessage message) {
  network_->Broadcast(node_name_, message);
}

// A pair with one end on each node.
void RemotePair(ChannelNode* n0, PortRef* p0, ChannelNode* n1, PortRef* p1) {
  ASSERT_EQ(OK, n0->node().CreateUninitializedPort(p0));
  ASSERT_EQ(OK, n1->node().CreateUninitializedPort(p1));
  ASSERT_EQ(OK, n0->node().InitializePort(*p0, n1->name(), p1->name()));
  ASSERT_EQ(OK, n1->node().InitializePort(*p1, n0->name(), p0->name()));
}

// Closes the pipes that carried Q from node to node, lets what that sends
// arrive, and checks that no node still there keeps a port or a parked
// message.
void CloseCarriersAndCheckNothingIsLeft(ChannelNetwork* network,
                                        ChannelNode* a,
                                        ChannelNode* const route[3],
                                        const PortRef carrier_from[2],
                                        const PortRef carrier_to[2]) {
  for (int i = 0; i < 2; ++i) {
    if (!network->IsLost(route[i]->name()))
      route[i]->node().ClosePort(carrier_from[i]);
    if (!network->IsLost(route[i + 1]->name()))
      route[i + 1]->node().ClosePort(carrier_to[i]);
  }
  for (size_t delivered = 0; delivered < 20000 && network->DeliverOne(0); ++delivered) {
  }
  for (ChannelNode* node : {a, route[0], route[1], route[2]}) {
    if (network->IsLost(node->name()))
      continue;
    EXPECT_EQ(0u, node->node().GetPortCount()) << node->name();
    EXPECT_EQ(0u, node->node().GetTotalOutOfOrderBacklog().messages) << node->name();
  }
}

// P on node A reads what its peer Q sends: 1-2 from node L0, then, Q moved
// there, 3-5 from node N, then 6-7 from node L. 1-2 are held back on their
// channel and come last. One node is lost after a step; P then reads every
// message sent, or what came in sequence before the pipe reports its peer
// closed, and in either case Q, if it is still somewhere, hears of P's
// closing. Nothing is left on any node once the pipe is closed.
TEST(PortsLostNodeTest, MessagesThatArrivedAreReadWhileARouteCanFillTheirGap) {
  enum Route { kL0, kN, kL };
  enum Step { kBeforeSending, kSentFromL0, kSentFromN, kSentFromL };
  const struct {
    Route lost;
    Step after;
    bool all_read;  // else 1-2 went with L0
  } kCases[] = {
      {kL0, kBeforeSending, true}, {kL0, kSentFromL0, false}, {kL0, kSentFromN, false},
      {kL0, kSentFromL, false},    {kN, kBeforeSending, true},  {kN, kSentFromL0, true},
      {kN, kSentFromN, true},      {kN, kSentFromL, true},      {kL, kBeforeSending, true},
      {kL, kSentFromL0, true},     {kL, kSentFromN, true},      {kL, kSentFromL, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "node " << c.lost << " lost after step " << c.after);
    ChannelNetwork network;
    ChannelNode* a = network.AddNode(0xA);
    ChannelNode* route[3] = {network.AddNode(0x10), network.AddNode(0x11), network.AddNode(0x12)};
    PortRef p, q, carrier_from[2], carrier_to[2];
    RemotePair(a, &p, route[0], &q);
    for (int i = 0; i < 2; ++i)
      RemotePair(route[i], &carrier_from[i], route[i + 1], &carrier_to[i]);
    network.Hold(route[0]->name(), a->name(), true);

    int holder = 0;  // where Q is, -1 once it is gone
    int sent = 0;
    auto send_from_holder = [&](int count) {
      for (int i = 0; i < count && holder >= 0; ++i) {
        if (network.IsLost(route[holder]->name()))
          holder = -1;
        else if (route[holder]->node().SendMessage(q, NewUserMessage(std::to_string(sent + 1))) ==
                 OK)
          ++sent;
      }
      network.DeliverAll();
    };
    // Q goes one node on over a pipe of its own.
    auto move_on = [&]() {
      if (holder < 0 || network.IsLost(route[holder]->name())) {
        holder = -1;
        return;
      }
      ChannelNode* from = route[holder];
      ChannelNode* to = route[holder + 1];
      const int rv = from->node().SendMessage(carrier_from[holder], NewUserMessage("Q", {q.name()}));
      network.DeliverAll();
      if (rv != OK || network.IsLost(to->name()) ||
          !TakeCarriedPort(to->node(), carrier_to[holder], &q)) {
        holder = -1;
        return;
      }
      ++holder;
      network.DeliverAll();
    };
    auto lose_after = [&](Step step) {
      if (c.after == step)
        network.Lose(route[c.lost]->name());
    };

    lose_after(kBeforeSending);
    send_from_holder(2);
    lose_after(kSentFromL0);
    move_on();
    send_from_holder(3);
    lose_after(kSentFromN);
    move_on();
    send_from_holder(2);
    lose_after(kSentFromL);
    network.Hold(route[0]->name(), a->name(), false);
    network.DeliverAll();

    std::string read, expected;
    for (int n = 1; n <= sent; ++n)
      expected += std::to_string(n);
    int rv = OK;
    read = ReadAll(a->node(), p, &rv);
    if (c.all_read) {
      EXPECT_EQ(expected, read);
    } else {
      EXPECT_EQ(expected.substr(0, read.size()), read);
      EXPECT_LT(read.size(), expected.size());
      EXPECT_EQ(ERROR_PORT_PEER_CLOSED, rv);
    }

    EXPECT_EQ(OK, a->node().ClosePort(p));
    network.DeliverAll();
    if (holder >= 0 && !network.IsLost(route[holder]->name())) {
      PortStatus status;
      ASSERT_EQ(OK, route[holder]->node().GetStatus(q, &status));
      EXPECT_TRUE(status.peer_closed);
      EXPECT_EQ(OK, route[holder]->node().ClosePort(q));
    }
    CloseCarriersAndCheckNothingIsLeft(&network, a, route, carrier_from, carrier_to);
  }
}

// The same moves of Q, L0 -> N -> L, with every event delivered in an order
// drawn at random, P sending to Q meanwhile, and up to two of the three
// nodes lost at random moments. P reads every message up to the first that
// went with a lost node and then sees its peer closed (or reads them all
// when none went); Q reads what P sent in order and either all of it or
// sees P closed, and hears of P's closing; nothing is left behind.
TEST(PortsLostNodeTest, AnyOrderAndAnyMomentOfLossDeliversWhatCanBeRead) {
  // Each schedule leaves a lost node's ports behind, which its node's end
  // reports; thousands of such lines say nothing.
  const int log_level = logging::GetMinLogLevel();
  logging::SetMinLogLevel(logging::LOG_FATAL);
  struct RestoreLogLevel {
    int level;
    ~RestoreLogLevel() { logging::SetMinLogLevel(level); }
  } restore{log_level};
  constexpr int kSchedules = 20000 / kScheduleShareDivisor;
  for (int schedule = 0; schedule < kSchedules && !testing::Test::HasFailure(); ++schedule) {
    std::mt19937 random(schedule);
    ChannelNetwork network;
    ChannelNode* a = network.AddNode(0xA);
    ChannelNode* route[3] = {network.AddNode(0x10), network.AddNode(0x11), network.AddNode(0x12)};
    const int lost = schedule % 4;  // 3: none
    // A second loss, of another node; none when it names the first.
    int lost_next = lost < 3 ? (schedule / 4) % 4 : 3;
    if (lost_next == lost)
      lost_next = 3;
    PortRef p, q, carrier_from[2], carrier_to[2];
    RemotePair(a, &p, route[0], &q);
    for (int i = 0; i < 2; ++i)
      RemotePair(route[i], &carrier_from[i], route[i + 1], &carrier_to[i]);
    network.WatchPort(a->name(), p.name());

    // Q's moves, one action a step: send, hand Q on, take it up.
    enum Action { kSend, kHandOn, kTakeUp };
    const Action kScript[] = {kSend, kSend,   kHandOn, kTakeUp, kSend, kSend,
                              kSend, kHandOn, kTakeUp, kSend,   kSend};
    const size_t kScriptLength = sizeof(kScript) / sizeof(kScript[0]);
    size_t next_action = 0;
    int holder = 0;  // where Q is, -1 once it is gone
    bool in_transit = false;
    int sent = 0;
    constexpr int kSentByP = 4;
    int sent_by_p = 0;
    bool p_stopped = false;  // its peer closed
    std::string read_by_q;
    // In transit Q is in the carrier on its way; it is gone once the
    // carrier or the node it was on is.
    auto holder_lost = [&]() {
      return holder < 0 || network.IsLost(route[holder + in_transit]->name());
    };
    // Whether the next action could be taken now; takes it when |take|.
    auto act = [&](bool take) {
      if (next_action == kScriptLength || holder_lost())
        return false;
      switch (kScript[next_action]) {
        case kSend:
        case kHandOn:
          if (in_transit || network.IsLost(route[holder]->name()))
            return false;
          break;
        case kTakeUp:
          break;
      }
      switch (kScript[next_action]) {
        case kSend:
          if (take && route[holder]->node().SendMessage(
                          q, NewUserMessage(std::to_string(sent + 1))) == OK) {
            ++sent;
          }
          break;
        case kHandOn:
          if (take) {
            route[holder]->node().SendMessage(carrier_from[holder],
                                              NewUserMessage("Q", {q.name()}));
            in_transit = true;
          }
          break;
        case kTakeUp: {
          ChannelNode* to = route[holder + 1];
          PortStatus status;
          if (to->node().GetStatus(carrier_to[holder], &status) != OK || !status.has_messages)
            return false;
          if (take) {
            if (!TakeCarriedPort(to->node(), carrier_to[holder], &q)) {
              holder = -1;
            } else {
              ++holder;
              in_transit = false;
            }
          }
          break;
        }
      }
      if (take)
        ++next_action;
      return true;
    };
    // P's sends, and Q's reads where it is, go along with Q's moves.
    auto p_act = [&](bool take) {
      if (sent_by_p == kSentByP || p_stopped)
        return false;
      if (take && a->node().SendMessage(p, NewUserMessage(std::to_string(sent_by_p + 1))) == OK)
        ++sent_by_p;
      else if (take)
        p_stopped = true;
      return true;
    };
    auto q_read = [&]() {
      if (holder_lost() || in_transit)
        return;
      read_by_q += ReadAll(route[holder]->node(), q);
    };

    // Whether what P sends passes the lost node on its way to Q: then the
    // pipe may end, though Q lives on elsewhere.
    auto path_passes = [&](const NodeName& lost_node) {
      NodeName node;
      PortName port;
      {
        base::AutoLock lock(p.port()->lock);
        node = p.port()->peer_node_name;
        port = p.port()->peer_port_name;
      }
      for (size_t hops = 0; hops < 8; ++hops) {
        PortRef ref;
        if (node == lost_node)
          return true;
        if (network.Find(node)->node().GetPort(port, &ref) != OK)
          return false;  // a carrier brings it
        base::AutoLock lock(ref.port()->lock);
        if (ref.port()->state == Port::kReceiving)
          return false;
        node = ref.port()->peer_node_name;
        port = ref.port()->peer_port_name;
      }
      return true;
    };

    const int loss_at = static_cast<int>(random() % 60);
    const int next_loss_at = loss_at + static_cast<int>(random() % 40);
    bool path_lost = false;
    std::set<NodeName> routes_at_loss;
    size_t delivered = 0;
    for (int step = 0; delivered < 10000; ++step) {
      for (const auto& loss : {std::make_pair(loss_at, lost), {next_loss_at, lost_next}}) {
        if (step != loss.first || loss.second == 3)
          continue;
        path_lost |= path_passes(route[loss.second]->name());
        if (routes_at_loss.empty()) {
          base::AutoLock lock(p.port()->lock);
          for (const Port::Route& known : p.port()->routes)
            routes_at_loss.insert(known.node);
        }
        network.Lose(route[loss.second]->name());
      }
      if (random() % 7 == 0)
        q_read();
      const bool can_act = act(false) || p_act(false);
      if (can_act && random() % 3 == 0) {
        if (!act(true))
          p_act(true);
        continue;
      }
      if (can_act && random() % 4 == 0 && p_act(true))
        continue;
      if (network.DeliverOne(random())) {
        ++delivered;
        continue;
      }
      if (!can_act && step > next_loss_at)
        break;
      if (can_act && !act(true))
        p_act(true);
    }

    // A carrier that never came took Q with it.
    if (in_transit && !holder_lost() && !act(true))
      holder = -1;

    // Everything up to the first message that went with the lost node can
    // be read. When the node was on P's way to Q, the pipe may end sooner,
    // but not before what had come, or was on its way in front of that
    // from a node P knew its peer had been on.
    int readable = sent;
    if (!network.LostMessages().empty())
      readable = std::min<int>(readable, *network.LostMessages().begin() - 1);
    int must_read = readable;
    if (path_lost) {
      std::set<uint64_t> kept = network.ArrivedBeforeLoss();
      const uint64_t last = kept.empty() ? 0 : *kept.rbegin();
      for (const auto& on_its_way : network.OnTheirWayAtLoss()) {
        if (on_its_way.first <= last && routes_at_loss.count(on_its_way.second))
          kept.insert(on_its_way.first);
      }
      must_read = 0;
      while (kept.count(must_read + 1))
        ++must_read;
      must_read = std::min(must_read, readable);
    }
    std::string read, expected;
    for (int n = 1; n <= readable; ++n)
      expected += std::to_string(n);
    int rv = OK;
    read = ReadAll(a->node(), p, &rv);
    // One digit a message.
    const int count = static_cast<int>(read.size());

    std::ostringstream trace;
    trace << "schedule " << schedule << ", node " << lost << " lost at step " << loss_at
          << ", node " << lost_next << " at step " << next_loss_at
          << (path_lost ? " on P's way" : "") << ", Q at " << holder << ", " << sent
          << " sent, " << readable << " readable, " << must_read << " must be read, read \""
          << read << "\", Q read \"" << read_by_q << "\" of " << sent_by_p;
    SCOPED_TRACE(trace.str());
    ASSERT_LT(delivered, 10000u) << "events keep going round";
    EXPECT_EQ(expected.substr(0, read.size()), read);
    EXPECT_GE(count, must_read);
    // Q reads what P sent in order, and either all of it or sees P closed.
    q_read();
    std::string expected_by_q;
    for (int n = 1; n <= sent_by_p; ++n)
      expected_by_q += std::to_string(n);
    EXPECT_EQ(expected_by_q.substr(0, read_by_q.size()), read_by_q);
    if (lost == 3) {
      EXPECT_EQ(expected_by_q, read_by_q);
    }
    PortStatus status;
    if (!holder_lost() && read_by_q.size() < expected_by_q.size()) {
      ASSERT_EQ(OK, route[holder]->node().GetStatus(q, &status));
      EXPECT_TRUE(status.peer_closed) << "Q waits on what cannot come";
    }
    ASSERT_EQ(OK, a->node().GetStatus(p, &status));
    if (count < sent || holder_lost()) {
      EXPECT_TRUE(status.peer_closed);
    } else if (!path_lost && read_by_q == expected_by_q) {
      EXPECT_FALSE(status.peer_closed);
    }

    EXPECT_EQ(OK, a->node().ClosePort(p));
    while (network.DeliverOne(0) && ++delivered < 20000) {
    }
    if (!holder_lost()) {
      ASSERT_EQ(OK, route[holder]->node().GetStatus(q, &status));
      EXPECT_TRUE(status.peer_closed);
      EXPECT_EQ(OK, route[holder]->node().ClosePort(q));
    }
    CloseCarriersAndCheckNothingIsLeft(&network, a, route, carrier_from, carrier_to);
  }
}

// Q moved from L0 to N; L0 is lost before P hears of the move, with what
// P had just sent through the proxy Q left there. P, whose peer was that
// proxy, sees its pipe end; Q's new self re-points P in the proxy's place
// and hears of that end, whether anything went with the proxy or not.
TEST(PortsLostNodeTest, APeerRePointedPastALostProxyTellsWhatWentWithIt) {
  for (bool sent_through_the_proxy : {false, true}) {
    SCOPED_TRACE(sent_through_the_proxy);
    ChannelNetwork network;
    ChannelNode* a = network.AddNode(0xA);
    ChannelNode* l0 = network.AddNode(0x10);
    ChannelNode* n = network.AddNode(0x11);
    PortRef p, q, carrier_from, carrier_to;
    RemotePair(a, &p, l0, &q);
    RemotePair(l0, &carrier_from, n, &carrier_to);
    // The proxy's ObserveProxy waits on N's channel to A; what P sends
    // then waits on L0's channel to N and goes with L0.
    network.Hold(n->name(), a->name(), true);
    ASSERT_EQ(OK, l0->node().SendMessage(carrier_from, NewUserMessage("Q", {q.name()})));
    network.DeliverAll();
    PortRef moved;
    ASSERT_TRUE(TakeCarriedPort(n->node(), carrier_to, &moved));
    network.Hold(l0->name(), n->name(), true);
    if (sent_through_the_proxy) {
      ASSERT_EQ(OK, a->node().SendMessage(p, NewUserMessage("lost")));
    }
    network.DeliverAll();

    network.Lose(l0->name());
    network.Hold(n->name(), a->name(), false);
    network.DeliverAll();
    PortStatus status;
    ASSERT_EQ(OK, n->node().GetStatus(moved, &status));
    EXPECT_TRUE(status.peer_closed);
    ASSERT_EQ(OK, a->node().GetStatus(p, &status));
    EXPECT_TRUE(status.peer_closed);

    EXPECT_EQ(OK, a->node().ClosePort(p));
    network.DeliverAll();
    ASSERT_EQ(OK, n->node().GetStatus(moved, &status));
    EXPECT_TRUE(status.peer_closed);
    EXPECT_EQ(OK, n->node().ClosePort(moved));
    EXPECT_EQ(OK, n->node().ClosePort(carrier_to));
    network.DeliverAll();
    EXPECT_EQ(0u, a->node().GetPortCount());
    EXPECT_EQ(0u, n->node().GetPortCount());
  }
}

// Q moves from n to m, and P's node is lost before Q's proxy on n hears
// from P: the proxy, waiting for an answer only P could give, goes once Q
// learns that its peer is lost, and nothing is left.
TEST(PortsLostNodeTest, AProxyWaitingOnALostPeerGoes) {
  ChannelNetwork network;
  ChannelNode* a = network.AddNode(0xA);
  ChannelNode* n = network.AddNode(0x10);
  ChannelNode* m = network.AddNode(0x11);
  PortRef p, q, from, to;
  RemotePair(a, &p, n, &q);
  RemotePair(n, &from, m, &to);
  ASSERT_EQ(OK, n->node().SendMessage(from, NewUserMessage("Q", {q.name()})));
  network.Lose(a->name());
  network.DeliverAll();
  ASSERT_TRUE(TakeCarriedPort(m->node(), to, &q));
  PortStatus status;
  ASSERT_EQ(OK, m->node().GetStatus(q, &status));
  EXPECT_TRUE(status.peer_closed);
  EXPECT_EQ(OK, m->node().ClosePort(q));
  EXPECT_EQ(OK, m->node().ClosePort(to));
  EXPECT_EQ(OK, n->node().ClosePort(from));
  network.DeliverAll();
  EXPECT_EQ(0u, n->node().GetPortCount());
  EXPECT_EQ(0u, m->node().GetPortCount());
}

// A node that reads only the basic event forms, b, between two that read
// more: ports move through it and away from it, cycles merge across it, a
// node is lost and the ends close, and b is sent nothing it cannot read
// (the network checks each event for it) while every pipe works and
// nothing is left behind.
TEST(PortsLostNodeTest, ANodeOfTheBasicFormsWorksWithNewOnes) {
  for (bool lose : {false, true}) {
    SCOPED_TRACE(lose ? "y lost" : "none lost");
    ChannelNetwork network;
    ChannelNode* x = network.AddNode(0x1);
    ChannelNode* b = network.AddNode(0x2, /*basic=*/true);
    ChannelNode* y = network.AddNode(0x3);
    PortRef p, q, bx, xb, by, yb;
    RemotePair(x, &p, b, &q);
    RemotePair(x, &xb, b, &bx);
    RemotePair(b, &by, y, &yb);
    ASSERT_EQ(OK, x->node().SendMessage(p, NewUserMessage("1")));
    ASSERT_EQ(OK, b->node().SendMessage(q, NewUserMessage("a")));
    network.DeliverAll();

    // Q moves from b to y, P from x to b.
    auto move = [&](ChannelNode* from, const PortRef& carrier, ChannelNode* to,
                    const PortRef& arrival, PortRef* moved) {
      ASSERT_EQ(OK, from->node().SendMessage(carrier, NewUserMessage("port", {moved->name()})));
      network.DeliverAll();
      ScopedMessage m;
      ASSERT_EQ(OK, to->node().GetMessage(arrival, &m, nullptr));
      ASSERT_TRUE(m);
      ASSERT_EQ(OK, to->node().GetPort(m->ports()[0], moved));
    };
    move(b, by, y, yb, &q);
    move(x, xb, b, bx, &p);
    ASSERT_EQ(OK, b->node().SendMessage(p, NewUserMessage("2")));
    ASSERT_EQ(OK, y->node().SendMessage(q, NewUserMessage("b")));
    network.DeliverAll();

    // V on x and S on b end up peers, the cycles merged on b.
    PortRef u, v, s, t;
    RemotePair(y, &u, x, &v);
    ASSERT_EQ(OK, b->node().CreatePortPair(&s, &t));
    ASSERT_EQ(OK, y->node().MergePorts(u, b->name(), t.name()));
    network.DeliverAll();
    ASSERT_EQ(OK, x->node().SendMessage(v, NewUserMessage("m")));
    network.DeliverAll();
    ScopedMessage m;
    ASSERT_EQ(OK, b->node().GetMessage(s, &m, nullptr));
    ASSERT_TRUE(m);
    EXPECT_EQ("m", PayloadOf(m));

    if (lose)
      network.Lose(y->name());
    network.DeliverAll();
    int rv;
    EXPECT_EQ("ab", ReadAll(b->node(), p, &rv));
    EXPECT_EQ(lose ? ERROR_PORT_PEER_CLOSED : OK, rv);
    if (!lose) {
      EXPECT_EQ("12", ReadAll(y->node(), q));
    }

    for (auto end : {std::make_pair(b, p), std::make_pair(b, bx), std::make_pair(b, by),
                     std::make_pair(b, s), std::make_pair(x, xb), std::make_pair(x, v)}) {
      EXPECT_EQ(OK, end.first->node().ClosePort(end.second));
    }
    if (!lose) {
      EXPECT_EQ(OK, y->node().ClosePort(q));
      EXPECT_EQ(OK, y->node().ClosePort(yb));
    }
    network.DeliverAll();
    for (ChannelNode* node : {x, b, y}) {
      if (!network.IsLost(node->name())) {
        EXPECT_EQ(0u, node->node().GetPortCount()) << node->name();
      }
    }
  }
}

// Q, on a node of the basic forms, sends 1-2 to P and moves to a new node,
// where its new self closes before the proxy it left asks for its removal.
// Nothing is lost: P reads 1-2, however late they come, before it sees the
// end.
TEST(PortsLostNodeTest, APortFromABasicNodeClosingAtOnceEndsNothingEarly) {
  ChannelNetwork network;
  ChannelNode* x = network.AddNode(0x1);
  ChannelNode* b = network.AddNode(0x2, /*basic=*/true);
  ChannelNode* y = network.AddNode(0x3);
  b->node().SetLimitedToBasicFormsForTesting();
  PortRef p, q, by, yb, moved;
  RemotePair(x, &p, b, &q);
  RemotePair(b, &by, y, &yb);
  network.Hold(b->name(), x->name(), true);
  ASSERT_EQ(OK, b->node().SendMessage(q, NewUserMessage("1")));
  ASSERT_EQ(OK, b->node().SendMessage(q, NewUserMessage("2")));
  ASSERT_EQ(OK, b->node().SendMessage(by, NewUserMessage("port", {q.name()})));
  network.Hold(y->name(), b->name(), true);
  network.DeliverAll();
  ASSERT_TRUE(TakeCarriedPort(y->node(), yb, &moved));
  ASSERT_EQ(OK, y->node().ClosePort(moved));
  // The closing P passes on reaches the proxy Q left after its own event
  // has found Q gone.
  network.Hold(x->name(), b->name(), true);
  network.Hold(y->name(), b->name(), false);
  network.DeliverAll();
  network.Hold(x->name(), b->name(), false);
  network.Hold(b->name(), x->name(), false);
  network.DeliverAll();

  int rv;
  EXPECT_EQ("12", ReadAll(x->node(), p, &rv));
  EXPECT_EQ(ERROR_PORT_PEER_CLOSED, rv);
  for (auto end : {std::make_pair(x, p), std::make_pair(b, by), std::make_pair(y, yb)})
    EXPECT_EQ(OK, end.first->node().ClosePort(end.second));
  network.DeliverAll();
  for (ChannelNode* node : {x, b, y})
    EXPECT_EQ(0u, node->node().GetPortCount()) << node->name();
}

// x, b limited to the basic forms, y and z, with a pipe from b to y and one
// from y to z that carry ports on.
struct BasicNodeBeforeTwo {
  BasicNodeBeforeTwo() {
    b->node().SetLimitedToBasicFormsForTesting();
    RemotePair(b, &by, y, &yb);
    RemotePair(y, &yz, z, &zy);
  }
  ChannelNetwork network;
  ChannelNode* x = network.AddNode(0x1);
  ChannelNode* b = network.AddNode(0x2, /*basic=*/true);
  ChannelNode* y = network.AddNode(0x3);
  ChannelNode* z = network.AddNode(0x4);
  PortRef by, yb, yz, zy;
};

// Q moves from a node of the basic forms to y, then on to z, and P closes:
// the closing passes Q's proxy on y, come from the basic node, whose own
// proxy there has gone. With no loss, nothing is announced dead.
TEST(PortsLostNodeTest, AClosingPassingAProxyFromABasicNodeAnnouncesNothing) {
  BasicNodeBeforeTwo t;
  ChannelNetwork& network = t.network;
  ChannelNode *x = t.x, *b = t.b, *y = t.y, *z = t.z;
  PortRef p, q;
  RemotePair(x, &p, b, &q);
  PortRef &by = t.by, &yb = t.yb, &yz = t.yz, &zy = t.zy;
  ASSERT_EQ(OK, b->node().SendMessage(by, NewUserMessage("port", {q.name()})));
  network.DeliverAll();
  ASSERT_TRUE(TakeCarriedPort(y->node(), yb, &q));
  network.DeliverAll();
  ASSERT_EQ(OK, x->node().SendMessage(p, NewUserMessage("1")));
  network.DeliverAll();
  network.Hold(z->name(), x->name(), true);
  ASSERT_EQ(OK, y->node().SendMessage(yz, NewUserMessage("port", {q.name()})));
  network.DeliverAll();
  ASSERT_TRUE(TakeCarriedPort(z->node(), zy, &q));
  const size_t broadcasts = network.broadcasts();
  ASSERT_EQ(OK, x->node().ClosePort(p));
  network.DeliverAll();
  network.Hold(z->name(), x->name(), false);
  network.DeliverAll();
  EXPECT_EQ(broadcasts, network.broadcasts());
  EXPECT_EQ("1", ReadAll(z->node(), q));
}

// Many more pipes than the memories of losses hold move and close with no
// loss: ports from a node of the basic forms close on a new one, and the
// ends of others move one after the other while messages pass. Nothing is
// remembered.
TEST(PortsLostNodeTest, MovesAndClosesWithNoLossLeaveTheLossMemoriesEmpty) {
  BasicNodeBeforeTwo t;
  ChannelNetwork& network = t.network;
  ChannelNode *x = t.x, *b = t.b, *y = t.y, *z = t.z;
  ChannelNode* w = network.AddNode(0x5);
  PortRef &by = t.by, &yb = t.yb, &yz = t.yz, &zy = t.zy;
  PortRef xw, wx;
  RemotePair(x, &xw, w, &wx);
  for (int i = 0; i < 100; ++i) {
    // From the basic node, closed on y after or before the proxy it left
    // there asks for its removal, or before that proxy begins to forward,
    // the closing reaching it first.
    const int order = i % 3;
    PortRef p, q;
    RemotePair(x, &p, b, &q);
    ASSERT_EQ(OK, b->node().SendMessage(by, NewUserMessage("port", {q.name()})));
    network.Hold(y->name(), b->name(), order != 0);
    network.Hold(x->name(), b->name(), order != 2);
    network.DeliverAll();
    ASSERT_TRUE(TakeCarriedPort(y->node(), yb, &q));
    ASSERT_EQ(OK, y->node().ClosePort(q));
    network.DeliverAll();
    network.Hold(y->name(), b->name(), false);
    network.DeliverAll();
    network.Hold(x->name(), b->name(), false);
    network.DeliverAll();
    ASSERT_EQ(OK, x->node().ClosePort(p));
    network.DeliverAll();

    // P moves to w; Q moves to z while P sends it 1, which Q's proxy on y
    // forwards.
    RemotePair(x, &p, y, &q);
    ASSERT_EQ(OK, x->node().SendMessage(xw, NewUserMessage("port", {p.name()})));
    network.DeliverAll();
    ASSERT_TRUE(TakeCarriedPort(w->node(), wx, &p));
    ASSERT_EQ(OK, y->node().SendMessage(yz, NewUserMessage("port", {q.name()})));
    ASSERT_EQ(OK, w->node().SendMessage(p, NewUserMessage("1")));
    network.DeliverAll();
    ASSERT_TRUE(TakeCarriedPort(z->node(), zy, &q));
    EXPECT_EQ("1", ReadAll(z->node(), q));
    ASSERT_EQ(OK, w->node().ClosePort(p));
    ASSERT_EQ(OK, z->node().ClosePort(q));
    network.DeliverAll();
  }
  for (ChannelNode* node : {x, b, y, z, w})
    EXPECT_EQ(0u, node->node().GetLossMemoryEntriesForTesting()) << node->name();
}

// Both ends of many local pipes move to a node of the basic forms, each
// proxy passing the other's event on there, naming the new self, with no
// loss: far more selves than the memory holds. It stays bounded, and the
// death of the newest, announced after, is still told to that node
// straight, which ends the port there pointing at it.
TEST(PortsLostNodeTest, SelvesPassedToABasicNodeAreRememberedBoundedNewestFirst) {
  ChannelNetwork network;
  ChannelNode* x = network.AddNode(0x1);
  ChannelNode* b = network.AddNode(0x2, /*basic=*/true);
  ChannelNode* z = network.AddNode(0x3);
  b->node().SetLimitedToBasicFormsForTesting();
  PortRef xb, bx;
  RemotePair(x, &xb, b, &bx);
  std::vector<std::pair<PortRef, PortRef>> moved(40);
  for (auto& pipe : moved) {
    PortRef c, d;
    ASSERT_EQ(OK, x->node().CreatePortPair(&c, &d));
    ASSERT_EQ(OK, x->node().SendMessage(xb, NewUserMessage("c", {c.name()})));
    ASSERT_EQ(OK, x->node().SendMessage(xb, NewUserMessage("d", {d.name()})));
    network.DeliverAll();
    ASSERT_TRUE(TakeCarriedPort(b->node(), bx, &pipe.first));
    ASSERT_TRUE(TakeCarriedPort(b->node(), bx, &pipe.second));
  }
  const size_t entries = x->node().GetLossMemoryEntriesForTesting();
  EXPECT_GT(entries, 0u);
  EXPECT_LE(entries, 64u);

  // Another node announces the newest self dead.
  ObserveProxyEventData dead = {};
  dead.proxy_node_name = b->name();
  dead.proxy_port_name = moved.back().first.name();
  ASSERT_EQ(OK, x->node().AcceptMessage(ObserveProxyFrom(z->name(), kInvalidPortName, dead,
                                                         kShortObserveProxyEventDataSize)));
  network.DeliverAll();
  PortStatus status;
  ASSERT_EQ(OK, b->node().GetStatus(moved.back().second, &status));
  EXPECT_TRUE(status.peer_closed);

  for (const auto& pipe : moved) {
    EXPECT_EQ(OK, b->node().ClosePort(pipe.first));
    EXPECT_EQ(OK, b->node().ClosePort(pipe.second));
  }
  EXPECT_EQ(OK, x->node().ClosePort(xb));
  EXPECT_EQ(OK, b->node().ClosePort(bx));
  network.DeliverAll();
  EXPECT_EQ(0u, x->node().GetPortCount());
  EXPECT_EQ(0u, b->node().GetPortCount());
}

// A port that moved on passes its earlier self's event on to its peer's
// node, which is remembered while that port is there, however many pipes
// move and close on its node after it.
TEST(PortsLostNodeTest, AnEventALivePortPassedOnOutlivesThoseOfPipesDone) {
  ChannelNetwork network;
  ChannelNode* x = network.AddNode(0x1);
  ChannelNode* y = network.AddNode(0x2);
  ChannelNode* n = network.AddNode(0x3);
  PortRef xn, nx;
  RemotePair(x, &xn, n, &nx);
  auto move_to_n = [&](PortRef* port) {
    ASSERT_EQ(OK, x->node().SendMessage(xn, NewUserMessage("port", {port->name()})));
    network.DeliverAll();
    ASSERT_TRUE(TakeCarriedPort(n->node(), nx, port));
  };
  PortRef a, b;
  RemotePair(x, &a, y, &b);
  move_to_n(&a);
  const size_t kept = n->node().GetEventsPassedOnForTesting(a.name());
  ASSERT_NE(0u, kept);
  for (int i = 0; i < 100; ++i) {
    PortRef c, d;
    RemotePair(x, &c, y, &d);
    move_to_n(&c);
    ASSERT_EQ(OK, n->node().ClosePort(c));
    ASSERT_EQ(OK, y->node().ClosePort(d));
    network.DeliverAll();
  }
  EXPECT_EQ(kept, n->node().GetEventsPassedOnForTesting(a.name()));
  EXPECT_EQ(0u, n->node().GetLossMemoryEntriesForTesting());
  // Lost, the node it went to is named to the proxy of that event.
  network.Lose(y->name());
  EXPECT_EQ(0u, n->node().GetEventsPassedOnForTesting(a.name()));
  network.DeliverAll();
}

// Pipes whose proxies on a node of the basic forms had their events passed
// on to a node then lost all end told, however many did so before the loss:
// more than a node's bounded memory of passed events holds.
TEST(PortsLostNodeTest, EveryPipeWhoseBasicProxysEventWentToALostNodeEnds) {
  ChannelNetwork network;
  ChannelNode* x = network.AddNode(0x1, /*basic=*/true);
  ChannelNode* y = network.AddNode(0x2);
  ChannelNode* n = network.AddNode(0x3);
  ChannelNode* z = network.AddNode(0x4);
  x->node().SetLimitedToBasicFormsForTesting();
  PortRef xn, nx, nz, zn;
  RemotePair(x, &xn, n, &nx);
  RemotePair(n, &nz, z, &zn);
  // Nothing gets past z: its loss takes every event it was passed.
  network.Hold(z->name(), y->name(), true);
  constexpr size_t kPipes = 100;
  std::vector<PortRef> ends_on_y;
  for (size_t i = 0; i < kPipes; ++i) {
    PortRef a, b;
    RemotePair(x, &a, y, &b);
    ends_on_y.push_back(b);
    // A goes on from n to z before the event of its proxy on x comes.
    network.Hold(n->name(), x->name(), true);
    ASSERT_EQ(OK, x->node().SendMessage(xn, NewUserMessage("port", {a.name()})));
    network.DeliverAll();
    ASSERT_TRUE(TakeCarriedPort(n->node(), nx, &a));
    ASSERT_EQ(OK, n->node().SendMessage(nz, NewUserMessage("port", {a.name()})));
    network.DeliverAll();
    network.Hold(n->name(), x->name(), false);
    network.DeliverAll();
    ASSERT_TRUE(TakeCarriedPort(z->node(), zn, &a));
  }
  network.Lose(z->name());
  network.DeliverAll();
  // Every end on y is told, and no proxy of those pipes waits on x, xn
  // alone left there.
  for (const PortRef& b : ends_on_y) {
    PortStatus status;
    ASSERT_EQ(OK, y->node().GetStatus(b, &status));
    EXPECT_TRUE(status.peer_closed);
  }
  EXPECT_EQ(1u, x->node().GetPortCount());
}

// Many pipes, P on l and Q on a, move both ends to b, of the basic forms,
// and l is lost before their proxies' events settle: a ends each pipe and
// announces both selves on b dead in b's stead, far more deaths than a
// memory of 64 keeps, and c, the broker, hears them all marked so. The
// first Q, sent on from b before b heard of the loss, comes to c after
// every word, pointing at its peer on b, which cannot say it is gone, and
// ends; those deaths go with b's loss.
TEST(PortsLostNodeTest, ADeathAnnouncedInABasicNodesSteadActsPastAnyNumberOfOthers) {
  ChannelNetwork network;
  ChannelNode* c = network.AddNode(0x1);
  ChannelNode* a = network.AddNode(0x2);
  ChannelNode* b = network.AddNode(0x3, /*basic=*/true);
  ChannelNode* l = network.AddNode(0x4);
  b->node().SetLimitedToBasicFormsForTesting();
  network.SetBroker(c);
  PortRef ab, ba, lb, bl, bc, cb;
  RemotePair(a, &ab, b, &ba);
  RemotePair(l, &lb, b, &bl);
  RemotePair(b, &bc, c, &cb);
  constexpr size_t kPipes = 100;
  std::vector<PortRef> ps(kPipes), qs(kPipes);
  for (size_t i = 0; i < kPipes; ++i) {
    RemotePair(l, &ps[i], a, &qs[i]);
    ASSERT_EQ(OK, a->node().SendMessage(ab, NewUserMessage("q", {qs[i].name()})));
    ASSERT_EQ(OK, l->node().SendMessage(lb, NewUserMessage("p", {ps[i].name()})));
  }
  // Each step once for every pipe: their events keep to the same order.
  auto step = [&](ChannelNode* from, ChannelNode* to) {
    for (size_t i = 0; i < kPipes; ++i)
      ASSERT_TRUE(network.DeliverFrom(from->name(), to->name()));
  };
  step(l, b);
  step(a, b);
  for (PortRef& q : qs)
    ASSERT_TRUE(TakeCarriedPort(b->node(), ba, &q));
  step(b, l);
  step(l, b);
  step(b, a);
  for (PortRef& p : ps)
    ASSERT_TRUE(TakeCarriedPort(b->node(), bl, &p));
  step(a, b);
  step(b, a);
  step(a, b);
  network.Lose(l->name());
  // The first Q goes on to c, coming after every word.
  network.Hold(b->name(), c->name(), true);
  ASSERT_EQ(OK, b->node().SendMessage(bc, NewUserMessage("q", {qs[0].name()})));
  network.DeliverAll();
  network.Hold(b->name(), c->name(), false);
  network.DeliverAll();
  PortRef moved;
  ASSERT_TRUE(TakeCarriedPort(c->node(), cb, &moved));
  PortStatus status;
  ASSERT_EQ(OK, c->node().GetStatus(moved, &status));
  EXPECT_TRUE(status.peer_closed);
  // Kept while b lives, they go with its loss.
  EXPECT_GE(c->node().GetDeathsInSteadForTesting(), kPipes);
  network.Lose(b->name());
  EXPECT_EQ(0u, c->node().GetDeathsInSteadForTesting());
  EXPECT_EQ(0u, a->node().GetDeathsInSteadForTesting());
  EXPECT_EQ(OK, c->node().ClosePort(moved));
}

}  // namespace
}  // namespace ports
}  // namespace edk
}  // namespace tether

#include "tether/edk/system/node_controller.h"

#include <string.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/histogram_samples.h"
#include "base/metrics/statistics_recorder.h"
#include "base/process/process_handle.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/test_simple_task_runner.h"
#include "gtest/gtest.h"
#include "tether/edk/embedder/platform_channel_pair.h"
#include "tether/edk/embedder/platform_channel_utils_posix.h"
#include "tether/edk/system/descriptor_budget.h"
#include "tether/edk/system/message_for_transit.h"
#include "tether/edk/system/platform_shared_buffer.h"
#include "tether/edk/system/ports/event.h"
#include "tether/edk/system/ports_message.h"
#include "tether/edk/test/node_channel_test_util.h"
#include "tether/edk/test/open_descriptors.h"
#include "tether/edk/test/test_io_thread.h"

namespace tether {
namespace edk {

namespace {

class SignalingObserver : public NodeController::PortObserver {
 public:
  SignalingObserver()
      : event_(base::WaitableEvent::ResetPolicy::AUTOMATIC,
               base::WaitableEvent::InitialState::NOT_SIGNALED) {}
  void OnPortStatusChanged() override { event_.Signal(); }
  base::WaitableEvent& event() { return event_; }

 private:
  ~SignalingObserver() override {}
  base::WaitableEvent event_;
};

std::unique_ptr<PortsMessage> NewUserMessage(const std::string& payload) {
  std::unique_ptr<PortsMessage> message = PortsMessage::NewUserMessage(payload.size(), 0, 0);
  memcpy(message->mutable_payload_bytes(), payload.data(), payload.size());
  return message;
}

std::string PayloadOf(const ports::ScopedMessage& message) {
  return std::string(static_cast<const char*>(message->payload_bytes()),
                     message->num_payload_bytes());
}

// Waits until |port| has a message and returns its payload.
std::string ReadWhenReady(NodeController* controller,
                          const ports::PortRef& port,
                          SignalingObserver* observer) {
  for (;;) {
    ports::ScopedMessage message;
    int rv = controller->node()->GetMessage(port, &message, nullptr);
    if (rv != ports::OK)
      return "error " + std::to_string(rv);
    if (message)
      return PayloadOf(message);
    observer->event().Wait();
  }
}

// An event of |type| to |port| with |event|, as a peer would send it.
template <typename EventData>
Channel::MessagePtr EventMessage(ports::EventType type,
                                 const ports::PortName& port,
                                 const EventData& event) {
  return test::PortsEventMessage(type, port, &event, sizeof(event));
}

using test::ObserveProxyMessage;

// A MergePort to |port| from |peer|: the port is to merge with a new one
// whose peer is a port there.
Channel::MessagePtr MergePortMessage(const ports::PortName& port, const ports::NodeName& peer) {
  ports::MergePortEventData event = {};
  event.new_port_name = ports::PortName(0x3e, port.v2);
  event.new_port_descriptor.peer_node_name = peer;
  event.new_port_descriptor.peer_port_name = ports::PortName(0x3f, 1);
  event.new_port_descriptor.referring_node_name = peer;
  event.new_port_descriptor.referring_port_name = ports::PortName(0x3f, 2);
  event.new_port_descriptor.next_sequence_num_to_send = 1;
  event.new_port_descriptor.next_sequence_num_to_receive = 1;
  return EventMessage(ports::EventType::kMergePort, port, event);
}

}  // namespace

class NodeControllerTest : public testing::Test {
 protected:
  size_t local_queue_size(NodeController* controller) {
    base::AutoLock lock(controller->incoming_queue_lock_);
    return controller->local_incoming_messages_.size();
  }
  bool task_posted(NodeController* controller) { return controller->incoming_task_posted_; }

  // An event for a port that does not exist: accepting it changes nothing.
  void ForwardLocal(NodeController* controller) {
    ports::ScopedMessage message;
    controller->AllocMessage(sizeof(ports::EventHeader) + 8, &message);
    ports::EventHeader* header = ports::GetMutableEventHeader(message.get());
    header->type = ports::EventType::kObserveProxyAck;
    header->port_name = ports::PortName(1, 2);
    controller->ForwardMessage(controller->name(), std::move(message));
  }

  void CallOnIO(test::TestIOThread* io, const base::Closure& task) { io->PostTaskAndWait(task); }

  NodeController::NodeMap& pending_children(NodeController* c) { return c->pending_children_; }
};

// Drives a controller's handlers directly, each peer a node channel whose
// other end the test reads.
class NodeControllerHandlerTest : public NodeControllerTest {
 protected:
  NodeControllerHandlerTest() : runner_(new base::TestSimpleTaskRunner), controller_(nullptr) {
    controller_.SetIOTaskRunner(runner_);
  }
  ~NodeControllerHandlerTest() override {
    controller_.DropAllPeers();
    runner_->RunUntilIdle();
  }

  // A channel to a peer and the socket end the test keeps.
  scoped_refptr<NodeChannel> NewChannel(ScopedPlatformHandle* remote) {
    PlatformChannelPair pair;
    *remote = pair.PassClientHandle();
    return NodeChannel::Create(&controller_, pair.PassServerHandle(), runner_,
                               NodeChannel::BadMessageCallback());
  }

  // The node-channel payload of the next message on |remote|, past the
  // transport's own; empty for none.
  std::string NextPayload(const ScopedPlatformHandle& remote) {
    for (;;) {
      Channel::Message::Header header;
      if (recv(remote.get().handle, &header, sizeof(header), MSG_DONTWAIT | MSG_PEEK) !=
              sizeof(header) ||
          header.num_bytes > 4096 || header.num_bytes < header.num_header_bytes) {
        return std::string();
      }
      char buffer[4096];
      if (recv(remote.get().handle, buffer, header.num_bytes, MSG_DONTWAIT) != header.num_bytes)
        return std::string();
      if (header.message_type == Channel::Message::Header::MessageType::NORMAL) {
        return std::string(buffer + header.num_header_bytes,
                           header.num_bytes - header.num_header_bytes);
      }
    }
  }
  // The node-channel type of the next message on |remote|, -1 for none.
  int NextMessageType(const ScopedPlatformHandle& remote) {
    const std::string payload = NextPayload(remote);
    if (payload.size() < 8)
      return -1;
    uint32_t type;
    memcpy(&type, payload.data(), 4);
    return static_cast<int>(type);
  }

  void AddPeer(const ports::NodeName& name,
               scoped_refptr<NodeChannel> channel,
               uint32_t capabilities = 0) {
    controller_.AddPeer(name, channel, false, capabilities);
  }
  bool IsPeer(const ports::NodeName& name) { return !!controller_.GetPeerChannel(name); }
  void NoteUnreachable(const ports::NodeName& name) { controller_.NoteUnreachable(name); }
  NodeController::NodeMap& pending_children() { return controller_.pending_children_; }
  size_t queued_for(const ports::NodeName& name) {
    auto it = controller_.queued_peer_messages_.find(name);
    return it == controller_.queued_peer_messages_.end() ? 0 : it->second.messages.size();
  }
  void SetBroker(const ports::NodeName& name) { controller_.broker_node_name_ = name; }
  void Reserve(const std::string& token, const ports::PortRef& port) {
    controller_.reserved_ports_by_token_[token] = NodeController::ReservedPort{port, "child"};
  }
  bool IsReserved(const std::string& token) {
    return controller_.reserved_ports_by_token_.count(token) > 0;
  }
  NodeChannel::Delegate* handlers() { return &controller_; }
  // An event whose port name carries |n|, sent to |name| as the ports
  // node's would be.
  void SendNumbered(const ports::NodeName& name, uint64_t n) {
    controller_.SendPeerMessage(
        name, test::PortsEventMessage(ports::EventType::kPortAccepted, ports::PortName(9, n),
                                      nullptr, 0));
  }
  // The same, with an extended form carrying |extended_n| instead.
  void SendNumberedWithExtendedForm(const ports::NodeName& name, uint64_t n, uint64_t extended_n) {
    controller_.SendPeerMessage(
        name,
        test::PortsEventMessage(ports::EventType::kPortAccepted, ports::PortName(9, n), nullptr, 0),
        test::PortsEventMessage(ports::EventType::kPortAccepted, ports::PortName(9, extended_n),
                                nullptr, 0));
  }
  size_t queued_cost() { return controller_.queued_peer_messages_cost_; }
  void BeforeFlush(const base::Closure& during) { controller_.before_flush_for_testing_ = during; }
  void BeforeMark(const base::Closure& during) { controller_.before_mark_for_testing_ = during; }
  // The number SendNumbered gave the next message on |remote|, 0 for none.
  uint64_t NextNumber(const ScopedPlatformHandle& remote) {
    const std::string payload = NextPayload(remote);
    if (payload.size() < 8 + sizeof(ports::EventHeader))
      return 0;
    ports::EventHeader header;
    memcpy(&header, payload.data() + 8, sizeof(header));
    return header.port_name.v2;
  }
  // The node introduced to this one after messages 1..|queued| for it were
  // queued behind one introduction the broker is asked for; |during| runs
  // between taking its queue and sending it, as another thread could.
  const ports::NodeName introduced_{6, 6};
  struct Introduction {
    ScopedPlatformHandle broker_remote;
    ScopedPlatformHandle remote;
  };
  void Introduce(Introduction* intro, uint64_t queued, const base::Closure& during) {
    const ports::NodeName broker(2, 2);
    AddPeer(broker, NewChannel(&intro->broker_remote));
    SetBroker(broker);
    for (uint64_t n = 1; n <= queued; ++n)
      SendNumbered(introduced_, n);
    EXPECT_EQ(7, NextMessageType(intro->broker_remote));
    controller_.before_flush_for_testing_ = during;
    AddPeer(introduced_, NewChannel(&intro->remote));
  }
  bool Flushing(const ports::NodeName& name) { return controller_.flushing_peers_.count(name) > 0; }
  // The temporary name of the one connection still waiting for its peer.
  ports::NodeName PendingConnectionName() {
    for (const auto& entry : controller_.peer_connections_by_name_) {
      if (entry.second.peer_channel)
        return entry.first;
    }
    return ports::kInvalidNodeName;
  }
  // A connection of a new pipe's |connection| port under the token "token",
  // waiting for its peer's AcceptPeer.
  void StartConnection(ports::PortRef* end,
                       ports::PortRef* connection,
                       ScopedPlatformHandle* remote,
                       ports::NodeName* temporary_name) {
    ASSERT_EQ(ports::OK, controller_.node()->CreatePortPair(end, connection));
    PlatformChannelPair pair;
    *remote = pair.PassClientHandle();
    controller_.ConnectToPeer(pair.PassServerHandle(), *connection, "token");
    runner_->RunUntilIdle();
    *temporary_name = PendingConnectionName();
    ASSERT_NE(ports::kInvalidNodeName, *temporary_name);
  }
  // The next message in sequence from |from| to |to|, as the peer's ports
  // node would send it, with |count| pipe ends attached.
  // With |sequence_num| 0, the next in sequence.
  void SendWithDescriptors(const ports::NodeName& from,
                           const ports::PortRef& to,
                           size_t count,
                           uint64_t sequence_num = 0) {
    std::unique_ptr<PortsMessage> message = PortsMessage::NewUserMessage(0, 0, count);
    ports::GetMutableEventHeader(message.get())->port_name = to.name();
    ports::GetMutableEventData<ports::UserEventData>(message.get())->sequence_num =
        sequence_num ? sequence_num : ++sequence_nums_[from];
    ScopedPlatformHandleVectorPtr handles(new PlatformHandleVector);
    for (size_t i = 0; i < count; ++i) {
      int ends[2];
      ASSERT_EQ(0, pipe(ends));
      close(ends[0]);
      handles->push_back(PlatformHandle(ends[1]));
    }
    message->SetHandles(std::move(handles));
    handlers()->OnPortsMessage(from, message->TakeChannelMessage());
  }
  // All but the last byte of a message with |count| descriptors, from the
  // far end |remote| of a started channel: they come, the message never
  // ends. Returns once the channel has read them.
  void SendStalledMessage(const ScopedPlatformHandle& remote, size_t count) {
    Channel::MessagePtr message = Channel::Message::Create(64, count);
    std::vector<char> bytes(static_cast<const char*>(message->data()),
                            static_cast<const char*>(message->data()) + message->data_num_bytes());
    Channel::Message::Header header;
    memcpy(&header, bytes.data(), sizeof(header));
    header.num_handles = static_cast<uint16_t>(count);
    memcpy(bytes.data(), &header, sizeof(header));
    std::vector<PlatformHandle> ends;
    for (size_t n = 0; n < count; ++n) {
      int fds[2];
      ASSERT_EQ(0, pipe(fds));
      close(fds[0]);
      ends.emplace_back(fds[1]);
    }
    iovec iov = {bytes.data(), bytes.size() - 1};
    ASSERT_EQ(static_cast<ssize_t>(iov.iov_len),
              PlatformChannelSendmsgWithHandles(remote.get(), &iov, 1, ends.data(), ends.size()));
    for (PlatformHandle& end : ends)
      end.CloseIfNecessary();
    base::RunLoop().RunUntilIdle();
    runner_->RunUntilIdle();
  }
  // Closes |ports|: what their messages held goes with them.
  void ExpectClosingGivesAllBack(const std::vector<ports::PortRef>& ports) {
    for (const ports::PortRef& port : ports)
      controller_.ClosePort(port);
    EXPECT_EQ(0u, controller_.GetDescriptorsHeldForPeersForTesting());
  }
  // As many peers as |remotes| has room for, named (|high|, 1) on, each
  // with a port here whose peer is there.
  void AddPeersWithPorts(uint64_t high,
                         std::vector<ScopedPlatformHandle>* remotes,
                         std::vector<ports::PortRef>* ports) {
    for (size_t i = 0; i < remotes->size(); ++i) {
      AddPeer(ports::NodeName(high, i + 1), NewChannel(&(*remotes)[i]));
      ASSERT_NO_FATAL_FAILURE(NewPortWithPeer(ports::NodeName(high, i + 1), &(*ports)[i]));
    }
  }
  // A receiving port here whose peer is a port on |peer|.
  void NewPortWithPeer(const ports::NodeName& peer, ports::PortRef* port) {
    ASSERT_EQ(ports::OK, controller_.node()->CreateUninitializedPort(port));
    ASSERT_EQ(ports::OK, controller_.node()->InitializePort(*port, peer, ports::PortName(6, 6)));
  }
  // A port here whose peer is on |node|, not yet met: what it sends waits
  // while the broker is asked to introduce the node.
  void QueueForIntroduction(const ports::NodeName& broker,
                            const ports::NodeName& node,
                            ScopedPlatformHandle* broker_remote,
                            ports::PortRef* port) {
    AddPeer(broker, NewChannel(broker_remote));
    SetBroker(broker);
    ASSERT_NO_FATAL_FAILURE(NewPortWithPeer(node, port));
    ASSERT_EQ(ports::OK, controller_.SendMessage(*port, NewUserMessage("first")));
    EXPECT_EQ(7, NextMessageType(*broker_remote));
  }
  // An event the ports node sends to |node|, which asks for it again.
  void SendEventAskingAgain(const ports::NodeName& node, const ScopedPlatformHandle& broker_remote) {
    ports::ScopedMessage message;
    node_delegate()->AllocMessage(sizeof(ports::EventHeader), &message);
    ports::GetMutableEventHeader(message.get())->type = ports::EventType::kPortAccepted;
    node_delegate()->ForwardMessage(node, std::move(message));
    EXPECT_EQ(7, NextMessageType(broker_remote));
  }
  // "token" as a connection puts it on the wire.
  static ports::NodeName WireToken() {
    uint64_t words[2] = {};
    memcpy(words, "token", 5);
    return ports::NodeName(words[0], words[1]);
  }
  NodeChannel* PendingConnectionChannel(const ports::NodeName& name) {
    return controller_.peer_connections_by_name_[name].peer_channel.get();
  }
  // What the controller keeps of peer connections, of any kind.
  size_t ConnectionRecordCount() {
    return controller_.peer_connections_by_name_.size() + controller_.peer_name_by_token_.size();
  }
  ports::NodeDelegate* node_delegate() { return &controller_; }
  bool IsBrokerClient(const ports::NodeName& name) {
    return controller_.broker_clients_.count(name) > 0;
  }
  // Whether the far end of |remote| is closed, past what was sent on it.
  static bool Closed(const ScopedPlatformHandle& remote) {
    char buffer[4096];
    ssize_t read;
    while ((read = recv(remote.get().handle, buffer, sizeof(buffer), MSG_DONTWAIT)) > 0) {
    }
    return read == 0;
  }
  NodeChannel* unnamed_parent_channel() { return controller_.unnamed_parent_channel_.get(); }
  // Connects to a parent that has not named itself yet, |remote| its end,
  // with the |waiting| end of a new pipe merging into it under "token".
  void ConnectToUnnamedParent(ScopedPlatformHandle* remote,
                              ports::PortRef* waiting,
                              ports::PortRef* waiting_peer) {
    PlatformChannelPair pair;
    *remote = pair.PassClientHandle();
    controller_.ConnectToParent(pair.PassServerHandle());
    runner_->RunUntilIdle();
    ASSERT_TRUE(unnamed_parent_channel());
    ASSERT_EQ(ports::OK, controller_.node()->CreatePortPair(waiting, waiting_peer));
    controller_.MergePortIntoParent("token", *waiting);
  }
  bool PeerClosed(const ports::PortRef& port) {
    ports::PortStatus status;
    return controller_.node()->GetStatus(port, &status) == ports::OK && status.peer_closed;
  }

  // Counts, per node, the losses the ports node is told of.
  void CountLosses() {
    controller_.SetNodeLostHookForTesting([this](const ports::NodeName& name) {
      std::lock_guard<std::mutex> lock(losses_lock_);
      ++losses_[name];
    });
  }
  int LossesOf(const ports::NodeName& name) {
    std::lock_guard<std::mutex> lock(losses_lock_);
    auto it = losses_.find(name);
    return it == losses_.end() ? 0 : it->second;
  }
  // Sends on |port| a message carrying one pipe end, as the app would.
  int SendOneDescriptor(const ports::PortRef& port) {
    std::unique_ptr<PortsMessage> message = PortsMessage::NewUserMessage(0, 0, 1);
    int ends[2];
    if (pipe(ends) != 0) {
      ADD_FAILURE() << "no pipe";
      return -1;
    }
    close(ends[0]);
    message->SetHandles(
        ScopedPlatformHandleVectorPtr(new PlatformHandleVector(1, PlatformHandle(ends[1]))));
    return controller_.SendMessage(port, std::move(message));
  }

  scoped_refptr<base::TestSimpleTaskRunner> runner_;
  NodeController controller_;
  std::map<ports::NodeName, uint64_t> sequence_nums_;
  std::mutex losses_lock_;
  std::map<ports::NodeName, int> losses_;
};

TEST_F(NodeControllerHandlerTest, ADuplicatePeerNameKeepsTheFirstChannel) {
  ScopedPlatformHandle remote0, remote1;
  scoped_refptr<NodeChannel> first = NewChannel(&remote0);
  scoped_refptr<NodeChannel> second = NewChannel(&remote1);
  const ports::NodeName peer(5, 5);
  AddPeer(peer, first);
  AddPeer(peer, second);
  EXPECT_EQ(first, controller_.GetPeerChannel(peer));
  second->ShutDown();
}

// A connection whose peer claims the name of a node already connected, no
// name at all, or this node's own name with a port this node has not, is
// refused: the first channel stays, and the new pipe's local end sees its
// peer closed rather than waiting for ever.
TEST_F(NodeControllerHandlerTest, AConnectionClaimingAConnectedNameIsRefused) {
  // The new connection's channel starts, and so watches its socket here.
  base::MessageLoopForIO io_loop;
  ScopedPlatformHandle remote0;
  const ports::NodeName peer(5, 5);
  scoped_refptr<NodeChannel> first = NewChannel(&remote0);
  AddPeer(peer, first);

  for (const ports::NodeName& claimed : {peer, ports::kInvalidNodeName, controller_.name()}) {
    ports::PortRef end, connection;
    ScopedPlatformHandle remote1;
    ports::NodeName temporary_name;
    ASSERT_NO_FATAL_FAILURE(StartConnection(&end, &connection, &remote1, &temporary_name));
    handlers()->OnAcceptPeer(temporary_name, WireToken(), claimed, ports::PortName(9, 9), 0);
    runner_->RunUntilIdle();

    EXPECT_EQ(first, controller_.GetPeerChannel(peer));
    EXPECT_EQ(ports::kInvalidNodeName, PendingConnectionName());
    ports::ScopedMessage message;
    EXPECT_EQ(ports::ERROR_PORT_PEER_CLOSED,
              controller_.node()->GetMessage(end, &message, nullptr));
    controller_.ClosePort(end);
  }
}

// Peers name themselves; a name that is no node's is refused.
TEST_F(NodeControllerHandlerTest, APeerWithoutANameIsRefused) {
  ScopedPlatformHandle remote;
  scoped_refptr<NodeChannel> channel = NewChannel(&remote);
  AddPeer(ports::kInvalidNodeName, channel);
  runner_->RunUntilIdle();
  EXPECT_FALSE(IsPeer(ports::kInvalidNodeName));
}

// A child that goes before it has even named itself, or is refused as it
// is invited, takes exactly the ports reserved for it, those reserved while
// it shakes hands too, and its channel closes.
TEST_F(NodeControllerHandlerTest, AChildGoneBeforeItsNameClosesOnlyItsReservedPorts) {
  base::MessageLoopForIO io_loop;
  for (bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused: it names this process" : "lost before naming itself");
    const std::string mine_token = refused ? "mine, refused" : "mine, lost";
    const std::string other_token = refused ? "other, refused" : "other, lost";
    ports::PortRef mine, mine_peer, other, other_peer;
    ASSERT_EQ(ports::OK, controller_.node()->CreatePortPair(&mine, &mine_peer));
    ASSERT_EQ(ports::OK, controller_.node()->CreatePortPair(&other, &other_peer));
    controller_.ReservePort(mine_token, mine, "child");
    controller_.ReservePort(other_token, other, "another child");

    PlatformChannelPair pair;
    ScopedPlatformHandle remote = pair.PassClientHandle();
    controller_.ConnectToChild(refused ? base::GetCurrentProcessHandle() : getpid() + 1,
                               pair.PassServerHandle(), "child");
    runner_->RunUntilIdle();
    ports::PortRef late, late_peer;
    if (!refused) {
      ASSERT_EQ(1u, pending_children().size());
      // It was invited by its token name.
      EXPECT_EQ(0, NextMessageType(remote));
      // Reserved while it shakes hands: it goes with the child too.
      ASSERT_EQ(ports::OK, controller_.node()->CreatePortPair(&late, &late_peer));
      controller_.ReservePort("late", late, "child");
      const ports::NodeName token_name = pending_children().begin()->first;
      handlers()->OnChannelError(token_name, nullptr);
      runner_->RunUntilIdle();
      EXPECT_FALSE(IsReserved("late"));
      EXPECT_TRUE(PeerClosed(late_peer));
      controller_.ClosePort(late_peer);
    }

    EXPECT_TRUE(pending_children().empty());
    EXPECT_FALSE(IsReserved(mine_token));
    EXPECT_TRUE(PeerClosed(mine_peer));
    EXPECT_TRUE(IsReserved(other_token));
    EXPECT_FALSE(PeerClosed(other_peer));
    EXPECT_TRUE(Closed(remote));
    for (const ports::PortRef* port : {&mine_peer, &other, &other_peer})
      controller_.ClosePort(*port);
    EXPECT_EQ(0u, controller_.node()->GetPortCount());
  }
}

// Merges wait for the broker; once the parent is lost, waiting and later
// ones close their ports.
TEST_F(NodeControllerHandlerTest, MergesIntoALostParentClose) {
  base::MessageLoopForIO io_loop;
  PlatformChannelPair pair;
  ScopedPlatformHandle remote = pair.PassClientHandle();
  controller_.ConnectToParent(pair.PassServerHandle());
  runner_->RunUntilIdle();
  ASSERT_TRUE(unnamed_parent_channel());

  ports::PortRef waiting, waiting_peer, late, late_peer;
  ASSERT_EQ(ports::OK, controller_.node()->CreatePortPair(&waiting, &waiting_peer));
  ASSERT_EQ(ports::OK, controller_.node()->CreatePortPair(&late, &late_peer));
  controller_.MergePortIntoParent("token", waiting);
  EXPECT_EQ(-1, NextMessageType(remote));
  EXPECT_FALSE(PeerClosed(waiting_peer));

  handlers()->OnChannelError(ports::NodeName(1, 1), unnamed_parent_channel());
  EXPECT_TRUE(PeerClosed(waiting_peer));
  controller_.MergePortIntoParent("token", late);
  EXPECT_TRUE(PeerClosed(late_peer));
  controller_.ClosePort(waiting_peer);
  controller_.ClosePort(late_peer);
}

TEST_F(NodeControllerHandlerTest, AcceptParentMustCarryTheChildsToken) {
  const ports::NodeName token(7, 7), child(8, 8);
  for (bool matching : {false, true}) {
    ScopedPlatformHandle remote;
    pending_children()[token] = NewChannel(&remote);
    handlers()->OnAcceptParent(token, matching ? token : ports::NodeName(9, 9), child, 0);
    EXPECT_TRUE(pending_children().empty());
    EXPECT_EQ(matching, IsPeer(child));
    if (matching) {
      // A root parent is the broker: it admits the child itself, no
      // channel attached.
      EXPECT_EQ(4, NextMessageType(remote));
    }
  }
}

// Admitting a client costs a socket pair: a peer met over a peer
// connection may not ask for one; a child this broker admitted may.
TEST_F(NodeControllerHandlerTest, OnlyBrokerClientsAddClients) {
  base::MessageLoopForIO io_loop;
  ScopedPlatformHandle remote, child_remote;
  const ports::NodeName peer(3, 3), token(7, 7), child(8, 8);
  AddPeer(peer, NewChannel(&remote));
  handlers()->OnAddBrokerClient(peer, ports::NodeName(4, 4), getpid() + 1, 0);
  EXPECT_FALSE(IsPeer(ports::NodeName(4, 4)));
  EXPECT_EQ(-1, NextMessageType(remote));

  pending_children()[token] = NewChannel(&child_remote);
  handlers()->OnAcceptParent(token, token, child, 0);
  ASSERT_TRUE(IsPeer(child));
  EXPECT_EQ(4, NextMessageType(child_remote));
  handlers()->OnAddBrokerClient(child, ports::NodeName(5, 5), getpid() + 1, 0);
  EXPECT_TRUE(IsPeer(ports::NodeName(5, 5)));
  EXPECT_EQ(3, NextMessageType(child_remote));
}

// A node this broker refuses as a peer, named by a child it invites or by a
// client asking to add one, is no client of it either: a name freed later
// could otherwise ask for socket pairs. A refused child takes the ports
// reserved for it, and its channel closes.
TEST_F(NodeControllerHandlerTest, ARefusedNodeIsNoBrokerClient) {
  base::MessageLoopForIO io_loop;
  const ports::NodeName lost(9, 1), peer(9, 2);
  controller_.node()->LostConnectionToNode(lost);
  ScopedPlatformHandle peer_remote;
  AddPeer(peer, NewChannel(&peer_remote));
  struct Case {
    const char* what;
    bool by_child;
    ports::NodeName name;
  } cases[] = {
      {"a child naming a node lost here", true, lost},
      {"a child naming no node", true, ports::kInvalidNodeName},
      {"a child naming a peer", true, peer},
      {"a child naming this node", true, controller_.name()},
      {"a client named as a node lost here", false, lost},
      {"a client named as no node", false, ports::kInvalidNodeName},
      {"a client named as this node", false, controller_.name()},
  };
  uint64_t n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string child_token = "child " + std::to_string(++n);
    const std::map<int, std::string> open_before = test::OpenDescriptors();
    ports::PortRef reserved, end;
    ASSERT_EQ(ports::OK, controller_.node()->CreatePortPair(&reserved, &end));
    controller_.ReservePort("pipe", reserved, child_token);
    PlatformChannelPair pair;
    ScopedPlatformHandle remote = pair.PassClientHandle();
    controller_.ConnectToChild(getpid() + 1, pair.PassServerHandle(), child_token);
    runner_->RunUntilIdle();
    ASSERT_EQ(1u, pending_children().size());
    const ports::NodeName token = pending_children().begin()->first;
    const ports::NodeName child(8, n);

    handlers()->OnAcceptParent(token, token, c.by_child ? c.name : child, 0);
    if (!c.by_child) {
      ASSERT_TRUE(IsBrokerClient(child));
      handlers()->OnAddBrokerClient(child, c.name, getpid() + 1, 0);
      handlers()->OnChannelError(child, nullptr);
    }
    runner_->RunUntilIdle();

    EXPECT_FALSE(IsBrokerClient(c.name));
    EXPECT_EQ(c.name == peer, IsPeer(c.name));
    EXPECT_TRUE(pending_children().empty());
    EXPECT_TRUE(PeerClosed(end));
    EXPECT_TRUE(Closed(remote));
    remote.reset();
    EXPECT_EQ(std::vector<std::string>(), test::OpenedSince(open_before, /*deleted_same=*/true));
    controller_.ClosePort(end);
    EXPECT_EQ(0u, controller_.node()->GetPortCount());
  }
  EXPECT_FALSE(IsBrokerClient(peer));
}

// A parent naming itself as no node, as this node, or as a node already
// known here is refused as it invites this node; one refusing to admit it
// to a broker properly is refused too. Either way the parent is lost once,
// its channel closes and what waited to merge into it closes.
struct RefusedParentCase {
  const char* what;
  // The name the parent gives itself; kParent, for one then admitting this
  // node to |broker| with a channel or not.
  int parent;
  int broker;
  bool with_channel;
  // For kParent: it invites again instead of admitting.
  bool invites_again = false;
};
enum { kNoName, kThisNode, kPeer, kParent, kOtherBroker };

class NodeControllerRefusedParentTest : public NodeControllerHandlerTest,
                                        public testing::WithParamInterface<RefusedParentCase> {
 protected:
  ports::NodeName NameOf(int which) {
    switch (which) {
      case kThisNode:
        return controller_.name();
      case kPeer:
        return ports::NodeName(4, 2);
      case kParent:
        return ports::NodeName(4, 1);
      case kOtherBroker:
        return ports::NodeName(4, 3);
    }
    return ports::kInvalidNodeName;
  }
};

TEST_P(NodeControllerRefusedParentTest, IsLostWithWhatItHeld) {
  const RefusedParentCase& c = GetParam();
  base::MessageLoopForIO io_loop;
  CountLosses();
  ScopedPlatformHandle peer_remote;
  AddPeer(NameOf(kPeer), NewChannel(&peer_remote));
  const std::map<int, std::string> open_before = test::OpenDescriptors();
  ScopedPlatformHandle remote;
  ports::PortRef waiting, waiting_peer;
  ASSERT_NO_FATAL_FAILURE(ConnectToUnnamedParent(&remote, &waiting, &waiting_peer));

  handlers()->OnAcceptChild(ports::kInvalidNodeName, NameOf(c.parent), ports::NodeName(7, 7), 0);
  if (c.parent == kParent) {
    // It was answered.
    EXPECT_EQ(1, NextMessageType(remote));
    PlatformChannelPair broker_pair;
    if (c.invites_again) {
      handlers()->OnAcceptChild(NameOf(kParent), NameOf(kParent), ports::NodeName(7, 7), 0);
    } else {
      handlers()->OnAcceptBrokerClient(
          NameOf(kParent), NameOf(c.broker),
          c.with_channel ? broker_pair.PassClientHandle() : ScopedPlatformHandle(), 0);
    }
  }
  runner_->RunUntilIdle();

  if (c.parent == kParent) {
    EXPECT_EQ(1, LossesOf(NameOf(kParent)));
  }
  EXPECT_EQ(0, LossesOf(controller_.name()));
  EXPECT_EQ(0, LossesOf(NameOf(kPeer)));
  EXPECT_TRUE(IsPeer(NameOf(kPeer)));
  EXPECT_TRUE(PeerClosed(waiting_peer));
  EXPECT_TRUE(Closed(remote));
  remote.reset();
  EXPECT_EQ(std::vector<std::string>(), test::OpenedSince(open_before, /*deleted_same=*/true));
  controller_.ClosePort(waiting_peer);
  EXPECT_EQ(0u, controller_.node()->GetPortCount());
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    NodeControllerRefusedParentTest,
    testing::Values(
        RefusedParentCase{"invites under no name", kNoName, kNoName, false},
        RefusedParentCase{"invites under this node's name", kThisNode, kNoName, false},
        RefusedParentCase{"invites under a peer's name", kPeer, kNoName, false},
        RefusedParentCase{"admits to itself with a channel", kParent, kParent, true},
        RefusedParentCase{"admits to another broker without one", kParent, kOtherBroker, false},
        RefusedParentCase{"admits to no broker", kParent, kNoName, false},
        RefusedParentCase{"invites again before admitting", kParent, kNoName, false, true}));

// Only the parent's own channel goes unnamed: a child being invited, a
// peer or a connection inviting this node as its parent is dropped, and its
// channel closes; the parent, still unnamed, invites it as before.
TEST_F(NodeControllerHandlerTest, OnlyTheParentsChannelNamesTheParent) {
  base::MessageLoopForIO io_loop;
  CountLosses();
  const ports::NodeName parent(4, 1);
  ScopedPlatformHandle remote;
  ports::PortRef waiting, waiting_peer;
  ASSERT_NO_FATAL_FAILURE(ConnectToUnnamedParent(&remote, &waiting, &waiting_peer));

  for (const char* sender : {"a child", "a peer", "a connection"}) {
    SCOPED_TRACE(sender);
    const std::string by(sender);
    ScopedPlatformHandle impostor_remote;
    ports::NodeName impostor;
    ports::PortRef end, connection;
    if (by == "a child") {
      impostor = ports::NodeName(7, 1);
      pending_children()[impostor] = NewChannel(&impostor_remote);
    } else if (by == "a peer") {
      impostor = ports::NodeName(7, 2);
      AddPeer(impostor, NewChannel(&impostor_remote));
    } else {
      ASSERT_NO_FATAL_FAILURE(StartConnection(&end, &connection, &impostor_remote, &impostor));
    }
    handlers()->OnAcceptChild(impostor, parent, ports::NodeName(7, 7), 0);
    runner_->RunUntilIdle();

    EXPECT_EQ(1, LossesOf(impostor));
    EXPECT_TRUE(Closed(impostor_remote));
    if (by == "a connection") {
      EXPECT_TRUE(PeerClosed(end));
      controller_.ClosePort(end);
    }
    // The parent is not answered, and is still there.
    EXPECT_EQ(-1, NextMessageType(remote));
    EXPECT_FALSE(PeerClosed(waiting_peer));
  }

  handlers()->OnAcceptChild(ports::kInvalidNodeName, parent, ports::NodeName(7, 7), 0);
  EXPECT_EQ(1, NextMessageType(remote));
  EXPECT_EQ(0, LossesOf(parent));
  EXPECT_FALSE(PeerClosed(waiting_peer));
}

// The parent's name is known from its invitation before the parent is a
// peer under it: a child, a connection or a peer taking that name is
// refused, so that none speaks for the parent, whether the parent is still
// to admit this node or lost (and forgotten) meanwhile. The parent then
// admits this node as it would have.
struct ParentNameTakenCase {
  const char* what;
  int by;
  bool parent_lost;
};
enum { kByChild, kByConnection, kByPeer };

class NodeControllerParentNameTest : public NodeControllerHandlerTest,
                                     public testing::WithParamInterface<ParentNameTakenCase> {};

TEST_P(NodeControllerParentNameTest, IsRefusedToOthers) {
  const ParentNameTakenCase& c = GetParam();
  base::MessageLoopForIO io_loop;
  const ports::NodeName parent(4, 1);
  PlatformChannelPair pair;
  ScopedPlatformHandle remote = pair.PassClientHandle();
  controller_.ConnectToParent(pair.PassServerHandle());
  runner_->RunUntilIdle();
  scoped_refptr<NodeChannel> parent_channel = unnamed_parent_channel();
  ASSERT_TRUE(parent_channel);
  handlers()->OnAcceptChild(ports::kInvalidNodeName, parent, ports::NodeName(7, 7), 0);
  EXPECT_EQ(1, NextMessageType(remote));
  if (c.parent_lost) {
    handlers()->OnChannelError(parent, parent_channel.get());
    // However little is remembered of the loss.
    for (uint64_t n = 1; n <= ports::LossMemory<ports::NodeName>::kBound; ++n)
      controller_.node()->LostConnectionToNode(ports::NodeName(9, n));
  }

  ScopedPlatformHandle impostor_remote;
  ports::PortRef end, other;
  if (c.by == kByChild) {
    ports::PortRef reserved;
    ASSERT_EQ(ports::OK, controller_.node()->CreatePortPair(&reserved, &end));
    controller_.ReservePort("pipe", reserved, "child");
    PlatformChannelPair child_pair;
    impostor_remote = child_pair.PassClientHandle();
    controller_.ConnectToChild(getpid() + 1, child_pair.PassServerHandle(), "child");
    runner_->RunUntilIdle();
    ASSERT_EQ(1u, pending_children().size());
    const ports::NodeName token = pending_children().begin()->first;
    handlers()->OnAcceptParent(token, token, parent, 0);
  } else if (c.by == kByConnection) {
    ports::NodeName temporary_name;
    ASSERT_NO_FATAL_FAILURE(StartConnection(&end, &other, &impostor_remote, &temporary_name));
    handlers()->OnAcceptPeer(temporary_name, WireToken(), parent, ports::PortName(9, 9), 0);
  } else {
    AddPeer(parent, NewChannel(&impostor_remote));
  }
  runner_->RunUntilIdle();

  EXPECT_FALSE(IsPeer(parent));
  EXPECT_TRUE(Closed(impostor_remote));
  EXPECT_TRUE(pending_children().empty());
  if (c.by != kByPeer) {
    EXPECT_TRUE(PeerClosed(end));
    controller_.ClosePort(end);
  }
  if (!c.parent_lost) {
    // It admits this node to itself, the broker.
    handlers()->OnAcceptBrokerClient(parent, parent, ScopedPlatformHandle(), 0);
    EXPECT_EQ(parent_channel, controller_.GetPeerChannel(parent));
    EXPECT_FALSE(Closed(remote));
  }
  controller_.DropAllPeers();
  runner_->RunUntilIdle();
  EXPECT_EQ(0u, controller_.node()->GetPortCount());
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    NodeControllerParentNameTest,
    testing::Values(ParentNameTakenCase{"a child, before the admission", kByChild, false},
                    ParentNameTakenCase{"a connection, before the admission", kByConnection, false},
                    ParentNameTakenCase{"a peer, before the admission", kByPeer, false},
                    ParentNameTakenCase{"a child, the parent lost", kByChild, true},
                    ParentNameTakenCase{"a connection, the parent lost", kByConnection, true},
                    ParentNameTakenCase{"a peer, the parent lost", kByPeer, true}));

// The broker passes a node's announcement of a dead proxy to every peer,
// the sender too, and acts on it itself: its own ports may point there.
TEST_F(NodeControllerHandlerTest, BrokerActsOnBroadcastsFromOthers) {
  ScopedPlatformHandle remote;
  const ports::NodeName peer(3, 3);
  const ports::PortName proxy(6, 6);
  AddPeer(peer, NewChannel(&remote));
  ports::PortRef port;
  ASSERT_EQ(ports::OK, controller_.node()->CreateUninitializedPort(&port));
  ASSERT_EQ(ports::OK, controller_.node()->InitializePort(port, peer, proxy));

  void* data;
  Channel::MessagePtr message = NodeChannel::CreatePortsMessage(
      sizeof(ports::EventHeader) + sizeof(ports::ObserveProxyEventData), &data, 0);
  ports::EventHeader header = {};
  header.type = ports::EventType::kObserveProxy;
  header.port_name = ports::kInvalidPortName;
  ports::ObserveProxyEventData event = {};
  event.proxy_node_name = peer;
  event.proxy_port_name = proxy;
  memcpy(data, &header, sizeof(header));
  memcpy(static_cast<char*>(data) + sizeof(header), &event, sizeof(event));
  handlers()->OnBroadcast(peer, std::move(message));

  EXPECT_EQ(5, NextMessageType(remote));
  EXPECT_TRUE(PeerClosed(port));
  controller_.ClosePort(port);
}

// The broker alone knows who broadcast: a death announced in the proxy's
// node's stead goes marked so to a peer that reads the longer events and in
// the basic form, as it came, to any other; one the proxy's own node
// announced goes as it came to both.
TEST_F(NodeControllerHandlerTest, BrokerMarksDeathsAnnouncedInAnotherNodesStead) {
  ScopedPlatformHandle more_remote, basic_remote;
  const ports::NodeName reads_more(3, 3), reads_basic(4, 4), elsewhere(5, 5);
  AddPeer(reads_more, NewChannel(&more_remote), NodeChannel::kCapabilityExtendedPortsEvents);
  AddPeer(reads_basic, NewChannel(&basic_remote));
  constexpr size_t kBasic = 8 + sizeof(ports::EventHeader) + ports::kShortObserveProxyEventDataSize;
  // Its flags, -1 in the basic form.
  auto flags_of = [&](const std::string& payload) -> int64_t {
    if (payload.size() != 8 + sizeof(ports::EventHeader) + sizeof(ports::ObserveProxyEventData))
      return payload.size() == kBasic ? -1 : -2;
    ports::ObserveProxyEventData event;
    memcpy(&event, payload.data() + 8 + sizeof(ports::EventHeader), sizeof(event));
    return event.flags;
  };
  struct {
    const char* name;
    ports::NodeName proxy_node;
    int64_t to_more;
  } cases[] = {
      {"by its own node", reads_basic, -1},
      {"in its node's stead", elsewhere, ports::kObserveProxyFlagAnnouncedInStead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    void* data;
    Channel::MessagePtr message = NodeChannel::CreatePortsMessage(kBasic - 8, &data, 0);
    ports::EventHeader header = {};
    header.type = ports::EventType::kObserveProxy;
    header.port_name = ports::kInvalidPortName;
    ports::ObserveProxyEventData event = {};
    event.proxy_node_name = c.proxy_node;
    event.proxy_port_name = ports::PortName(6, 6);
    memcpy(data, &header, sizeof(header));
    memcpy(static_cast<char*>(data) + sizeof(header), &event,
           ports::kShortObserveProxyEventDataSize);
    const std::string sent(static_cast<const char*>(message->payload()), message->payload_size());
    handlers()->OnBroadcast(reads_basic, std::move(message));
    const std::string to_more = NextPayload(more_remote);
    EXPECT_EQ(c.to_more, flags_of(to_more));
    if (c.to_more == -1) {
      EXPECT_EQ(sent, to_more);
    }
    // The basic form goes byte for byte as it came.
    EXPECT_EQ(sent, NextPayload(basic_remote));
  }
}

TEST_F(NodeControllerHandlerTest, BrokerMessagesFromOthersAreIgnored) {
  ScopedPlatformHandle remote;
  const ports::NodeName child(3, 3), other(4, 4);
  AddPeer(child, NewChannel(&remote));
  AddPeer(other, NewChannel(&remote));
  // No broker is known: nothing reaches the child.
  handlers()->OnBrokerClientAdded(other, child, ScopedPlatformHandle());
  EXPECT_EQ(-1, NextMessageType(remote));
  EXPECT_TRUE(IsPeer(other));
}

TEST_F(NodeControllerHandlerTest, FailedIntroductionDiscardsQueuedMessages) {
  ScopedPlatformHandle remote;
  const ports::NodeName broker(2, 2), unknown(6, 6);
  AddPeer(broker, NewChannel(&remote));
  SetBroker(broker);

  // Two messages for a node nobody knows ask the broker once.
  for (int i = 0; i < 2; ++i) {
    ports::ScopedMessage message;
    node_delegate()->AllocMessage(sizeof(ports::EventHeader), &message);
    ports::GetMutableEventHeader(message.get())->type = ports::EventType::kPortAccepted;
    node_delegate()->ForwardMessage(unknown, std::move(message));
  }
  EXPECT_EQ(2u, queued_for(unknown));
  EXPECT_EQ(7, NextMessageType(remote));
  EXPECT_EQ(-1, NextMessageType(remote));

  handlers()->OnIntroduce(broker, unknown, ScopedPlatformHandle(), 0);
  EXPECT_EQ(0u, queued_for(unknown));
}

// The broker's "unknown" answer loses only a node whose queue still waits
// for it: one met directly meanwhile is a peer and stays one, and one whose
// queue went with its loss is not lost a second time, nor is what was
// queued since, which waits for its own answer.
TEST_F(NodeControllerHandlerTest, AnUnknownAnswerLosesOnlyANodeStillWaiting) {
  CountLosses();
  controller_.SetMaxDescriptorsPerPeerForTesting(4);
  enum Case { kWaiting, kMetDirectly, kLostByTheBound, kQueuedSince };
  for (Case c : {kWaiting, kMetDirectly, kLostByTheBound, kQueuedSince}) {
    SCOPED_TRACE(c == kWaiting          ? "still waiting"
                 : c == kMetDirectly     ? "met directly"
                 : c == kLostByTheBound ? "lost by the bound"
                                         : "queued for again since");
    ScopedPlatformHandle broker_remote, remote;
    const ports::NodeName broker(2, c + 1), node(6, c + 1);
    ports::PortRef port;
    ASSERT_NO_FATAL_FAILURE(QueueForIntroduction(broker, node, &broker_remote, &port));
    if (c == kMetDirectly) {
      // As a peer connection adds it, which the broker does not hear of.
      AddPeer(node, NewChannel(&remote));
      EXPECT_EQ(5, NextMessageType(remote));  // what waited
    } else if (c != kWaiting) {
      for (int sent = 0; sent < 8 && !PeerClosed(port); ++sent)
        SendOneDescriptor(port);
      ASSERT_TRUE(PeerClosed(port));
      EXPECT_EQ(1, LossesOf(node));
    }
    if (c == kQueuedSince)
      SendEventAskingAgain(node, broker_remote);

    handlers()->OnIntroduce(broker, node, ScopedPlatformHandle(), 0);
    controller_.AcceptIncomingMessages();
    EXPECT_EQ(c == kMetDirectly ? 0 : 1, LossesOf(node));
    EXPECT_EQ(c == kMetDirectly, IsPeer(node));
    EXPECT_EQ(c != kMetDirectly, controller_.node()->WasLost(node));
    EXPECT_EQ(c != kMetDirectly, PeerClosed(port));
    EXPECT_EQ(c == kQueuedSince ? 1u : 0u, queued_for(node));
    if (c == kQueuedSince) {
      handlers()->OnIntroduce(broker, node, ScopedPlatformHandle(), 0);
      controller_.AcceptIncomingMessages();
      EXPECT_EQ(2, LossesOf(node));
      EXPECT_EQ(0u, queued_for(node));
    }
    controller_.ClosePort(port);
  }
  EXPECT_EQ(0u, controller_.GetDescriptorsHeldForPeersForTesting());
}

// A loss that lands while the broker's answer is handled, as another
// thread's send past the bound, leaves no refusal behind: the next
// introduction the node asks for is answered as its own.
TEST_F(NodeControllerHandlerTest, ALossAsAnAnswerIsHandledAwaitsNoOtherAnswer) {
  base::MessageLoopForIO io_loop;
  controller_.SetMaxDescriptorsPerPeerForTesting(4);
  ScopedPlatformHandle broker_remote;
  const ports::NodeName broker(2, 2), node(6, 6);
  ports::PortRef port;
  ASSERT_NO_FATAL_FAILURE(QueueForIntroduction(broker, node, &broker_remote, &port));
  bool answering = true;
  controller_.SetNodeLostHookForTesting([&](const ports::NodeName& name) {
    {
      std::lock_guard<std::mutex> lock(losses_lock_);
      ++losses_[name];
    }
    if (!answering)
      return;
    answering = false;
    for (int sent = 0; sent < 8 && queued_for(node); ++sent)
      SendOneDescriptor(port);
    EXPECT_EQ(0u, queued_for(node));
  });
  handlers()->OnIntroduce(broker, node, ScopedPlatformHandle(), 0);
  controller_.AcceptIncomingMessages();
  EXPECT_FALSE(answering);
  EXPECT_EQ(1, LossesOf(node));

  // An event the ports node sends there since asks again; the node turns
  // out to be live, and is refused as one lost here.
  SendEventAskingAgain(node, broker_remote);
  PlatformChannelPair introduced;
  ScopedPlatformHandle node_end = introduced.PassClientHandle();
  handlers()->OnIntroduce(broker, node, introduced.PassServerHandle(), 0);
  controller_.AcceptIncomingMessages();
  runner_->RunUntilIdle();
  EXPECT_EQ(0u, queued_for(node));
  EXPECT_FALSE(IsPeer(node));
  EXPECT_EQ(2, LossesOf(node));
  EXPECT_TRUE(Closed(node_end));
  controller_.ClosePort(port);
  EXPECT_EQ(0u, controller_.GetDescriptorsHeldForPeersForTesting());
}

// What is sent to a node while its queue from before the introduction is
// still being sent goes behind that queue, whichever thread sends it.
TEST_F(NodeControllerHandlerTest, SendsDuringAnIntroductionKeepTheirOrder) {
  Introduction intro;
  Introduce(&intro, 2, base::Bind([this] {
    SendNumbered(introduced_, 3);
    SendNumbered(introduced_, 4);
  }));
  SendNumbered(introduced_, 5);

  for (uint64_t n = 1; n <= 5; ++n)
    EXPECT_EQ(n, NextNumber(intro.remote));
  EXPECT_EQ(0u, NextNumber(intro.remote));
  EXPECT_FALSE(Flushing(introduced_));
  EXPECT_EQ(0u, controller_.GetQueuedPeerMessageCount());
}

// An event queued for a node not yet introduced with its extended form
// goes in the form the introduction says the node reads, in its place in
// the queue, as does one sent while the queue is being sent and one sent
// after, and one sent, with nothing queued, between the node's entry as a
// peer and its mark; a node lost before its introduction takes both forms
// with it.
TEST_F(NodeControllerHandlerTest, TheIntroductionPicksTheFormOfWhatWaitedForIt) {
  const ports::NodeName broker(2, 2);
  ScopedPlatformHandle broker_remote;
  AddPeer(broker, NewChannel(&broker_remote));
  SetBroker(broker);
  const struct {
    ports::NodeName node;
    uint32_t capabilities;
    std::vector<uint64_t> written;
  } cases[] = {
      {ports::NodeName(6, 6), NodeChannel::kCapabilityExtendedPortsEvents, {1, 20, 3, 40, 50}},
      {ports::NodeName(7, 7), 0, {1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capabilities);
    SendNumbered(c.node, 1);
    SendNumberedWithExtendedForm(c.node, 2, 20);
    SendNumbered(c.node, 3);
    EXPECT_EQ(7, NextMessageType(broker_remote));
    EXPECT_LT(0u, queued_cost());
    const ports::NodeName node = c.node;
    BeforeFlush(base::Bind([this, node] { SendNumberedWithExtendedForm(node, 4, 40); }));
    ScopedPlatformHandle remote;
    AddPeer(c.node, NewChannel(&remote), c.capabilities);
    SendNumberedWithExtendedForm(c.node, 5, 50);
    std::vector<uint64_t> written;
    for (uint64_t n; (n = NextNumber(remote)) != 0;)
      written.push_back(n);
    EXPECT_EQ(c.written, written);
    EXPECT_EQ(0u, queued_cost());
  }
  BeforeFlush(base::Closure());
  const ports::NodeName unqueued(9, 9);
  BeforeMark(base::Bind([this, unqueued] { SendNumberedWithExtendedForm(unqueued, 1, 10); }));
  ScopedPlatformHandle unqueued_remote;
  AddPeer(unqueued, NewChannel(&unqueued_remote), NodeChannel::kCapabilityExtendedPortsEvents);
  BeforeMark(base::Closure());
  EXPECT_EQ(10u, NextNumber(unqueued_remote));
  EXPECT_EQ(0u, NextNumber(unqueued_remote));

  const ports::NodeName lost(8, 8);
  SendNumberedWithExtendedForm(lost, 1, 10);
  EXPECT_EQ(1u, queued_for(lost));
  EXPECT_LT(0u, queued_cost());
  handlers()->OnChannelError(lost, nullptr);
  EXPECT_EQ(0u, queued_for(lost));
  EXPECT_EQ(0u, queued_cost());
}

// A node lost while its queue is being sent keeps nothing of that: what
// is sent to it afterwards waits for a new introduction.
TEST_F(NodeControllerHandlerTest, ANodeLostDuringItsIntroductionKeepsNothing) {
  Introduction intro;
  Introduce(&intro, 1, base::Bind([this] {
    SendNumbered(introduced_, 2);
    handlers()->OnChannelError(introduced_, nullptr);
    SendNumbered(introduced_, 3);
  }));

  EXPECT_FALSE(IsPeer(introduced_));
  EXPECT_FALSE(Flushing(introduced_));
  EXPECT_EQ(1u, queued_for(introduced_));
  EXPECT_EQ(7, NextMessageType(intro.broker_remote));
  EXPECT_EQ(1u, NextNumber(intro.remote));
  EXPECT_EQ(0u, NextNumber(intro.remote));
}

// With no broker, nothing can introduce a node this one has no channel
// to: what a peer's events would send there goes nowhere at once, and a
// port they point there sees its peer gone, rather than the node keeping
// it all for as long as the peer stays.
TEST_F(NodeControllerHandlerTest, NothingWaitsForANodeNoneCanIntroduce) {
  ScopedPlatformHandle remote;
  const ports::NodeName peer(3, 3);
  AddPeer(peer, NewChannel(&remote));
  ports::PortRef port;
  ASSERT_NO_FATAL_FAILURE(NewPortWithPeer(peer, &port));

  // Lost proxies' events for ports this node lacks, each answered towards
  // another made-up node.
  for (uint64_t i = 1; i <= 16; ++i) {
    handlers()->OnPortsMessage(
        peer, ObserveProxyMessage(ports::PortName(8, i), peer, ports::PortName(8, 100 + i),
                                  ports::NodeName(100, i), ports::PortName(9, i),
                                  ports::kObserveProxyFlagProxyLost));
  }
  EXPECT_EQ(0u, controller_.GetQueuedPeerMessageCount());
  EXPECT_EQ(-1, NextMessageType(remote));

  // The port's peer re-pointed at a port on a made-up node.
  handlers()->OnPortsMessage(peer, ObserveProxyMessage(port.name(), peer, ports::PortName(6, 6),
                                                       ports::NodeName(77, 77),
                                                       ports::PortName(7, 7), 0));
  EXPECT_EQ(5, NextMessageType(remote));  // the acknowledgement
  int refused = 0;
  for (int i = 0; i < 8; ++i)
    refused += controller_.SendMessage(port, NewUserMessage("lost")) != ports::OK;
  EXPECT_EQ(0u, controller_.GetQueuedPeerMessageCount());
  EXPECT_TRUE(PeerClosed(port));
  EXPECT_GE(refused, 7);
  controller_.ClosePort(port);
}

// Closing the ends of a lost peer, each of which writes towards it, loses
// it no second time: the loss is not walked again once per end.
TEST_F(NodeControllerHandlerTest, ClosingTheEndsOfALostPeerLosesItOnce) {
  ScopedPlatformHandle remote;
  const ports::NodeName peer(3, 3);
  AddPeer(peer, NewChannel(&remote));
  std::vector<ports::PortRef> ports(8);
  for (ports::PortRef& port : ports)
    ASSERT_NO_FATAL_FAILURE(NewPortWithPeer(peer, &port));
  handlers()->OnChannelError(peer, nullptr);
  const size_t visited = controller_.node()->GetPortsVisitedByLossesForTesting();
  for (ports::PortRef& port : ports) {
    EXPECT_TRUE(PeerClosed(port));
    controller_.ClosePort(port);
  }
  EXPECT_EQ(visited, controller_.node()->GetPortsVisitedByLossesForTesting());
  EXPECT_EQ(0u, controller_.node()->GetPortCount());
}

// What waits for introductions is bounded however many nodes it is for;
// the node whose message does not fit is lost.
TEST_F(NodeControllerHandlerTest, WhatWaitsForIntroductionsIsBounded) {
  ScopedPlatformHandle remote;
  const ports::NodeName broker(2, 2);
  AddPeer(broker, NewChannel(&remote));
  SetBroker(broker);
  ports::PortRef port;
  ASSERT_EQ(ports::OK, controller_.node()->CreateUninitializedPort(&port));
  const ports::NodeName silent(6, 6);
  ASSERT_EQ(ports::OK, controller_.node()->InitializePort(port, silent, ports::PortName(6, 6)));

  // The broker never answers.
  const std::string chunk(1 << 20, 'x');
  int sent = 0;
  while (controller_.SendMessage(port, NewUserMessage(chunk)) == ports::OK && sent < 1000)
    ++sent;
  EXPECT_LT(sent, 100);
  EXPECT_TRUE(PeerClosed(port));
  EXPECT_EQ(0u, controller_.GetQueuedPeerMessageCount());
  controller_.ClosePort(port);
}

// A peer that accepts the connection, merges (or is merged with) and goes,
// with the app closing its end of the pipe before any of the steps the
// node reads, or after all: nothing of the connection is left, and nothing
// grows from one connection to the next.
TEST_F(NodeControllerHandlerTest, AConnectionEndingAsItsAppEndClosesLeavesNothing) {
  base::MessageLoopForIO io_loop;
  enum Step { kAcceptPeer, kMergePort, kChannelError, kDone };
  for (bool peer_merges : {true, false}) {
    for (int close_before = kAcceptPeer; close_before <= kDone; ++close_before) {
      SCOPED_TRACE(testing::Message() << (peer_merges ? "peer merges" : "node merges")
                                      << ", app closes before step " << close_before);
      const size_t ports_before = controller_.node()->GetPortCount();
      for (int cycle = 0; cycle < 3; ++cycle) {
        ports::PortRef end, connection;
        ScopedPlatformHandle remote;
        ports::NodeName temporary_name;
        ASSERT_NO_FATAL_FAILURE(StartConnection(&end, &connection, &remote, &temporary_name));
        NodeChannel* channel = PendingConnectionChannel(temporary_name);
        const ports::NodeName peer(0x5eed, 1 + cycle);
        for (int step = kAcceptPeer; step <= kDone; ++step) {
          if (step == close_before)
            controller_.ClosePort(end);
          switch (step) {
            case kAcceptPeer:
              // The lower port name merges.
              handlers()->OnAcceptPeer(
                  temporary_name, WireToken(), peer,
                  peer_merges ? ports::PortName(0, 1) : ports::PortName(~0ull, ~0ull), 0);
              break;
            case kMergePort:
              if (peer_merges)
                handlers()->OnPortsMessage(peer, MergePortMessage(connection.name(), peer));
              break;
            case kChannelError:
              handlers()->OnChannelError(peer, channel);
              break;
          }
          runner_->RunUntilIdle();
        }
        EXPECT_EQ(ports_before, controller_.node()->GetPortCount());
      }
      EXPECT_EQ(0u, ConnectionRecordCount());
      EXPECT_FALSE(IsPeer(ports::NodeName(0x5eed, 1)));
      EXPECT_EQ(0u, controller_.GetQueuedPeerMessageCount());
    }
  }
}

// A peer's messages hold their descriptors here until the app takes them:
// past the limit for one peer the peer is dropped, and what the app took
// no longer counts. A peer holding none may send one message with more.
TEST_F(NodeControllerHandlerTest, APeersUnreadDescriptorsAreBounded) {
  controller_.SetMaxDescriptorsPerPeerForTesting(4);
  ScopedPlatformHandle remote;
  const ports::NodeName peer(3, 3), other(4, 4);
  AddPeer(peer, NewChannel(&remote));
  AddPeer(other, NewChannel(&remote));
  ports::PortRef port, other_port;
  ASSERT_NO_FATAL_FAILURE(NewPortWithPeer(peer, &port));
  ASSERT_NO_FATAL_FAILURE(NewPortWithPeer(other, &other_port));
  const int descriptors_before = test::CountOpenDescriptors();
  auto send = [this](const ports::NodeName& from, const ports::PortRef& to, size_t count) {
    SendWithDescriptors(from, to, count);
  };
  for (int i = 0; i < 4; ++i)
    send(peer, port, 1);
  for (int i = 0; i < 2; ++i) {
    ports::ScopedMessage message;
    ASSERT_EQ(ports::OK, controller_.node()->GetMessage(port, &message, nullptr));
    ASSERT_TRUE(message);
    ScopedPlatformHandleVectorPtr taken = static_cast<PortsMessage*>(message.get())->TakeHandles();
  }
  send(peer, port, 1);
  send(peer, port, 1);
  EXPECT_TRUE(IsPeer(peer));
  send(peer, port, 1);
  EXPECT_FALSE(IsPeer(peer));
  EXPECT_LE(test::CountOpenDescriptors(), descriptors_before + 4);

  send(other, other_port, 6);
  EXPECT_TRUE(IsPeer(other));
  send(other, other_port, 1);
  EXPECT_FALSE(IsPeer(other));
  controller_.ClosePort(port);
  controller_.ClosePort(other_port);
  EXPECT_EQ(descriptors_before, test::CountOpenDescriptors());
}

// Holds the process's descriptor limit at |kLimit| for as long as it lives.
class LowDescriptorLimit {
 public:
  static constexpr int kLimit = 1024;
  LowDescriptorLimit() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit low = saved_;
    low.rlim_cur = std::min<rlim_t>(kLimit, saved_.rlim_max);
    setrlimit(RLIMIT_NOFILE, &low);
  }
  ~LowDescriptorLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  rlimit saved_;
};

// A controller made under a low process limit, which its budget takes.
class NodeControllerLowLimitTest : public LowDescriptorLimit, public NodeControllerHandlerTest {
 protected:
  // Takes every message |port| has.
  void ReadAll(const ports::PortRef& port) {
    for (;;) {
      ports::ScopedMessage message;
      if (controller_.node()->GetMessage(port, &message, nullptr) != ports::OK || !message)
        return;
    }
  }
};

// Six peers, each below its own charge, cannot together take the process's
// descriptors: past half the limit the one holding the most goes, with what
// it held, and the process still has a shared buffer, a file and a socket
// pair to make. A peer within its fair share goes on.
TEST_F(NodeControllerLowLimitTest, PeersTogetherLeaveTheProcessItsDescriptors) {
  constexpr size_t kPeers = 7, kSent = 250;
  std::vector<ScopedPlatformHandle> remotes(kPeers);
  std::vector<ports::PortRef> ports(kPeers);
  auto name = [](size_t i) { return ports::NodeName(0x77, i + 1); };
  ASSERT_NO_FATAL_FAILURE(AddPeersWithPorts(0x77, &remotes, &ports));
  ASSERT_LT(test::CountOpenDescriptors(), kLimit / 8);

  int most_open = 0;
  for (size_t i = 0; i + 1 < kPeers; ++i) {
    for (size_t n = 0; n < kSent; ++n) {
      ASSERT_NO_FATAL_FAILURE(SendWithDescriptors(name(i), ports[i], 1));
      if (n % 10 == 0)
        most_open = std::max(most_open, test::CountOpenDescriptors());
    }
  }
  runner_->RunUntilIdle();
  EXPECT_LT(most_open, kLimit * 8 / 10);
  EXPECT_LE(controller_.GetDescriptorsHeldForPeersForTesting(), size_t{kLimit / 2});
  EXPECT_TRUE(IsPeer(name(kPeers - 2)));
  // Of those that went, the messages are there, their descriptors not.
  size_t gone = 0;
  while (gone < kPeers && IsPeer(name(gone)))
    ++gone;
  ASSERT_LT(gone, kPeers - 2);
  ports::ScopedMessage evicted;
  ASSERT_EQ(ports::OK, controller_.node()->GetMessage(ports[gone], &evicted, nullptr));
  ASSERT_TRUE(evicted);
  EXPECT_FALSE(static_cast<PortsMessage*>(evicted.get())->TakeHandles());

  EXPECT_TRUE(controller_.CreateSharedBuffer(4096));
  int file = open("/dev/null", O_RDONLY);
  EXPECT_GE(file, 0);
  close(file);
  int pair[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
  close(pair[0]);
  close(pair[1]);

  // At most three hold descriptors, the last counted: 16 is within a third.
  ASSERT_NO_FATAL_FAILURE(SendWithDescriptors(name(kPeers - 1), ports[kPeers - 1], 16));
  EXPECT_TRUE(IsPeer(name(kPeers - 1)));
  EXPECT_LE(controller_.GetDescriptorsHeldForPeersForTesting(), size_t{kLimit / 2});

  ExpectClosingGivesAllBack(ports);
}

// An app thread's send may evict a peer whose messages the I/O thread is
// taking in, and parking, at that moment: each side reads what the other
// leaves, and all is given back once the messages go.
TEST_F(NodeControllerLowLimitTest, AnEvictionFromAnotherThreadKeepsTheCounts) {
  controller_.SetMaxDescriptorsPerPeerForTesting(200);
  const std::map<int, std::string> open_before = test::OpenDescriptors();
  ScopedPlatformHandle broker_remote, peer_remote;
  AddPeer(ports::NodeName(2, 2), NewChannel(&broker_remote));
  SetBroker(ports::NodeName(2, 2));
  const ports::NodeName peer(3, 3);
  AddPeer(peer, NewChannel(&peer_remote));
  ports::PortRef port;
  ASSERT_NO_FATAL_FAILURE(NewPortWithPeer(peer, &port));
  constexpr uint64_t kWaiting = 200;
  std::vector<ports::PortRef> waiting(kWaiting);
  for (uint64_t i = 0; i < kWaiting; ++i)
    ASSERT_NO_FATAL_FAILURE(NewPortWithPeer(ports::NodeName(8, i + 1), &waiting[i]));

  // Messages for nodes not yet introduced, 40 descriptors each, until what
  // waits passes the total and the peer, holding the most, goes.
  std::thread app([&] {
    for (const ports::PortRef& to : waiting) {
      for (int n = 0; n < 40; ++n) {
        std::unique_ptr<PortsMessage> message = PortsMessage::NewUserMessage(0, 0, 1);
        int ends[2];
        ASSERT_EQ(0, pipe(ends));
        close(ends[0]);
        message->SetHandles(
            ScopedPlatformHandleVectorPtr(new PlatformHandleVector(1, PlatformHandle(ends[1]))));
        controller_.SendMessage(to, std::move(message));
      }
    }
  });
  for (uint64_t n = 1; n <= 3000; n += 2) {
    // Each pair out of order: the first is parked behind the gap.
    ASSERT_NO_FATAL_FAILURE(SendWithDescriptors(peer, port, 1, n + 1));
    ASSERT_NO_FATAL_FAILURE(SendWithDescriptors(peer, port, 1, n));
    // Read now and then, so that the peer stays below its own limit.
    if (n % 150 == 149) {
      for (;;) {
        ports::ScopedMessage message;
        if (controller_.node()->GetMessage(port, &message, nullptr) != ports::OK || !message)
          break;
      }
    }
  }
  app.join();
  runner_->RunUntilIdle();

  controller_.ClosePort(port);
  for (const ports::PortRef& to : waiting)
    controller_.ClosePort(to);
  handlers()->OnChannelError(peer, nullptr);
  handlers()->OnChannelError(ports::NodeName(2, 2), nullptr);
  runner_->RunUntilIdle();
  broker_remote.reset();
  peer_remote.reset();
  EXPECT_EQ(0u, controller_.GetDescriptorsHeldForPeersForTesting());
  // Not a count: another thread of the process may close its own meanwhile
  // (an earlier test's channels, on the shared I/O thread). What is open
  // now was open before as the same thing: nothing of the test's stays,
  // and no number of one it did not open was closed and given out again.
  // The launcher's log is replaced by each child it starts meanwhile.
  EXPECT_EQ(std::vector<std::string>(), test::OpenedSince(open_before, /*deleted_same=*/true));
}

// A peer an app thread's send evicts is dropped by the task that send
// posts; dropped meanwhile on the I/O thread, or after, for whatever reason,
// it is lost to the ports once.
TEST_F(NodeControllerLowLimitTest, APeerEvictedAndDroppedMeanwhileIsLostOnce) {
  enum Meanwhile { kChannelError, kEvictedByAnotherPeer };
  const struct {
    Meanwhile meanwhile;
    bool posted_drop_first;
  } kCases[] = {
      {kChannelError, false},
      {kChannelError, true},
      {kEvictedByAnotherPeer, false},
  };
  controller_.SetMaxDescriptorsPerPeerForTesting(400);
  CountLosses();
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "meanwhile " << c.meanwhile << ", posted drop first "
                                    << c.posted_drop_first);
    const uint64_t run = &c - kCases + 1;
    const ports::NodeName broker(0x7b, run), peer(0x7c, run), other(0x7d, run),
        waiting(0x7e, run);
    ScopedPlatformHandle broker_remote, peer_remote, other_remote;
    AddPeer(broker, NewChannel(&broker_remote));
    SetBroker(broker);
    AddPeer(peer, NewChannel(&peer_remote));
    AddPeer(other, NewChannel(&other_remote));
    ports::PortRef from_peer, from_other, to_waiting;
    ASSERT_NO_FATAL_FAILURE(NewPortWithPeer(peer, &from_peer));
    ASSERT_NO_FATAL_FAILURE(NewPortWithPeer(other, &from_other));
    ASSERT_NO_FATAL_FAILURE(NewPortWithPeer(waiting, &to_waiting));

    // The peer holds the most when the sends for the node waiting for its
    // introduction pass the total (512): the send evicts it, the drop posted.
    for (int n = 0; n < 300; ++n)
      ASSERT_NO_FATAL_FAILURE(SendWithDescriptors(peer, from_peer, 1));
    for (int n = 0; n < 250; ++n)
      ASSERT_EQ(ports::OK, SendOneDescriptor(to_waiting));
    ASSERT_TRUE(IsPeer(peer));

    if (c.posted_drop_first)
      runner_->RunUntilIdle();
    switch (c.meanwhile) {
      case kChannelError:
        handlers()->OnChannelError(peer, nullptr);
        break;
      case kEvictedByAnotherPeer:
        // Holding the most again, it is evicted by the other's message and
        // dropped at once.
        for (int n = 0; n < 260; ++n)
          ASSERT_NO_FATAL_FAILURE(SendWithDescriptors(peer, from_peer, 1));
        for (int n = 0; n < 70 && IsPeer(peer); ++n)
          ASSERT_NO_FATAL_FAILURE(SendWithDescriptors(other, from_other, 1));
        break;
    }
    EXPECT_FALSE(IsPeer(peer));
    runner_->RunUntilIdle();
    EXPECT_EQ(1, LossesOf(peer));
    EXPECT_TRUE(PeerClosed(from_peer));
    EXPECT_TRUE(IsPeer(other));

    for (const ports::PortRef& port : {from_peer, from_other, to_waiting})
      controller_.ClosePort(port);
    handlers()->OnChannelError(other, nullptr);
    handlers()->OnChannelError(broker, nullptr);
    runner_->RunUntilIdle();
    EXPECT_EQ(1, LossesOf(waiting));
    EXPECT_EQ(0u, controller_.GetDescriptorsHeldForPeersForTesting());
  }
}

// An app thread and the I/O thread, charging at once past the total, both
// evict the peer whose channel holds the most, as often as their charges
// find it still holding: it is lost to the ports once, whichever drop comes
// first.
TEST_F(NodeControllerLowLimitTest, APeerEvictedByTwoThreadsAtOnceIsLostOnce) {
  constexpr uint64_t kRuns = 40;
  constexpr size_t kHeld = 128, kWaitingNodes = 10, kSentEach = 40;
  CountLosses();
  for (uint64_t run = 1; run <= kRuns; ++run) {
    SCOPED_TRACE(testing::Message() << "run " << run);
    const ports::NodeName broker(0x70, run), peer(0x71, run), other(0x72, run);
    ScopedPlatformHandle broker_remote, peer_remote, other_remote;
    AddPeer(broker, NewChannel(&broker_remote));
    SetBroker(broker);
    AddPeer(peer, NewChannel(&peer_remote));
    AddPeer(other, NewChannel(&other_remote));
    ports::PortRef from_other;
    ASSERT_NO_FATAL_FAILURE(NewPortWithPeer(other, &from_other));
    std::vector<ports::PortRef> to_waiting(kWaitingNodes);
    for (size_t i = 0; i < kWaitingNodes; ++i)
      ASSERT_NO_FATAL_FAILURE(
          NewPortWithPeer(ports::NodeName(0x73, run * kWaitingNodes + i), &to_waiting[i]));
    // Held by its channel in the middle of a message: an eviction closes
    // none of it, so the peer holds the most until its channel gives it
    // back.
    ASSERT_TRUE(handlers()->OnPeerHoldingHandles(peer, kHeld));

    // What waits for introductions passes the total (512) at about three
    // quarters of the sends, each waiting node holding less than the peer.
    std::atomic<bool> done{false};
    std::thread app([&] {
      for (size_t n = 0; n < kSentEach; ++n) {
        for (const ports::PortRef& to : to_waiting)
          SendOneDescriptor(to);
      }
      done = true;
    });
    // The other peer's messages, taken as they come, keep it the least.
    // Dropped here, the peer's channel gives back what it held.
    bool released = false;
    for (bool last = false; !last;) {
      last = done;
      ASSERT_NO_FATAL_FAILURE(SendWithDescriptors(other, from_other, 1));
      ReadAll(from_other);
      if (!released && !IsPeer(peer)) {
        handlers()->OnPeerHandlesReleased(peer, kHeld);
        released = true;
      }
    }
    app.join();
    runner_->RunUntilIdle();
    EXPECT_FALSE(IsPeer(peer));
    EXPECT_EQ(1, LossesOf(peer));

    if (!released)
      handlers()->OnPeerHandlesReleased(peer, kHeld);
    controller_.ClosePort(from_other);
    for (const ports::PortRef& to : to_waiting)
      controller_.ClosePort(to);
    handlers()->OnChannelError(other, nullptr);
    handlers()->OnChannelError(broker, nullptr);
    runner_->RunUntilIdle();
    ASSERT_EQ(0u, controller_.GetDescriptorsHeldForPeersForTesting());
  }
  std::lock_guard<std::mutex> lock(losses_lock_);
  for (const auto& entry : losses_)
    EXPECT_EQ(1, entry.second) << entry.first;
}

// Peers stopped in the middle of a message carrying the most descriptors a
// message may carry leave those in their channels: they count against each
// peer as well, so that six of them cannot hold more than half the limit.
// Past it a peer is refused, its channel closing with what it held.
TEST_F(NodeControllerLowLimitTest, PeersStalledMidMessageLeaveTheProcessItsDescriptors) {
  base::MessageLoopForIO io_loop;
  constexpr size_t kPeers = 6, kHandles = 128;
  const int descriptors_at_start = test::CountOpenDescriptors();
  std::vector<ScopedPlatformHandle> remotes(kPeers);
  std::vector<scoped_refptr<NodeChannel>> channels;
  auto name = [](size_t i) { return ports::NodeName(0x78, i + 1); };
  for (size_t i = 0; i < kPeers; ++i) {
    channels.push_back(NewChannel(&remotes[i]));
    AddPeer(name(i), channels.back());
    channels.back()->Start();
  }
  runner_->RunUntilIdle();
  const int descriptors_before = test::CountOpenDescriptors();

  for (size_t i = 0; i < kPeers; ++i)
    ASSERT_NO_FATAL_FAILURE(SendStalledMessage(remotes[i], kHandles));
  EXPECT_LE(test::CountOpenDescriptors() - descriptors_before, kLimit / 2);
  EXPECT_LT(test::CountOpenDescriptors(), kLimit * 8 / 10);
  EXPECT_LE(controller_.GetDescriptorsHeldForPeersForTesting(), size_t{kLimit / 2});
  EXPECT_TRUE(IsPeer(name(0)));
  EXPECT_FALSE(IsPeer(name(kPeers - 1)));

  for (const scoped_refptr<NodeChannel>& channel : channels)
    channel->ShutDown();
  runner_->RunUntilIdle();
  remotes.clear();
  EXPECT_EQ(0u, controller_.GetDescriptorsHeldForPeersForTesting());
  EXPECT_EQ(descriptors_at_start, test::CountOpenDescriptors());
}

// A child still shaking hands whose channel holds the most is evicted like
// a peer: its channel goes with what it held.
TEST_F(NodeControllerLowLimitTest, AChildNotYetAPeerIsEvictedToo) {
  base::MessageLoopForIO io_loop;
  controller_.SetMaxDescriptorsPerPeerForTesting(100);
  const ports::NodeName token(0x79, 1);
  ScopedPlatformHandle child_remote;
  scoped_refptr<NodeChannel> child = NewChannel(&child_remote);
  child->SetRemoteNodeName(token);
  pending_children()[token] = child;
  child->Start();
  runner_->RunUntilIdle();
  ASSERT_NO_FATAL_FAILURE(SendStalledMessage(child_remote, 128));
  child = nullptr;

  constexpr size_t kPeers = 4;
  std::vector<ScopedPlatformHandle> remotes(kPeers);
  std::vector<ports::PortRef> ports(kPeers);
  ASSERT_NO_FATAL_FAILURE(AddPeersWithPorts(0x7a, &remotes, &ports));
  for (size_t i = 0; i < kPeers; ++i) {
    for (int n = 0; n < 100; ++n)
      ASSERT_NO_FATAL_FAILURE(SendWithDescriptors(ports::NodeName(0x7a, i + 1), ports[i], 1));
  }
  runner_->RunUntilIdle();
  EXPECT_EQ(0u, pending_children().count(token));
  EXPECT_LE(controller_.GetDescriptorsHeldForPeersForTesting(), size_t{kLimit / 2});
  ExpectClosingGivesAllBack(ports);
}

// Of holders tied for the most, the least name is evicted, whatever key
// the budget's table took: which node is dropped follows no key.
TEST(NodeControllerDescriptorBudgetTest, TiedHoldersGoInTheirNamesOrder) {
  for (int budgets = 0; budgets < 64; ++budgets) {
    scoped_refptr<DescriptorBudget> budget(new DescriptorBudget(100, 8));
    ports::NodeName evicted;
    for (uint64_t i = 4; i >= 1; --i)
      ASSERT_TRUE(budget->ChargeHeld(ports::NodeName(0x7e, i), 2, &evicted));
    ASSERT_TRUE(budget->ChargeHeld(ports::NodeName(0x7f, 1), 1, &evicted));
    EXPECT_EQ(ports::NodeName(0x7e, 1), evicted);
  }
}

// What waits for an introduction counts its descriptors as well as its
// bytes: past one node's charge that node is lost, and its messages'
// descriptors are closed.
TEST_F(NodeControllerHandlerTest, DescriptorsWaitingForAnIntroductionAreBounded) {
  controller_.SetMaxDescriptorsPerPeerForTesting(4);
  ScopedPlatformHandle remote;
  const ports::NodeName broker(2, 2);
  AddPeer(broker, NewChannel(&remote));
  SetBroker(broker);
  ports::PortRef port;
  ASSERT_NO_FATAL_FAILURE(NewPortWithPeer(ports::NodeName(6, 6), &port));
  const int descriptors_before = test::CountOpenDescriptors();

  int sent = 0;
  for (; sent < 100; ++sent) {
    std::unique_ptr<PortsMessage> message = PortsMessage::NewUserMessage(0, 0, 1);
    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    close(ends[0]);
    ScopedPlatformHandleVectorPtr handles(new PlatformHandleVector(1, PlatformHandle(ends[1])));
    message->SetHandles(std::move(handles));
    if (controller_.SendMessage(port, std::move(message)) != ports::OK)
      break;
  }
  EXPECT_LE(sent, 5);
  EXPECT_TRUE(PeerClosed(port));
  EXPECT_EQ(0u, controller_.GetQueuedPeerMessageCount());
  EXPECT_EQ(0u, controller_.GetDescriptorsHeldForPeersForTesting());
  EXPECT_EQ(descriptors_before, test::CountOpenDescriptors());
  controller_.ClosePort(port);
}

// A node lost because what waited for its introduction passed the bound is
// no peer when the broker's answer comes, whether the loss was handled
// before or is handled after, and however little the ports node remembers:
// its channel closes, so that it loses this node too, rather than this node
// closing each pipe end it sends.
TEST_F(NodeControllerHandlerTest, ANodeLostByTheIntroductionBoundIsNoPeer) {
  base::MessageLoopForIO io_loop;
  enum Case { kHandledBefore, kHandledAfter, kForgotten };
  for (Case c : {kHandledBefore, kHandledAfter, kForgotten}) {
    SCOPED_TRACE(c == kHandledBefore  ? "loss handled before the answer"
                 : c == kHandledAfter ? "loss handled after"
                                      : "loss forgotten by the ports node");
    ScopedPlatformHandle broker_remote;
    const ports::NodeName broker(2, c + 1), lost(6, c + 1);
    AddPeer(broker, NewChannel(&broker_remote));
    SetBroker(broker);
    if (c == kHandledAfter) {
      // As another thread's send past the bound leaves it.
      SendNumbered(lost, 1);
      NoteUnreachable(lost);
    } else {
      ports::PortRef port;
      ASSERT_NO_FATAL_FAILURE(NewPortWithPeer(lost, &port));
      const std::string chunk(1 << 20, 'x');
      for (int sent = 0; sent < 100 && !PeerClosed(port); ++sent)
        controller_.SendMessage(port, NewUserMessage(chunk));
      EXPECT_TRUE(PeerClosed(port));
      controller_.ClosePort(port);
    }
    if (c == kForgotten) {
      for (uint64_t i = 1; i <= 100 && controller_.node()->WasLost(lost); ++i)
        controller_.node()->LostConnectionToNode(ports::NodeName(9, i));
      ASSERT_FALSE(controller_.node()->WasLost(lost));
    }
    EXPECT_EQ(7, NextMessageType(broker_remote));

    PlatformChannelPair introduced;
    ScopedPlatformHandle lost_end = introduced.PassClientHandle();
    handlers()->OnIntroduce(broker, lost, introduced.PassServerHandle(), 0);
    controller_.AcceptIncomingMessages();
    runner_->RunUntilIdle();
    EXPECT_FALSE(IsPeer(lost));
    if (c != kForgotten) {
      EXPECT_TRUE(controller_.node()->WasLost(lost));
    }
    // Past what was sent before the drop, the end is closed.
    char buffer[4096];
    ssize_t read;
    while ((read = recv(lost_end.get().handle, buffer, sizeof(buffer), MSG_DONTWAIT)) > 0) {
    }
    EXPECT_EQ(0, read);
    // What was sent there since waits for its own introduction, which the
    // broker's loss ends.
    handlers()->OnChannelError(broker, nullptr);
    EXPECT_EQ(0u, controller_.GetQueuedPeerMessageCount());
  }
}

// What each node reads beyond the basic wire travels with the handshakes
// and, through the broker, with introductions and admissions: a node is
// marked as reading the longer events only on its own word or on that of
// the broker that heard it, and one that said nothing is sent the basic
// form of each handshake, which says nothing either.
TEST_F(NodeControllerHandlerTest, WhatANodeReadsTravelsWithHandshakesAndIntroductions) {
  // Introduced peers' channels start, and so watch their sockets here.
  base::MessageLoopForIO io_loop;
  constexpr uint32_t kExtended = NodeChannel::kCapabilityExtendedPortsEvents;
  const ports::NodeName reads_more(3, 3), reads_basic(4, 4);
  // The fixed fields, then the flags when there are any.
  auto flags_of = [](const std::string& payload, size_t fixed) -> int64_t {
    if (payload.size() == 8 + fixed)
      return -1;
    uint32_t flags = 0;
    if (payload.size() == 8 + fixed + 8)
      memcpy(&flags, payload.data() + 8 + fixed, 4);
    return flags;
  };

  // As the broker, introducing two peers to each other.
  ScopedPlatformHandle remote_more, remote_basic;
  AddPeer(reads_more, NewChannel(&remote_more), kExtended);
  AddPeer(reads_basic, NewChannel(&remote_basic), 0);
  EXPECT_TRUE(controller_.node()->PeerReadsExtendedEvents(reads_more));
  EXPECT_FALSE(controller_.node()->PeerReadsExtendedEvents(reads_basic));
  handlers()->OnRequestIntroduction(reads_basic, reads_more);
  EXPECT_EQ(kExtended, flags_of(NextPayload(remote_basic), 16));
  EXPECT_EQ(-1, flags_of(NextPayload(remote_more), 16));

  // Introduced by the broker.
  SetBroker(reads_more);
  for (uint32_t flags : {kExtended, 0u}) {
    const ports::NodeName introduced(5, flags);
    PlatformChannelPair pair;
    handlers()->OnIntroduce(reads_more, introduced, pair.PassServerHandle(), flags);
    EXPECT_EQ(flags != 0, controller_.node()->PeerReadsExtendedEvents(introduced));
  }

  // A child admitted through the broker: the broker hears what the child
  // said, the child what this node reads.
  const ports::NodeName token(7, 7), child(8, 8);
  ScopedPlatformHandle child_remote;
  pending_children()[token] = NewChannel(&child_remote);
  handlers()->OnAcceptParent(token, token, child, kExtended);
  EXPECT_TRUE(controller_.node()->PeerReadsExtendedEvents(child));
  const std::string add_client = NextPayload(remote_more);
  EXPECT_EQ(2, add_client.empty() ? -1 : add_client[0]);
  EXPECT_EQ(kExtended, flags_of(add_client, 24));

  // A peer that goes is forgotten.
  handlers()->OnChannelError(child, nullptr);
  EXPECT_FALSE(controller_.node()->PeerReadsExtendedEvents(child));
}

TEST_F(NodeControllerHandlerTest, PortMergeTokenGrantsOneMerge) {
  ScopedPlatformHandle remote;
  const ports::NodeName peer(4, 2);
  AddPeer(peer, NewChannel(&remote));
  ports::PortRef reserved, other;
  ASSERT_EQ(ports::OK, controller_.node()->CreatePortPair(&reserved, &other));
  Reserve("token", reserved);

  handlers()->OnRequestPortMerge(peer, ports::PortName(1, 9), "unknown");
  EXPECT_TRUE(IsReserved("token"));
  EXPECT_EQ(-1, NextMessageType(remote));

  handlers()->OnRequestPortMerge(peer, ports::PortName(1, 9), "token");
  EXPECT_FALSE(IsReserved("token"));
  // The merge went to the peer as a ports message.
  EXPECT_EQ(5, NextMessageType(remote));
  controller_.ClosePort(other);
}

TEST_F(NodeControllerTest, LocalMessagesWaitUntilTheLocksAreReleased) {
  NodeController controller(nullptr);
  ports::PortRef a, b;
  ASSERT_EQ(ports::OK, controller.node()->CreatePortPair(&a, &b));
  // Without an I/O task runner nothing is posted; the next call accepts.
  ForwardLocal(&controller);
  ForwardLocal(&controller);
  EXPECT_EQ(2u, local_queue_size(&controller));
  EXPECT_FALSE(task_posted(&controller));
  controller.AcceptIncomingMessages();
  EXPECT_EQ(0u, local_queue_size(&controller));

  // A message sent on a local pair is delivered before SendMessage returns.
  EXPECT_EQ(ports::OK, controller.SendMessage(b, NewUserMessage("local")));
  ports::PortStatus status;
  ASSERT_EQ(ports::OK, controller.node()->GetStatus(a, &status));
  EXPECT_TRUE(status.has_messages);
  controller.ClosePort(a);
  controller.ClosePort(b);
}

TEST_F(NodeControllerTest, OnePostedTaskServesConsecutiveMessages) {
  test::TestIOThread io;
  NodeController controller(nullptr);
  base::WaitableEvent block(base::WaitableEvent::ResetPolicy::MANUAL,
                            base::WaitableEvent::InitialState::NOT_SIGNALED);
  // Hold the I/O thread so the posted task cannot run yet.
  io.task_runner()->PostTask(FROM_HERE, base::Bind(&base::WaitableEvent::Wait,
                                                   base::Unretained(&block)));
  controller.SetIOTaskRunner(io.task_runner());
  ports::PortRef a, b;
  ASSERT_EQ(ports::OK, controller.node()->CreatePortPair(&a, &b));
  ForwardLocal(&controller);
  EXPECT_TRUE(task_posted(&controller));
  ForwardLocal(&controller);
  EXPECT_EQ(2u, local_queue_size(&controller));
  block.Signal();
  io.PostTaskAndWait(base::Bind(&base::DoNothing));
  EXPECT_EQ(0u, local_queue_size(&controller));
  EXPECT_FALSE(task_posted(&controller));
  controller.ClosePort(a);
  controller.ClosePort(b);
  // Closing posted a task of its own; it must run while the controller
  // lives.
  io.PostTaskAndWait(base::Bind(&base::DoNothing));
}

TEST_F(NodeControllerTest, BatchesOfFourOrMoreAreCounted) {
  const char kName[] = "Tether.System.MessagesAcceptedPerEvent";
  auto count_of = [&](int sample) -> int {
    base::HistogramBase* histogram = base::StatisticsRecorder::FindHistogram(kName);
    return histogram ? histogram->SnapshotSamples()->GetCount(sample) : 0;
  };
  NodeController controller(nullptr);
  ports::PortRef a, b;
  ASSERT_EQ(ports::OK, controller.node()->CreatePortPair(&a, &b));
  int threes = count_of(3), fours = count_of(4);
  for (int n : {3, 4}) {
    for (int i = 0; i < n; ++i)
      ForwardLocal(&controller);
    controller.AcceptIncomingMessages();
  }
  EXPECT_EQ(threes, count_of(3));
  EXPECT_EQ(fours + 1, count_of(4));
  controller.ClosePort(a);
  controller.ClosePort(b);
}

void Increment(int* count) {
  ++*count;
}

TEST_F(NodeControllerHandlerTest, ShutdownCallbackRunsOnceNothingWaitsOnAnotherNode) {
  ScopedPlatformHandle remote;
  const ports::NodeName peer(9, 9);
  AddPeer(peer, NewChannel(&remote));
  ports::PortRef a, b, to_peer;
  ASSERT_EQ(ports::OK, controller_.node()->CreatePortPair(&a, &b));
  // A port on its way to a node that never answers holds the shutdown.
  ASSERT_EQ(ports::OK, controller_.node()->CreateUninitializedPort(&to_peer));
  ASSERT_EQ(ports::OK, controller_.node()->InitializePort(to_peer, peer, ports::PortName(9, 9)));
  std::unique_ptr<PortsMessage> carrier = PortsMessage::NewUserMessage(0, 1, 0);
  carrier->mutable_ports()[0] = a.name();
  ASSERT_EQ(ports::OK, controller_.SendMessage(to_peer, std::move(carrier)));

  int runs = 0;
  controller_.RequestShutdown(base::Bind(&Increment, &runs));
  EXPECT_EQ(0, runs);

  // Losing that node lets the buffering port go.
  controller_.node()->LostConnectionToNode(peer);
  controller_.AcceptIncomingMessages();
  EXPECT_EQ(1, runs);
  controller_.AcceptIncomingMessages();
  EXPECT_EQ(1, runs);
  controller_.ClosePort(b);
  controller_.ClosePort(to_peer);
}

// Two nodes of this process connected over a socket pair.
class TwoNodesTest : public NodeControllerTest {
 protected:
  TwoNodesTest() : node0_(new NodeController(nullptr)), node1_(new NodeController(nullptr)) {
    node0_->SetIOTaskRunner(io_.task_runner());
    node1_->SetIOTaskRunner(io_.task_runner());
  }
  ~TwoNodesTest() override {
    CallOnIO(&io_, base::Bind(&NodeController::DropAllPeers, base::Unretained(node0_.get())));
    CallOnIO(&io_, base::Bind(&NodeController::DropAllPeers, base::Unretained(node1_.get())));
    io_.PostTaskAndWait(base::Bind(&base::DoNothing));
  }

  // A pipe between the two nodes: returns its two user ends.
  void Connect(const std::string& token0, const std::string& token1, ports::PortRef* end0,
               ports::PortRef* end1) {
    ports::PortRef conn0, conn1;
    ASSERT_EQ(ports::OK, node0_->node()->CreatePortPair(end0, &conn0));
    ASSERT_EQ(ports::OK, node1_->node()->CreatePortPair(end1, &conn1));
    PlatformChannelPair pair;
    node0_->ConnectToPeer(pair.PassServerHandle(), conn0, token0);
    node1_->ConnectToPeer(pair.PassClientHandle(), conn1, token1);
  }

  // As Connect, then a message crosses each way; |observer1| watches
  // |end1|.
  void ConnectAndCross(ports::PortRef* end0,
                       ports::PortRef* end1,
                       scoped_refptr<SignalingObserver>* observer1) {
    Connect("token", "token", end0, end1);
    scoped_refptr<SignalingObserver> observer0(new SignalingObserver);
    *observer1 = new SignalingObserver;
    node0_->SetPortObserver(*end0, observer0);
    node1_->SetPortObserver(*end1, *observer1);
    EXPECT_EQ(ports::OK, node0_->SendMessage(*end0, NewUserMessage("to node 1")));
    EXPECT_EQ("to node 1", ReadWhenReady(node1_.get(), *end1, observer1->get()));
    EXPECT_EQ(ports::OK, node1_->SendMessage(*end1, NewUserMessage("to node 0")));
    EXPECT_EQ("to node 0", ReadWhenReady(node0_.get(), *end0, observer0.get()));
  }

  test::TestIOThread io_;
  std::unique_ptr<NodeController> node0_;
  std::unique_ptr<NodeController> node1_;
};

TEST_F(TwoNodesTest, MessagesCrossBetweenPeers) {
  ports::PortRef end0, end1;
  scoped_refptr<SignalingObserver> observer1;
  ConnectAndCross(&end0, &end1, &observer1);

  // Closing one end reaches the other across the channel.
  node0_->ClosePort(end0);
  EXPECT_EQ("error " + std::to_string(ports::ERROR_PORT_PEER_CLOSED),
            ReadWhenReady(node1_.get(), end1, observer1.get()));
  node1_->ClosePort(end1);
}

// Two nodes that read the longer events learn it of each other as they
// connect; a node that shakes hands in the basic form only is accepted and
// served, and never taken to read more.
TEST_F(TwoNodesTest, NodesMarkEachOtherOnlyOnTheirOwnWord) {
  for (bool node1_says_more : {true, false}) {
    SCOPED_TRACE(node1_says_more);
    node0_.reset(new NodeController(nullptr));
    node1_.reset(new NodeController(nullptr));
    node0_->SetIOTaskRunner(io_.task_runner());
    node1_->SetIOTaskRunner(io_.task_runner());
    node1_->SetCapabilitiesForTesting(
        node1_says_more ? uint32_t{NodeChannel::kCapabilityExtendedPortsEvents} : 0);
    ports::PortRef end0, end1;
    scoped_refptr<SignalingObserver> observer1;
    ConnectAndCross(&end0, &end1, &observer1);
    EXPECT_EQ(node1_says_more, node0_->node()->PeerReadsExtendedEvents(node1_->name()));
    EXPECT_TRUE(node1_->node()->PeerReadsExtendedEvents(node0_->name()));
    node0_->ClosePort(end0);
    node1_->ClosePort(end1);
    CallOnIO(&io_, base::Bind(&NodeController::DropAllPeers, base::Unretained(node0_.get())));
    CallOnIO(&io_, base::Bind(&NodeController::DropAllPeers, base::Unretained(node1_.get())));
    io_.PostTaskAndWait(base::Bind(&base::DoNothing));
  }
}

TEST_F(TwoNodesTest, MismatchedTokensConnectNothing) {
  ports::PortRef end0, end1;
  Connect("token", "other", &end0, &end1);
  scoped_refptr<SignalingObserver> observer1(new SignalingObserver);
  node1_->SetPortObserver(end1, observer1);
  // Each side drops the other, so the connection ports close and each user
  // end sees its peer gone.
  EXPECT_EQ("error " + std::to_string(ports::ERROR_PORT_PEER_CLOSED),
            ReadWhenReady(node1_.get(), end1, observer1.get()));
  node0_->ClosePort(end0);
  node1_->ClosePort(end1);
}

// Takes the next message and keeps what its filter was told of it.
class SummaryRecorder : public ports::MessageFilter {
 public:
  bool Match(const ports::Message&) override {
    read_message = true;
    return true;
  }
  bool MatchSummary(const ports::PayloadSummary& summary, const ports::Message&) override {
    recorded = summary;
    return true;
  }
  bool read_message = false;
  ports::PayloadSummary recorded = {};
};

// A peer's message is summarised as it is received, whatever its header
// says, so that its reader can check the header without touching it.
TEST_F(TwoNodesTest, APeersMessageCarriesWhatItsHeaderSays) {
  ports::PortRef end0, end1;
  Connect("token", "token", &end0, &end1);
  scoped_refptr<SignalingObserver> observer1(new SignalingObserver);
  node1_->SetPortObserver(end1, observer1);

  auto header = [](uint32_t num_dispatchers, uint32_t header_size) {
    const MessageForTransit::MessageHeader h = {num_dispatchers, header_size};
    return std::string(reinterpret_cast<const char*>(&h), sizeof(h));
  };
  const struct {
    std::string payload;
    ports::PayloadSummary expected;
  } kCases[] = {
      {header(0, 8) + "user", {12, 8, 0}},
      {header(2, 40) + "bad", {11, 40, 2}},  // as sent: the reader refuses it
      {"abc", {3, 0, 0}},                    // no room for a header
  };
  for (const auto& c : kCases)
    ASSERT_EQ(ports::OK, node0_->SendMessage(end0, NewUserMessage(c.payload)));
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.expected.num_payload_bytes);
    SummaryRecorder filter;
    ports::ScopedMessage message;
    for (;;) {
      ASSERT_EQ(ports::OK, node1_->node()->GetMessage(end1, &message, &filter));
      if (message)
        break;
      observer1->event().Wait();
    }
    EXPECT_FALSE(filter.read_message);
    EXPECT_EQ(c.expected.num_payload_bytes, filter.recorded.num_payload_bytes);
    EXPECT_EQ(c.expected.header_size, filter.recorded.header_size);
    EXPECT_EQ(c.expected.num_handles, filter.recorded.num_handles);
    EXPECT_EQ(c.payload, PayloadOf(message));
  }
  node0_->ClosePort(end0);
  node1_->ClosePort(end1);
}

// A peer that parks messages carrying ports behind a gap, then goes:
// nothing it parked stays, ports included, nor messages for the unknown
// node some of those ports named.
TEST_F(TwoNodesTest, APeerThatGoesLeavesNoPortsBehind) {
  ports::PortRef end0, end1;
  Connect("token", "token", &end0, &end1);
  scoped_refptr<SignalingObserver> observer0(new SignalingObserver);
  node0_->SetPortObserver(end0, observer0);
  ASSERT_EQ(ports::OK, node1_->SendMessage(end1, NewUserMessage("ready")));
  ASSERT_EQ("ready", ReadWhenReady(node0_.get(), end0, observer0.get()));

  // Hand-made events from node 1, numbered past one that never comes.
  scoped_refptr<NodeChannel> to_node0 = node1_->GetPeerChannel(node0_->name());
  ASSERT_TRUE(to_node0);
  constexpr int kCarriers = 500;
  std::vector<ports::PortName> carried;
  for (int i = 0; i < kCarriers; ++i) {
    std::unique_ptr<PortsMessage> message = PortsMessage::NewUserMessage(0, 1, 0);
    ports::GetMutableEventHeader(message.get())->port_name = end0.name();
    ports::UserEventData* event = ports::GetMutableEventData<ports::UserEventData>(message.get());
    event->sequence_num = 3 + i;
    ports::PortDescriptor* descriptor = ports::GetMutablePortDescriptors(event);
    // Half of them name a node nobody knows: their closures have nowhere
    // to go.
    descriptor->peer_node_name = i % 2 ? node1_->name() : ports::NodeName(7, 7);
    descriptor->referring_node_name = node1_->name();
    descriptor->peer_port_name = descriptor->referring_port_name = ports::PortName(9, 1 + i);
    descriptor->next_sequence_num_to_send = descriptor->next_sequence_num_to_receive = 1;
    carried.push_back(ports::PortName(8, 1 + i));
    message->mutable_ports()[0] = carried.back();
    to_node0->PortsMessage(message->TakeChannelMessage());
  }

  CallOnIO(&io_, base::Bind(&NodeController::DropAllPeers, base::Unretained(node1_.get())));
  EXPECT_EQ("error " + std::to_string(ports::ERROR_PORT_PEER_CLOSED),
            ReadWhenReady(node0_.get(), end0, observer0.get()));
  io_.PostTaskAndWait(base::Bind(&base::DoNothing));

  int left = 0;
  for (const ports::PortName& name : carried) {
    ports::PortRef port;
    left += node0_->node()->GetPort(name, &port) == ports::OK;
  }
  EXPECT_EQ(0, left);
  EXPECT_EQ(0u, node0_->node()->GetOutOfOrderBacklog(node1_->name()).messages);
  EXPECT_EQ(0u, node0_->GetQueuedPeerMessageCount());
  node0_->ClosePort(end0);
  node1_->ClosePort(end1);
}

}  // namespace edk
}  // namespace tether

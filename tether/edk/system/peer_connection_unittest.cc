// Peer connections of this process's node that end at every step, with a
// peer written by hand on the other end of the socket: whatever the peer
// did or left undone, what the connection and the pipes it carried took on
// the node is given back.

#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/bind_helpers.h"
#include "base/synchronization/condition_variable.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/test_timeouts.h"
#include "base/time/time.h"
#include "tether/edk/embedder/entrypoints.h"
#include "tether/edk/embedder/platform_channel_pair.h"
#include "tether/edk/system/core.h"
#include "tether/edk/system/data_pipe_control_message.h"
#include "tether/edk/system/message_for_transit.h"
#include "tether/edk/system/message_pipe_dispatcher.h"
#include "tether/edk/system/node_channel.h"
#include "tether/edk/system/node_controller.h"
#include "tether/edk/system/platform_shared_buffer.h"
#include "tether/edk/system/ports/event.h"
#include "tether/edk/system/ports_message.h"
#include "tether/edk/test/node_channel_test_util.h"
#include "tether/edk/test/open_descriptors.h"
#include "tether/edk/test/test_peer_pipe.h"
#include "tether/public/c/system/functions.h"
#include "gtest/gtest.h"

namespace tether {
namespace edk {
namespace {

const char kToken[] = "raw-peer";

NodeController* node() {
  return internal::g_core->GetNodeController();
}

size_t PortCount() {
  return node()->node()->GetPortCount();
}

void RunAndSignal(const base::Closure& task, base::WaitableEvent* done) {
  task.Run();
  done->Signal();
}

// Runs |task| on the node's I/O thread and waits for it.
void RunOnIO(const base::Closure& task) {
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::AUTOMATIC,
                           base::WaitableEvent::InitialState::NOT_SIGNALED);
  node()->io_task_runner()->PostTask(FROM_HERE, base::Bind(&RunAndSignal, task, &done));
  done.Wait();
}

ports::PortName NextName() {
  static uint64_t count = 0;
  return ports::PortName(0x7ee1, ++count);
}

// A node that says, by hand, what a well-behaved peer would at each step up
// to where the test stops it, and never answers anything else.
class RawPeer : public test::NullNodeChannelDelegate {
 public:
  RawPeer() : name_(0x7ee2, NextName().v2), events_changed_(&lock_) {}
  ~RawPeer() override {
    if (channel_)
      RunOnIO(base::Bind(&NodeChannel::ShutDown, channel_));
  }

  const ports::NodeName& name() const { return name_; }
  // The node's connection port, from its AcceptPeer.
  const ports::PortName& connection_port() const { return connection_port_; }
  // The port the node's MergePort asked this side to make.
  ports::PortName merged_port() {
    base::AutoLock lock(lock_);
    return merged_port_;
  }

  // Connects the node's end of a new socket pair with a new pipe whose
  // end there is returned, and waits for the node's AcceptPeer here.
  TetherHandle Connect() {
    PlatformChannelPair pair;
    TetherHandle pipe = test::CreatePeerMessagePipe(pair.PassServerHandle(), kToken);
    ScopedPlatformHandle handle = pair.PassClientHandle();
    socket_ = dup(handle.get().handle);
    channel_ = NodeChannel::Create(this, std::move(handle), node()->io_task_runner(),
                                   NodeChannel::BadMessageCallback());
    RunOnIO(base::Bind(&NodeChannel::Start, channel_));
    base::AutoLock lock(lock_);
    while (node_name_ == ports::kInvalidNodeName)
      events_changed_.Wait();
    return pipe;
  }

  void SendAcceptPeer(const ports::PortName& port_name) {
    // The token as the node puts it on the wire: zero-padded to 16 bytes.
    uint64_t words[2] = {};
    memcpy(words, kToken, std::min(sizeof(words), sizeof(kToken) - 1));
    // As a node that reads only the basic wire: it says nothing more.
    channel_->AcceptPeer(ports::NodeName(words[0], words[1]), name_, port_name, 0);
  }

  // Merges the node's connection port with |new_port_name|, a port it is
  // to make whose peer here is |peer_port_name|, sent from |from_port|.
  void SendMergePort(const ports::PortName& new_port_name,
                     const ports::PortName& peer_port_name,
                     const ports::PortName& from_port) {
    ports::MergePortEventData data = {};
    data.new_port_name = new_port_name;
    data.new_port_descriptor.peer_node_name = name_;
    data.new_port_descriptor.peer_port_name = peer_port_name;
    data.new_port_descriptor.referring_node_name = name_;
    data.new_port_descriptor.referring_port_name = from_port;
    data.new_port_descriptor.next_sequence_num_to_send = 1;
    data.new_port_descriptor.next_sequence_num_to_receive = 1;
    SendEvent(connection_port_, ports::EventType::kMergePort, &data, sizeof(data));
  }

  void SendPortAccepted(const ports::PortName& port_name) {
    SendEvent(port_name, ports::EventType::kPortAccepted, nullptr, 0);
  }

  void SendUserMessage(std::unique_ptr<PortsMessage> message) {
    channel_->PortsMessage(message->TakeChannelMessage());
  }

  // Waits until an event of |type| addressed to |port_name| has come;
  // false if it has not within the time an action may take.
  bool WaitForEvent(ports::EventType type, const ports::PortName& port_name) {
    const base::TimeTicks deadline = base::TimeTicks::Now() + TestTimeouts::action_timeout();
    base::AutoLock lock(lock_);
    for (;;) {
      for (const auto& event : events_) {
        if (event.first == type && event.second == port_name)
          return true;
      }
      const base::TimeDelta left = deadline - base::TimeTicks::Now();
      if (left <= base::TimeDelta())
        return false;
      events_changed_.TimedWait(left);
    }
  }

  // Ends the connection from here and waits until the node has let go of
  // its end: it read the end of the stream and dropped this peer, closing
  // its socket, which this end then reads.
  void HangUp() {
    ASSERT_EQ(0, shutdown(socket_, SHUT_WR));
    {
      base::AutoLock lock(lock_);
      while (!channel_error_)
        events_changed_.Wait();
    }
    close(socket_);
    socket_ = -1;
    // This end's socket closes in a task posted before the error came.
    RunOnIO(base::Bind(&base::DoNothing));
  }

 private:
  void SendEvent(const ports::PortName& port_name,
                 ports::EventType type,
                 const void* data,
                 size_t num_data_bytes) {
    std::unique_ptr<PortsMessage> message(
        new PortsMessage(sizeof(ports::EventHeader) + num_data_bytes, 0, 0, nullptr));
    ports::EventHeader* header = ports::GetMutableEventHeader(message.get());
    header->type = type;
    header->port_name = port_name;
    if (num_data_bytes)
      memcpy(header + 1, data, num_data_bytes);
    channel_->PortsMessage(message->TakeChannelMessage());
  }

  // NodeChannel::Delegate:
  void OnPortsMessage(const ports::NodeName&, Channel::MessagePtr message) override {
    void* data;
    size_t num_bytes;
    NodeChannel::GetPortsMessageData(message.get(), &data, &num_bytes);
    ports::EventHeader header;
    ASSERT_GE(num_bytes, sizeof(header));
    memcpy(&header, data, sizeof(header));
    base::AutoLock lock(lock_);
    if (header.type == ports::EventType::kMergePort &&
        num_bytes >= sizeof(header) + sizeof(ports::MergePortEventData)) {
      ports::MergePortEventData event;
      memcpy(&event, static_cast<char*>(data) + sizeof(header), sizeof(event));
      merged_port_ = event.new_port_name;
    }
    events_.emplace_back(header.type, header.port_name);
    events_changed_.Broadcast();
  }
  void OnAcceptPeer(const ports::NodeName&, const ports::NodeName&,
                    const ports::NodeName& peer_name,
                    const ports::PortName& port_name,
                    uint32_t) override {
    base::AutoLock lock(lock_);
    node_name_ = peer_name;
    connection_port_ = port_name;
    events_changed_.Broadcast();
  }
  void OnChannelError(const ports::NodeName&, NodeChannel*) override {
    base::AutoLock lock(lock_);
    channel_error_ = true;
    events_changed_.Broadcast();
  }

  const ports::NodeName name_;
  scoped_refptr<NodeChannel> channel_;
  int socket_ = -1;

  base::Lock lock_;
  base::ConditionVariable events_changed_;
  ports::NodeName node_name_;
  ports::PortName connection_port_;
  ports::PortName merged_port_;
  std::vector<std::pair<ports::EventType, ports::PortName>> events_;
  bool channel_error_ = false;
};

// Lower and higher than any port name the node draws: who merges is the
// one whose connection port's name is the lower.
const ports::PortName kLowest(0, 1);
const ports::PortName kHighest(~uint64_t{0}, ~uint64_t{0});

// Where the peer stops.
enum class Step {
  kBeforeAcceptPeer,
  // The node merges and its MergePort is never accepted.
  kNodeMerging,
  // The node's merge is accepted; its ObserveProxy is never answered.
  kNodeMerged,
  // The peer merges; nothing the node sends afterwards is answered.
  kPeerMerged,
  // As before, and one message comes through the merged ports.
  kPeerMergedAndSent,
  // The app closes its end before the peer says anything; the peer then
  // merges, and hears that the pipe ended.
  kAppClosedBeforePeerMerged,
};

// The pipe's end at the peer, the port the peer merges with the node's
// connection port, and the port the node makes for it.
struct PeerPorts {
  ports::PortName pipe_end = NextName();
  ports::PortName merged = NextName();
  ports::PortName made = NextName();
};

std::unique_ptr<PortsMessage> NewUserMessage(const ports::PortName& to,
                                             uint64_t sequence_num,
                                             const std::string& text,
                                             size_t num_ports = 0,
                                             size_t num_handles = 0) {
  std::unique_ptr<PortsMessage> message =
      PortsMessage::NewUserMessage(text.size(), num_ports, num_handles);
  ports::GetMutableEventHeader(message.get())->port_name = to;
  ports::GetMutableEventData<ports::UserEventData>(message.get())->sequence_num = sequence_num;
  memcpy(message->mutable_payload_bytes(), text.data(), text.size());
  return message;
}

std::string HandlelessPayload(const std::string& text) {
  const MessageForTransit::MessageHeader header = {0, sizeof(header)};
  return std::string(reinterpret_cast<const char*>(&header), sizeof(header)) + text;
}

// Takes the peer up to |step|.
void RunUpTo(Step step, RawPeer* peer, TetherHandle pipe, const PeerPorts& ports) {
  if (step == Step::kBeforeAcceptPeer)
    return;
  const bool node_merges = step == Step::kNodeMerging || step == Step::kNodeMerged;
  if (step == Step::kAppClosedBeforePeerMerged)
    TetherClose(pipe);
  peer->SendAcceptPeer(node_merges ? kHighest : kLowest);
  if (node_merges) {
    ASSERT_TRUE(peer->WaitForEvent(ports::EventType::kMergePort, kHighest));
    if (step == Step::kNodeMerged) {
      peer->SendPortAccepted(peer->connection_port());
      // The node's connection port now proxies and asks to be bypassed.
      ASSERT_TRUE(peer->WaitForEvent(ports::EventType::kObserveProxy, peer->merged_port()));
    }
    return;
  }
  peer->SendMergePort(ports.made, ports.pipe_end, ports.merged);
  ASSERT_TRUE(peer->WaitForEvent(ports::EventType::kPortAccepted, ports.merged));
  if (step == Step::kAppClosedBeforePeerMerged) {
    ASSERT_TRUE(peer->WaitForEvent(ports::EventType::kObserveClosure, ports.pipe_end));
  }
  if (step == Step::kPeerMergedAndSent) {
    peer->SendUserMessage(NewUserMessage(ports.made, 1, HandlelessPayload("hello")));
    TetherHandleSignalsState state;
    ASSERT_EQ(TETHER_RESULT_OK, TetherWait(pipe, TETHER_HANDLE_SIGNAL_READABLE,
                                           TETHER_DEADLINE_INDEFINITE, &state));
    char buffer[16];
    uint32_t num_bytes = sizeof(buffer);
    ASSERT_EQ(TETHER_RESULT_OK,
              TetherReadMessage(pipe, buffer, &num_bytes, nullptr, nullptr, 0));
    EXPECT_EQ("hello", std::string(buffer, num_bytes));
  }
}

class PeerConnectionTest : public testing::Test {
 protected:
  PeerConnectionTest() {
    test::EnsureIOTaskRunner();
    // The first connection of the process opens what every later one
    // shares.
    RawPeer peer;
    TetherHandle pipe = peer.Connect();
    TetherClose(pipe);
    peer.HangUp();
  }
};

// Every step, either side ending first: nothing stays of any connection.
TEST_F(PeerConnectionTest, AnEndedConnectionLeavesNothing) {
  constexpr int kCycles = 20;
  for (Step step : {Step::kBeforeAcceptPeer, Step::kNodeMerging, Step::kNodeMerged,
                    Step::kPeerMerged, Step::kPeerMergedAndSent,
                    Step::kAppClosedBeforePeerMerged}) {
    for (bool peer_ends : {true, false}) {
      SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(step)
                                      << (peer_ends ? ", peer ends" : ", node ends"));
      const size_t ports_before = PortCount();
      const int descriptors_before = test::CountOpenDescriptors();
      for (int i = 0; i < kCycles; ++i) {
        RawPeer peer;
        PeerPorts ports;
        TetherHandle pipe = peer.Connect();
        ASSERT_NO_FATAL_FAILURE(RunUpTo(step, &peer, pipe, ports));
        // It shook hands in the basic form: nothing marks it as reading more.
        EXPECT_FALSE(node()->node()->PeerReadsExtendedEvents(peer.name()));
        if (step == Step::kAppClosedBeforePeerMerged) {
          peer.HangUp();
        } else if (peer_ends) {
          peer.HangUp();
          TetherHandleSignalsState state;
          EXPECT_EQ(TETHER_RESULT_OK, TetherWait(pipe, TETHER_HANDLE_SIGNAL_PEER_CLOSED,
                                                 TETHER_DEADLINE_INDEFINITE, &state));
          // Only the pipe's end is left, for its owner to close.
          EXPECT_EQ(ports_before + 1, PortCount());
          TetherClose(pipe);
        } else {
          TetherClose(pipe);
          peer.HangUp();
        }
      }
      EXPECT_EQ(ports_before, PortCount());
      EXPECT_EQ(descriptors_before, test::CountOpenDescriptors());
    }
  }
}

enum class Carried { kPipeEnd, kConsumer };

// A message to |to| numbered |sequence_num| that carries one handle of
// |carried|, whose peer stays here as |peer_there|.
std::unique_ptr<PortsMessage> CarryingMessage(Carried carried,
                                              const RawPeer& peer,
                                              const ports::PortName& to,
                                              uint64_t sequence_num,
                                              const ports::PortName& peer_there) {
  const bool pipe_end = carried == Carried::kPipeEnd;
  const uint32_t state_size = pipe_end ? sizeof(MessagePipeDispatcher::SerializedState)
                                       : sizeof(DataPipeSerializedState);
  // The handle's state ends the header: no bytes of the user's follow.
  const MessageForTransit::MessageHeader header = {
      1, static_cast<uint32_t>(sizeof(MessageForTransit::MessageHeader) +
                               sizeof(MessageForTransit::DispatcherHeader) + state_size)};
  const MessageForTransit::DispatcherHeader dispatcher = {
      static_cast<int32_t>(pipe_end ? Dispatcher::Type::MESSAGE_PIPE
                                    : Dispatcher::Type::DATA_PIPE_CONSUMER),
      state_size, 1, pipe_end ? 0u : 1u};
  std::string payload(reinterpret_cast<const char*>(&header), sizeof(header));
  payload.append(reinterpret_cast<const char*>(&dispatcher), sizeof(dispatcher));
  std::string state(state_size, '\0');
  if (!pipe_end) {
    const TetherCreateDataPipeOptions options = {sizeof(options), 0, 1, 64};
    SerializeDataPipeEnd(options, 1, 0, 0, false, &state[0]);
  }
  payload += state;

  std::unique_ptr<PortsMessage> message =
      NewUserMessage(to, sequence_num, payload, 1, pipe_end ? 0 : 1);
  ports::PortDescriptor* descriptor = ports::GetMutablePortDescriptors(
      ports::GetMutableEventData<ports::UserEventData>(message.get()));
  descriptor->peer_node_name = peer.name();
  descriptor->peer_port_name = peer_there;
  descriptor->referring_node_name = peer.name();
  descriptor->referring_port_name = NextName();
  descriptor->next_sequence_num_to_send = 1;
  descriptor->next_sequence_num_to_receive = 1;
  message->mutable_ports()[0] = NextName();
  if (!pipe_end) {
    scoped_refptr<PlatformSharedBuffer> ring(PlatformSharedBuffer::Create(64));
    ScopedPlatformHandleVectorPtr handles(new PlatformHandleVector);
    handles->push_back(ring->DuplicatePlatformHandle().release());
    message->SetHandles(std::move(handles));
  }
  return message;
}

// Handles a peer sent and never let the node's proxies for them go: once
// read and closed, before or after the peer has gone, or dropped unread,
// each is gone from the node and its peer there is told.
TEST_F(PeerConnectionTest, CarriedEndsGoWhenClosedOrDiscarded) {
  constexpr int kCarried = 20;
  enum class Fate { kClosed, kClosedAfterPeerLeft, kDiscarded };
  for (Carried carried : {Carried::kPipeEnd, Carried::kConsumer}) {
    for (Fate fate : {Fate::kClosed, Fate::kClosedAfterPeerLeft, Fate::kDiscarded}) {
      SCOPED_TRACE(testing::Message() << (carried == Carried::kPipeEnd ? "pipe ends" : "consumers")
                                      << ", fate " << static_cast<int>(fate));
      const size_t ports_before = PortCount();
      const int descriptors_before = test::CountOpenDescriptors();
      RawPeer peer;
      PeerPorts ports;
      TetherHandle pipe = peer.Connect();
      ASSERT_NO_FATAL_FAILURE(RunUpTo(Step::kPeerMerged, &peer, pipe, ports));
      const size_t ports_connected = PortCount();

      std::vector<ports::PortName> peers_there;
      for (int i = 0; i < kCarried; ++i) {
        peers_there.push_back(NextName());
        peer.SendUserMessage(CarryingMessage(carried, peer, ports.made, i + 1, peers_there.back()));
      }
      std::vector<TetherHandle> handles;
      for (int i = 0; i < kCarried; ++i) {
        TetherHandleSignalsState state;
        ASSERT_EQ(TETHER_RESULT_OK, TetherWait(pipe, TETHER_HANDLE_SIGNAL_READABLE,
                                               TETHER_DEADLINE_INDEFINITE, &state));
        uint32_t num_bytes = 0;
        if (fate == Fate::kDiscarded) {
          uint32_t num_handles = 0;
          ASSERT_EQ(TETHER_RESULT_RESOURCE_EXHAUSTED,
                    TetherReadMessage(pipe, nullptr, &num_bytes, nullptr, &num_handles,
                                      TETHER_READ_MESSAGE_FLAG_MAY_DISCARD));
          continue;
        }
        TetherHandle handle;
        uint32_t num_handles = 1;
        ASSERT_EQ(TETHER_RESULT_OK,
                  TetherReadMessage(pipe, nullptr, &num_bytes, &handle, &num_handles, 0));
        ASSERT_EQ(1u, num_handles);
        handles.push_back(handle);
      }

      if (fate == Fate::kClosedAfterPeerLeft)
        peer.HangUp();
      for (TetherHandle handle : handles)
        TetherClose(handle);
      if (fate != Fate::kClosedAfterPeerLeft) {
        for (const ports::PortName& name : peers_there) {
          if (!peer.WaitForEvent(ports::EventType::kObserveClosure, name)) {
            ADD_FAILURE() << "a carried end's peer was never told";
            break;
          }
        }
        EXPECT_EQ(ports_connected, PortCount());
        peer.HangUp();
      }
      TetherClose(pipe);
      EXPECT_EQ(ports_before, PortCount());
      EXPECT_EQ(descriptors_before, test::CountOpenDescriptors());
    }
  }
}

}  // namespace
}  // namespace edk
}  // namespace tether

/*
 * Feeds hand-built payloads to a NodeChannel and checks the first thing it tells its delegate. A
 * plain Channel holds the other end of the pair, so a payload of any shape arrives without passing
 * through the node channel's own writers. The recording delegate turns that first call into a
 * string, and the test thread blocks until the string is there and compares it with the expected
 * one. A second test calls the process handle methods directly on the I/O thread. Both tests shut
 * their channels down and then wait for the I/O thread, because the delegates live on the test's
 * stack.
 */
#include "tether/edk/system/node_channel.h"

#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/bind.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "tether/edk/embedder/platform_channel_pair.h"
#include "tether/edk/test/test_io_thread.h"
#include "gtest/gtest.h"

namespace tether {
namespace edk {
namespace {

// Records each delegate call as one line: its name, then whether a handle
// came with it.
class RecordingNodeDelegate : public NodeChannel::Delegate {
 public:
  // Node names are left out of the record here and in the calls below, so a case can fill those
  // fields with any repeated byte and needs no expected value for them.
  void OnAcceptChild(const ports::NodeName&, const ports::NodeName&, const ports::NodeName&,
                     uint32_t capabilities) override {
    Record("AcceptChild" + Capabilities(capabilities));
  }
  void OnAcceptParent(const ports::NodeName&, const ports::NodeName&, const ports::NodeName&,
                      uint32_t capabilities) override {
    Record("AcceptParent" + Capabilities(capabilities));
  }
  void OnAddBrokerClient(const ports::NodeName&, const ports::NodeName&,
                         base::ProcessHandle process, uint32_t capabilities) override {
    // The process number is part of the record, so a case has to choose its bytes: a zero fill
    // gives "AddBrokerClient 0".
    Record("AddBrokerClient " + std::to_string(process) + Capabilities(capabilities));
  }
  void OnBrokerClientAdded(const ports::NodeName&, const ports::NodeName&,
                           ScopedPlatformHandle handle) override {
    // The table expects an error when this message has no handle, so "none" would show up as a
    // mismatch.
    Record(std::string("BrokerClientAdded ") + (handle.is_valid() ? "handle" : "none"));
  }
  void OnAcceptBrokerClient(const ports::NodeName&, const ports::NodeName&,
                            ScopedPlatformHandle handle, uint32_t capabilities) override {
    // Here "none" is a normal result: the table expects it with no handle attached, and an error
    // with two.
    Record(std::string("AcceptBrokerClient ") + (handle.is_valid() ? "handle" : "none") +
           Capabilities(capabilities));
  }
  void OnPortsMessage(const ports::NodeName&, Channel::MessagePtr message) override {
    // The size counts the 8-byte header: 24 bytes of data are recorded as 32.
    Record("PortsMessage " + std::to_string(message->payload_size()));
  }
  void OnRequestPortMerge(const ports::NodeName&, const ports::PortName&,
                          const std::string& token) override {
    Record("RequestPortMerge " + token);
  }
  void OnRequestIntroduction(const ports::NodeName&, const ports::NodeName&) override {
    Record("RequestIntroduction");
  }
  void OnIntroduce(const ports::NodeName&, const ports::NodeName&, ScopedPlatformHandle handle,
                   uint32_t capabilities) override {
    Record(std::string("Introduce ") + (handle.is_valid() ? "handle" : "none") +
           Capabilities(capabilities));
  }
  void OnBroadcast(const ports::NodeName&, Channel::MessagePtr message) override {
    // This is the payload of the message carried inside the broadcast, not of the broadcast
    // itself: an inner payload of 8 + 24 bytes gives 32.
    Record("Broadcast " + std::to_string(message->payload_size()));
  }
  void OnRelayPortsMessage(const ports::NodeName&, base::ProcessHandle, const ports::NodeName&,
                           Channel::MessagePtr) override {
    Record("RelayPortsMessage");
  }
  void OnPortsMessageFromRelay(const ports::NodeName&, const ports::NodeName&,
                               Channel::MessagePtr message) override {
    // Counts only what follows the header and 16 bytes of fixed data, so a payload of 24 bytes
    // records 0.
    Record("PortsMessageFromRelay " + std::to_string(message->payload_size()));
  }
  void OnAcceptPeer(const ports::NodeName&, const ports::NodeName&, const ports::NodeName&,
                    const ports::PortName&, uint32_t capabilities) override {
    Record("AcceptPeer" + Capabilities(capabilities));
  }
  void OnChannelError(const ports::NodeName&, NodeChannel*) override { Record("error"); }
  // The "RelayPortsMessage without a relay" case counts on null here and expects an error although
  // it carries a complete inner message.
  MachPortRelay* GetMachPortRelay() override { return nullptr; }

  // Blocks until the delegate has had a call; with no call at all it does not return. The wait
  // comes before the lock is taken, since Record needs that lock to set the text and signal.
  std::string WaitForRecord() {
    event_.Wait();
    base::AutoLock lock(lock_);
    return record_;
  }

 private:
  // Zero adds nothing, so a message without the field and one whose flags are 0 give the same
  // record.
  static std::string Capabilities(uint32_t capabilities) {
    return capabilities ? " capabilities " + std::to_string(capabilities) : "";
  }
  void Record(const std::string& what) {
    base::AutoLock lock(lock_);
    // Only the first call counts: an error after a delivery is not looked at.
    if (record_.empty()) {
      record_ = what;
      // Signalled after the text is set. The event resets only by hand, so a call that comes
      // before the wait is not lost.
      event_.Signal();
    }
  }

  base::Lock lock_;
  std::string record_;
  base::WaitableEvent event_{base::WaitableEvent::ResetPolicy::MANUAL,
                             base::WaitableEvent::InitialState::NOT_SIGNALED};
};

// For the sending end, whose incoming messages and errors do not matter to the test, such as the
// error when the node channel closes its side.
class NullChannelDelegate : public Channel::Delegate {
 public:
  void OnChannelMessage(const void*, size_t, ScopedPlatformHandleVectorPtr) override {}
  void OnChannelError() override {}
};

// A node-channel payload: the 8-byte header with |type|, then |data_size|
// bytes of |fill|.
std::string Payload(uint32_t type, size_t data_size, char fill = 1) {
  std::string payload(8 + data_size, fill);
  memcpy(&payload[0], &type, 4);
  memset(&payload[4], 0, 4);
  return payload;
}

// The capabilities field: |flags|, then 4 bytes of zero.
std::string Flags(uint32_t flags) {
  std::string bytes(8, '\0');
  memcpy(&bytes[0], &flags, 4);
  return bytes;
}

// Builds the bytes of a whole channel message, to be nested in another payload. The handle count
// is written straight into the header at offset 6, so the bytes can declare handles that are not
// attached.
std::string SerializedMessage(const std::string& payload, size_t max_handles,
                              uint16_t num_handles) {
  Channel::MessagePtr message = Channel::Message::Create(payload.size(), max_handles);
  memcpy(message->mutable_payload(), payload.data(), payload.size());
  std::string bytes(static_cast<const char*>(message->data()), message->data_num_bytes());
  memcpy(&bytes[6], &num_handles, 2);
  return bytes;
}

// |payload| includes the 8-byte header, and |num_handles| is how many real descriptors travel with
// the outer message. |expected| must match the delegate's record exactly.
struct Case {
  const char* name;
  std::string payload;
  size_t num_handles;
  const char* expected;
};

// The size cases sit on the limits: AcceptChild is refused with 31 bytes of data and accepted with
// 32, AcceptPeer with 47 and 48. Type 13 is one above the highest type the other cases use.
std::vector<Case> Cases() {
  std::string broadcast_inner = SerializedMessage(Payload(5, 24, 0), 0, 0);
  // Room for one handle and a declared count of one, yet the case sends no descriptor with it.
  std::string broadcast_with_handle = SerializedMessage(Payload(5, 24, 0), 1, 1);
  // Capabilities are read from the first 4 bytes after the fixed fields, so a fill of 1 gives
  // 0x01010101, or 16843009, and a fill of 3 gives 0x03030303, or 50529027.
  return {
      {"8-byte payload", Payload(0, 0), 0, "error"},
      {"unknown type", Payload(13, 40), 0, "error"},
      {"short AcceptChild", Payload(0, 31), 0, "error"},
      {"AcceptChild", Payload(0, 32), 0, "AcceptChild"},
      {"AcceptParent", Payload(1, 32), 0, "AcceptParent"},
      {"AddBrokerClient", Payload(2, 24, 0), 0, "AddBrokerClient 0"},
      {"AddBrokerClient with a handle", Payload(2, 24), 1, "error"},
      {"BrokerClientAdded without a handle", Payload(3, 16), 0, "error"},
      {"BrokerClientAdded with two", Payload(3, 16), 2, "error"},
      {"BrokerClientAdded", Payload(3, 16), 1, "BrokerClientAdded handle"},
      {"AcceptBrokerClient without a handle", Payload(4, 16), 0, "AcceptBrokerClient none"},
      {"AcceptBrokerClient with two", Payload(4, 16), 2, "error"},
      {"PortsMessage", Payload(5, 24), 0, "PortsMessage 32"},
      {"RequestPortMerge without a token", Payload(6, 16), 0, "error"},
      {"RequestPortMerge", Payload(6, 16) + "tok", 0, "RequestPortMerge tok"},
      {"RequestIntroduction", Payload(7, 16), 0, "RequestIntroduction"},
      {"Introduce without a handle", Payload(8, 16), 0, "Introduce none"},
      {"Introduce with two", Payload(8, 16), 2, "error"},
      {"RelayPortsMessage of 24 bytes", Payload(9, 16), 0, "error"},
      {"RelayPortsMessage without a relay", Payload(9, 16) + broadcast_inner, 0, "error"},
      {"Broadcast", Payload(10, 0) + broadcast_inner, 0, "Broadcast 32"},
      {"Broadcast declaring a handle", Payload(10, 0) + broadcast_with_handle, 0, "error"},
      {"Broadcast of garbage", Payload(10, 20), 0, "error"},
      {"PortsMessageFromRelay of 24 bytes", Payload(11, 16), 0, "PortsMessageFromRelay 0"},
      {"short AcceptPeer", Payload(12, 47), 0, "error"},
      {"AcceptPeer", Payload(12, 48), 0, "AcceptPeer"},
      // What a node reads beyond the basic wire follows the fixed fields;
      // fewer than 8 bytes there say nothing.
      {"AcceptPeer with 4 bytes more", Payload(12, 52), 0, "AcceptPeer"},
      {"AcceptPeer with capabilities", Payload(12, 56, 1), 0,
       "AcceptPeer capabilities 16843009"},
      {"AcceptChild with capabilities", Payload(0, 40, 3), 0, "AcceptChild capabilities 50529027"},
      {"AcceptParent with capabilities", Payload(1, 40, 1), 0,
       "AcceptParent capabilities 16843009"},
      {"AddBrokerClient with capabilities", Payload(2, 24, 0) + Flags(1), 0,
       "AddBrokerClient 0 capabilities 1"},
      {"AcceptBrokerClient with capabilities", Payload(4, 16) + Flags(1), 0,
       "AcceptBrokerClient none capabilities 1"},
      {"Introduce with capabilities", Payload(8, 16) + Flags(1), 1,
       "Introduce handle capabilities 1"},
  };
}

// Each case gets a new channel pair and delegate, since an error ends a channel and the delegate
// keeps only its first record.
TEST(NodeChannelTest, ChecksEachMessageItReads) {
  test::TestIOThread io_thread;
  for (const Case& c : Cases()) {
    PlatformChannelPair pair;
    RecordingNodeDelegate delegate;
    scoped_refptr<NodeChannel> node_channel = NodeChannel::Create(
        &delegate, pair.PassServerHandle(), io_thread.task_runner(),
        NodeChannel::BadMessageCallback());
    node_channel->Start();

    NullChannelDelegate null_delegate;
    scoped_refptr<Channel> sender =
        Channel::Create(&null_delegate, pair.PassClientHandle(), io_thread.task_runner());
    sender->Start();
    Channel::MessagePtr message = Channel::Message::Create(c.payload.size(), c.num_handles);
    memcpy(message->mutable_payload(), c.payload.data(), c.payload.size());
    if (c.num_handles) {
      // Duplicates are sent so that closing them leaves the test's own stderr open.
      ScopedPlatformHandleVectorPtr handles(new PlatformHandleVector);
      for (size_t i = 0; i < c.num_handles; ++i)
        handles->push_back(PlatformHandle(dup(STDERR_FILENO)));
      message->SetHandles(std::move(handles));
    }
    sender->Write(std::move(message));

    EXPECT_EQ(c.expected, delegate.WaitForRecord()) << c.name;
    node_channel->ShutDown();
    sender->ShutDown();
    // Waits until the I/O thread has run what was queued before this, so that no late call reaches
    // the two delegates after they go out of scope.
    io_thread.PostTaskAndWait(base::Bind(&base::DoNothing));
  }
}

TEST(NodeChannelTest, RefusesItsOwnProcessAsRemote) {
  test::TestIOThread io_thread;
  PlatformChannelPair pair;
  RecordingNodeDelegate delegate;
  scoped_refptr<NodeChannel> channel = NodeChannel::Create(
      &delegate, pair.PassServerHandle(), io_thread.task_runner(),
      NodeChannel::BadMessageCallback());
  // Each flag starts as the opposite of what is expected, so a call that did not happen would fail
  // the test.
  bool set_self = true, set_other = false, set_again = true;
  // The wait also keeps the unretained channel and the pointers to locals valid while the task
  // runs.
  io_thread.PostTaskAndWait(base::Bind(
      [](NodeChannel* channel, bool* set_self, bool* set_other, bool* set_again) {
        *set_self = channel->SetRemoteProcessHandle(base::GetCurrentProcessHandle());
        *set_other = channel->SetRemoteProcessHandle(base::GetCurrentProcessHandle() + 1);
        *set_again = channel->SetRemoteProcessHandle(base::GetCurrentProcessHandle() + 2);
      },
      base::Unretained(channel.get()), &set_self, &set_other, &set_again));
  EXPECT_FALSE(set_self);
  EXPECT_TRUE(set_other);
  EXPECT_FALSE(set_again);
  // The refused third call must leave the accepted handle in place: still the current process + 1,
  // not + 2.
  EXPECT_EQ(base::GetCurrentProcessHandle() + 1, channel->CopyRemoteProcessHandle());
  channel->ShutDown();
  io_thread.PostTaskAndWait(base::Bind(&base::DoNothing));
}

}  // namespace
}  // namespace edk
}  // namespace tether

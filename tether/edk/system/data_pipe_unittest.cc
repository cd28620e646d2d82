/*
 * Tests data pipes at two levels. DataPipeTest works through the core's handle calls with both
 * ends in this process, covering wrap-around, sizes and flags, two-phase use and sending a
 * consumer in a message. DataPipeControlTest builds a consumer on one half of a port pair and
 * keeps the other half, so it can send control messages and serialized state that a well-behaved
 * producer would not. The global core must be set up before the tests run.
 */
#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tether/edk/embedder/entrypoints.h"
#include "tether/edk/system/core.h"
#include "tether/edk/system/data_pipe_consumer_dispatcher.h"
#include "tether/edk/system/data_pipe_control_message.h"
#include "tether/edk/system/node_controller.h"
#include "tether/edk/system/ports/node.h"
#include "tether/edk/system/ports_message.h"
#include "tether/edk/system/request_context.h"
#include "tether/public/c/system/functions.h"
#include "gtest/gtest.h"

namespace tether {
namespace edk {
namespace {

Core* core() {
  return internal::g_core;
}

class DataPipeTest : public testing::Test {
 protected:
  void Create(uint32_t element_num_bytes, uint32_t capacity_num_bytes) {
    TetherCreateDataPipeOptions options = {sizeof(options), 0, element_num_bytes,
                                           capacity_num_bytes};
    ASSERT_EQ(TETHER_RESULT_OK, core()->CreateDataPipe(&options, &producer_, &consumer_));
  }
  // A test that sends or closes a handle sets it to invalid, so it is not closed twice here.
  ~DataPipeTest() override {
    if (producer_)
      core()->Close(producer_);
    if (consumer_)
      core()->Close(consumer_);
  }

  TetherResult Write(const std::string& data, TetherWriteDataFlags flags = 0,
                     uint32_t* written = nullptr) {
    uint32_t num_bytes = static_cast<uint32_t>(data.size());
    TetherResult rv = core()->WriteData(producer_, data.data(), &num_bytes, flags);
    if (written)
      *written = num_bytes;
    return rv;
  }

  // Reads up to |max| bytes; the bytes, or "" with |rv| telling why not.
  std::string Read(uint32_t max, TetherReadDataFlags flags = 0, TetherResult* rv = nullptr) {
    // Sized for the request, then cut to the count ReadData() reports, since a read may return
    // fewer bytes than asked.
    std::string buffer(max, '\0');
    uint32_t num_bytes = max;
    TetherResult result = core()->ReadData(consumer_, &buffer[0], &num_bytes, flags);
    if (rv)
      *rv = result;
    return result == TETHER_RESULT_OK ? buffer.substr(0, num_bytes) : "";
  }

  void CloseProducer() {
    core()->Close(producer_);
    producer_ = TETHER_HANDLE_INVALID;
  }

  TetherHandle producer_ = TETHER_HANDLE_INVALID;
  TetherHandle consumer_ = TETHER_HANDLE_INVALID;
};

TEST_F(DataPipeTest, WrapsAroundTheRing) {
  Create(1, 10);
  EXPECT_EQ(TETHER_RESULT_OK, Write("abcdefgh"));
  EXPECT_EQ("abcdefgh", Read(8));
  // The first write left the offset at 8, so 2 of these bytes go to the end of the ring and 3 to
  // its start, leaving the offset at 3.
  EXPECT_EQ(TETHER_RESULT_OK, Write("12345"));
  EXPECT_EQ("12345", Read(5));

  // At offset 3 with 10 bytes free, a two-phase write is offered the 7
  // bytes up to the end, and committing more fails and ends it.
  void* buffer;
  uint32_t size;
  ASSERT_EQ(TETHER_RESULT_OK, core()->BeginWriteData(producer_, &buffer, &size, 0));
  EXPECT_EQ(7u, size);
  // 8 is within the 10 free bytes, but 3 + 8 = 11 passes the end at 10.
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, core()->EndWriteData(producer_, 8));
  EXPECT_EQ(TETHER_RESULT_FAILED_PRECONDITION, core()->EndWriteData(producer_, 0));
}

TEST_F(DataPipeTest, SizesAndFlagsOfReadsAndWrites) {
  Create(2, 8);
  TetherResult rv;
  // An empty write succeeds, while an empty read of an empty pipe still says to wait.
  EXPECT_EQ(TETHER_RESULT_OK, Write(""));
  Read(0, 0, &rv);
  EXPECT_EQ(TETHER_RESULT_SHOULD_WAIT, rv);
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, Write("abc"));
  // 10 bytes exceed the ring of 8: all-or-none refuses them, and the plain write after it takes 8.
  EXPECT_EQ(TETHER_RESULT_OUT_OF_RANGE, Write("0123456789", TETHER_WRITE_DATA_FLAG_ALL_OR_NONE));
  uint32_t written;
  EXPECT_EQ(TETHER_RESULT_OK, Write("0123456789", 0, &written));
  EXPECT_EQ(8u, written);
  EXPECT_EQ(TETHER_RESULT_SHOULD_WAIT, Write("xy"));

  uint32_t available = 0;
  EXPECT_EQ(TETHER_RESULT_OK,
            core()->ReadData(consumer_, nullptr, &available, TETHER_READ_DATA_FLAG_QUERY));
  EXPECT_EQ(8u, available);
  Read(3, 0, &rv);
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, rv);
  Read(2, TETHER_READ_DATA_FLAG_DISCARD | TETHER_READ_DATA_FLAG_PEEK, &rv);
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, rv);
  // Peeking consumes nothing, so the discard that follows drops the same "01" and the next read
  // starts at "23".
  EXPECT_EQ("01", Read(2, TETHER_READ_DATA_FLAG_PEEK));
  uint32_t discarded = 2;
  EXPECT_EQ(TETHER_RESULT_OK,
            core()->ReadData(consumer_, nullptr, &discarded, TETHER_READ_DATA_FLAG_DISCARD));
  EXPECT_EQ("23", Read(2));
  EXPECT_EQ("4567", Read(4, TETHER_READ_DATA_FLAG_ALL_OR_NONE | TETHER_READ_DATA_FLAG_PEEK));
  // Only 4 bytes are left. With the producer open more may come, giving OUT_OF_RANGE; once it has
  // closed, the same request can no longer be met, giving FAILED_PRECONDITION.
  Read(8, TETHER_READ_DATA_FLAG_ALL_OR_NONE, &rv);
  EXPECT_EQ(TETHER_RESULT_OUT_OF_RANGE, rv);

  CloseProducer();
  Read(8, TETHER_READ_DATA_FLAG_ALL_OR_NONE, &rv);
  EXPECT_EQ(TETHER_RESULT_FAILED_PRECONDITION, rv);
  // Closing the producer does not lose bytes already written; a plain read still gets them, and
  // reading fails once they are gone.
  EXPECT_EQ("4567", Read(8));
  Read(2, 0, &rv);
  EXPECT_EQ(TETHER_RESULT_FAILED_PRECONDITION, rv);
}

TEST_F(DataPipeTest, TwoPhaseReadsAreExclusive) {
  Create(1, 16);
  ASSERT_EQ(TETHER_RESULT_OK, Write("data"));
  EXPECT_EQ(TETHER_RESULT_FAILED_PRECONDITION, core()->EndReadData(consumer_, 0));
  const void* buffer;
  uint32_t size;
  ASSERT_EQ(TETHER_RESULT_OK, core()->BeginReadData(consumer_, &buffer, &size, 0));
  EXPECT_EQ(4u, size);
  EXPECT_EQ(0, memcmp(buffer, "data", 4));
  EXPECT_EQ(TETHER_RESULT_BUSY, core()->BeginReadData(consumer_, &buffer, &size, 0));
  TetherResult rv;
  Read(1, 0, &rv);
  EXPECT_EQ(TETHER_RESULT_BUSY, rv);

  // A handle in a two-phase operation cannot be sent.
  TetherHandle a, b;
  ASSERT_EQ(TETHER_RESULT_OK, TetherCreateMessagePipe(nullptr, &a, &b));
  // The refused send leaves the handle with this test, which goes on to use it.
  EXPECT_EQ(TETHER_RESULT_BUSY, TetherWriteMessage(a, nullptr, 0, &consumer_, 1, 0));
  // Commits 2 of the 4 bytes offered, so "ta" is left and a read of 4 returns just that.
  EXPECT_EQ(TETHER_RESULT_OK, core()->EndReadData(consumer_, 2));
  EXPECT_EQ("ta", Read(4));
  TetherClose(a);
  TetherClose(b);
}

TEST_F(DataPipeTest, ZeroElementSizeIsRefused) {
  // WriteData() takes its size modulo the element size, so zero has to be refused at creation.
  TetherCreateDataPipeOptions options = {sizeof(options), 0, 0, 16};
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT,
            core()->CreateDataPipe(&options, &producer_, &consumer_));
}

TEST_F(DataPipeTest, ConsumerSentInAMessageKeepsReading) {
  Create(1, 32);
  ASSERT_EQ(TETHER_RESULT_OK, Write("before"));
  TetherHandle a, b;
  ASSERT_EQ(TETHER_RESULT_OK, TetherCreateMessagePipe(nullptr, &a, &b));
  ASSERT_EQ(TETHER_RESULT_OK, TetherWriteMessage(a, "c", 1, &consumer_, 1, 0));
  consumer_ = TETHER_HANDLE_INVALID;
  // Written after the consumer went into the message, so its DATA_WAS_WRITTEN has to reach the
  // received end over the moved port.
  ASSERT_EQ(TETHER_RESULT_OK, Write(" after"));

  char byte;
  uint32_t num_bytes = 1, num_handles = 1;
  TetherHandle received;
  ASSERT_EQ(TETHER_RESULT_OK, TetherReadMessage(b, &byte, &num_bytes, &received, &num_handles, 0));
  consumer_ = received;
  // All 12 bytes must arrive: 6 written before the send and 6 after it.
  EXPECT_EQ("before after", Read(32));
  TetherClose(a);
  TetherClose(b);
}

// A consumer whose producer side the test drives by hand.
class DataPipeControlTest : public testing::Test {
 protected:
  // |consumer_| is built directly on one port of the pair, with element size 1, an 8-byte ring and
  // pipe id 7; the test plays the producer through |raw_port_|.
  DataPipeControlTest() : controller_(core()->GetNodeController()) {
    EXPECT_EQ(ports::OK, controller_->node()->CreatePortPair(&consumer_port_, &raw_port_));
    TetherCreateDataPipeOptions options = {sizeof(options), 0, 1, 8};
    consumer_ = new DataPipeConsumerDispatcher(controller_, consumer_port_,
                                               controller_->CreateSharedBuffer(8), options, true,
                                               7);
  }
  ~DataPipeControlTest() override {
    consumer_->Close();
    controller_->ClosePort(raw_port_);
  }

  void Send(uint32_t command, uint32_t num_bytes) {
    RequestContext context;
    SendDataPipeControlMessage(controller_, raw_port_, static_cast<DataPipeCommand>(command),
                               num_bytes);
  }
  bool PeerClosed() {
    return consumer_->GetHandleSignalsState().satisfies(TETHER_HANDLE_SIGNAL_PEER_CLOSED);
  }
  uint32_t Available() {
    uint32_t n = 0;
    EXPECT_EQ(TETHER_RESULT_OK, consumer_->ReadData(nullptr, &n, TETHER_READ_DATA_FLAG_QUERY));
    return n;
  }

  NodeController* controller_;
  ports::PortRef consumer_port_, raw_port_;
  scoped_refptr<DataPipeConsumerDispatcher> consumer_;
};

TEST_F(DataPipeControlTest, OverclaimingClosesThePeer) {
  Send(DATA_WAS_WRITTEN, 5);
  EXPECT_EQ(5u, Available());
  EXPECT_FALSE(PeerClosed());
  // 5 + 4 is more than the ring holds.
  Send(DATA_WAS_WRITTEN, 4);
  EXPECT_TRUE(PeerClosed());
  // The excessive claim is not added, and the 5 bytes announced earlier still count.
  EXPECT_EQ(5u, Available());
}

TEST_F(DataPipeControlTest, WrongCommandClosesThePeer) {
  // A consumer expects DATA_WAS_WRITTEN, so the opposite command is taken as closure and its count
  // is ignored.
  Send(DATA_WAS_READ, 1);
  EXPECT_TRUE(PeerClosed());
  EXPECT_EQ(0u, Available());
}

// A control message carries no port: one that does is malformed, and the
// ports made for it are closed rather than kept for nobody.
TEST_F(DataPipeControlTest, PortsInAControlMessageAreClosed) {
  const size_t ports_before = controller_->node()->GetPortCount();
  ports::PortRef sent, kept;
  ASSERT_EQ(ports::OK, controller_->node()->CreatePortPair(&sent, &kept));
  {
    RequestContext context;
    // Room for one port. The payload is otherwise valid, so the port alone causes the refusal.
    std::unique_ptr<PortsMessage> message =
        PortsMessage::NewUserMessage(sizeof(DataPipeControlMessage), 1, 0);
    DataPipeControlMessage data = {DATA_WAS_WRITTEN, 1};
    memcpy(message->mutable_payload_bytes(), &data, sizeof(data));
    message->mutable_ports()[0] = sent.name();
    ASSERT_EQ(ports::OK, controller_->SendMessage(raw_port_, std::move(message)));
  }
  EXPECT_TRUE(PeerClosed());
  // Lets the node process what closing |sent| produced, so that |kept| sees its peer as closed.
  controller_->AcceptIncomingMessages();
  ports::PortStatus status;
  ASSERT_EQ(ports::OK, controller_->node()->GetStatus(kept, &status));
  EXPECT_TRUE(status.peer_closed);
  controller_->ClosePort(kept);
  // Both ports of the new pair are gone; the fixture's own pair was in the first count and
  // remains.
  EXPECT_EQ(ports_before, controller_->node()->GetPortCount());
}

TEST_F(DataPipeControlTest, ReceivedEndMustFitItsRegion) {
  // A region of 4096 bytes that a peer claims holds a larger ring, or that
  // the peer could still shrink under the mapping.
  const struct {
    // The size the state claims. The region itself is 4096 bytes in each case, so 4097 fails by
    // one byte.
    uint32_t capacity;
    // The refused rows of 4096 bytes lack F_SEAL_SHRINK or F_SEAL_SEAL; adding F_SEAL_WRITE does
    // not change the result.
    int seals;
    bool accepted;
  } kCases[] = {
      {4096, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL, true},
      {4096, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL | F_SEAL_WRITE, true},
      {4096, 0, false},
      {4096, F_SEAL_GROW | F_SEAL_SEAL, false},
      {4096, F_SEAL_SHRINK | F_SEAL_GROW, false},
      {4097, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL, false},
      {1 << 20, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.capacity << " seals " << c.seals);
    // Without MFD_ALLOW_SEALING the F_ADD_SEALS call would fail.
    int fd = memfd_create("ring", MFD_ALLOW_SEALING);
    ASSERT_GE(fd, 0);
    // Sized before sealing, since F_SEAL_GROW would forbid this.
    ASSERT_EQ(0, ftruncate(fd, 4096));
    if (c.seals) {
      ASSERT_EQ(0, fcntl(fd, F_ADD_SEALS, c.seals));
    }
    ports::PortRef port, peer;
    ASSERT_EQ(ports::OK, controller_->node()->CreatePortPair(&port, &peer));

    // Offset, count and flags stay zero, which is valid, so capacity and seals decide the outcome.
    DataPipeSerializedState state = {};
    state.options = {sizeof(TetherCreateDataPipeOptions), 0, 1, c.capacity};
    ports::PortName name = port.name();
    PlatformHandle handle(fd);
    scoped_refptr<DataPipeConsumerDispatcher> end =
        DataPipeConsumerDispatcher::Deserialize(&state, sizeof(state), &name, 1, &handle, 1);
    EXPECT_EQ(c.accepted, !!end);
    // Taken either way: the slot no longer owns it.
    EXPECT_FALSE(handle.is_valid());
    // An accepted end closes |port| itself; a refused one leaves that to the test.
    if (end)
      end->Close();
    else
      controller_->ClosePort(port);
    controller_->ClosePort(peer);
  }
}

}  // namespace
}  // namespace edk
}  // namespace tether

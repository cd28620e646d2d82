/*
 * Tests message pipes at two levels. MessagePipeTest goes through the public C calls with an
 * ordinary pair of handles and checks buffer sizes, closure, logging, waiting and moved or fused
 * ends. MalformedMessageTest wraps one port of a pair in a dispatcher and keeps the other bare, so
 * that SendRaw can build payloads byte by byte and Read can show how ReadMessage judges them. Code
 * that drives the node or the dispatcher directly opens a RequestContext first, because status
 * changes expect one on the current thread.
 */
#include "tether/edk/system/message_pipe_dispatcher.h"

#include <string.h>

#include <string>
#include <vector>

#include "base/logging.h"
#include "base/threading/simple_thread.h"
#include "tether/edk/embedder/entrypoints.h"
#include "tether/edk/system/core.h"
#include "tether/edk/system/node_controller.h"
#include "tether/edk/system/ports/event.h"
#include "tether/edk/system/ports_message.h"
#include "tether/edk/system/request_context.h"
#include "tether/edk/system/waiter.h"
#include "tether/public/c/system/functions.h"
#include "gtest/gtest.h"

namespace tether {
namespace edk {
namespace {

class MessagePipeTest : public testing::Test {
 protected:
  MessagePipeTest() {
    EXPECT_EQ(TETHER_RESULT_OK, TetherCreateMessagePipe(nullptr, &a_, &b_));
  }
  // A test that closes or gives away a_ or b_ sets it to TETHER_HANDLE_INVALID, so that no stale
  // handle value is closed here.
  ~MessagePipeTest() override {
    TetherClose(a_);
    TetherClose(b_);
  }

  TetherResult Write(TetherHandle handle, const std::string& text,
                     const std::vector<TetherHandle>& handles = {}) {
    return TetherWriteMessage(handle, text.data(), static_cast<uint32_t>(text.size()),
                              handles.empty() ? nullptr : handles.data(),
                              static_cast<uint32_t>(handles.size()),
                              TETHER_WRITE_MESSAGE_FLAG_NONE);
  }

  // Reads with enough room; the text, or "" with |rv| telling why not.
  std::string Read(TetherHandle handle, TetherResult* rv = nullptr,
                   std::vector<TetherHandle>* handles = nullptr) {
    // Room for 256 bytes and 8 handles. An empty message also reads as "", so a test that must
    // tell it from a failure has to look at |rv|.
    char buffer[256];
    uint32_t num_bytes = sizeof(buffer);
    TetherHandle received[8];
    uint32_t num_handles = 8;
    TetherResult result = TetherReadMessage(handle, buffer, &num_bytes, received, &num_handles,
                                            TETHER_READ_MESSAGE_FLAG_NONE);
    if (rv)
      *rv = result;
    if (result != TETHER_RESULT_OK)
      return "";
    // By now num_handles holds the number received, no longer the room offered.
    if (handles)
      handles->assign(received, received + num_handles);
    return std::string(buffer, num_bytes);
  }

  // With a deadline of 0 this only asks whether the signals are set at this moment.
  TetherResult WaitNow(TetherHandle handle, TetherHandleSignals signals) {
    TetherHandleSignalsState state;
    return TetherWait(handle, signals, 0, &state);
  }

  TetherHandle a_ = TETHER_HANDLE_INVALID;
  TetherHandle b_ = TETHER_HANDLE_INVALID;
};

TEST_F(MessagePipeTest, SmallBuffersAreToldTheSizesNeeded) {
  TetherHandle c, d;
  ASSERT_EQ(TETHER_RESULT_OK, TetherCreateMessagePipe(nullptr, &c, &d));
  ASSERT_EQ(TETHER_RESULT_OK, Write(a_, "hello", {c}));

  // No room at all. The read fails but reports the sizes, and since discarding was not allowed,
  // the message stays queued for the second read.
  uint32_t num_bytes = 0, num_handles = 0;
  EXPECT_EQ(TETHER_RESULT_RESOURCE_EXHAUSTED,
            TetherReadMessage(b_, nullptr, &num_bytes, nullptr, &num_handles,
                              TETHER_READ_MESSAGE_FLAG_NONE));
  EXPECT_EQ(5u, num_bytes);
  EXPECT_EQ(1u, num_handles);

  std::vector<TetherHandle> handles;
  EXPECT_EQ("hello", Read(b_, nullptr, &handles));
  ASSERT_EQ(1u, handles.size());
  // This is the end that was sent as c; the old handle value went with the message.
  TetherClose(handles[0]);
  TetherClose(d);
}

TEST_F(MessagePipeTest, MayDiscardDropsWhatDoesNotFit) {
  ASSERT_EQ(TETHER_RESULT_OK, Write(a_, "too long"));
  ASSERT_EQ(TETHER_RESULT_OK, Write(a_, "next"));
  char byte;
  // One byte of room for an eight-byte text. The size reported is still 8, although the message is
  // dropped, and the next read finds the one behind it.
  uint32_t num_bytes = 1;
  EXPECT_EQ(TETHER_RESULT_RESOURCE_EXHAUSTED,
            TetherReadMessage(b_, &byte, &num_bytes, nullptr, nullptr,
                              TETHER_READ_MESSAGE_FLAG_MAY_DISCARD));
  EXPECT_EQ(8u, num_bytes);
  EXPECT_EQ("next", Read(b_));
}

TEST_F(MessagePipeTest, ReadAnySizeTakesBytesWithoutRoom) {
  ASSERT_EQ(TETHER_RESULT_OK, Write(a_, "bytes"));
  TetherMessageHandle message;
  // Zero bytes of room would fail an ordinary read. Here the message object itself is handed over,
  // the size is only reported, and the bytes are fetched from the object.
  uint32_t num_bytes = 0;
  ASSERT_EQ(TETHER_RESULT_OK, TetherReadMessageNew(b_, &message, &num_bytes, nullptr, nullptr,
                                                   TETHER_READ_MESSAGE_FLAG_NONE));
  EXPECT_EQ(5u, num_bytes);
  void* buffer;
  ASSERT_EQ(TETHER_RESULT_OK, TetherGetMessageBuffer(message, &buffer));
  EXPECT_EQ(0, memcmp(buffer, "bytes", 5));
  TetherFreeMessage(message);
}

TEST_F(MessagePipeTest, PeerClosureAfterTheLastMessage) {
  TetherResult rv;
  // Empty with the peer open: a message may still come, hence SHOULD_WAIT and not a failure.
  Read(b_, &rv);
  EXPECT_EQ(TETHER_RESULT_SHOULD_WAIT, rv);

  ASSERT_EQ(TETHER_RESULT_OK, Write(a_, "one"));
  ASSERT_EQ(TETHER_RESULT_OK, Write(a_, "two"));
  EXPECT_EQ(TETHER_RESULT_OK, WaitNow(b_, TETHER_HANDLE_SIGNAL_READABLE));
  ASSERT_EQ(TETHER_RESULT_OK, TetherClose(a_));
  a_ = TETHER_HANDLE_INVALID;

  // WRITABLE is lost as soon as the peer closes, while the two queued messages stay readable.
  EXPECT_EQ(TETHER_RESULT_FAILED_PRECONDITION, WaitNow(b_, TETHER_HANDLE_SIGNAL_WRITABLE));
  EXPECT_EQ(TETHER_RESULT_FAILED_PRECONDITION, Write(b_, "late"));
  EXPECT_EQ("one", Read(b_));
  EXPECT_EQ("two", Read(b_));
  // Only once the queue is empty does the closed peer show in a read. The same call gave
  // SHOULD_WAIT at the start of the test.
  Read(b_, &rv);
  EXPECT_EQ(TETHER_RESULT_FAILED_PRECONDITION, rv);
}

// With nobody waiting or watching, a status change still logs at the
// verbose levels that ask for it.
TEST_F(MessagePipeTest, StatusChangesLogWithNobodyListening) {
  // The message line is logged at level 4 and the closure line at level 2, so level 2 shows just
  // the closure. At level 1 neither appears, and with no listener the status change returns early.
  const struct {
    int verbosity;
    bool logs_message;
    bool logs_closure;
  } kCases[] = {{4, true, true}, {2, false, true}, {1, false, false}};
  const int min_log_level = logging::GetMinLogLevel();
  for (const auto& c : kCases) {
    TetherHandle writer, reader;
    ASSERT_EQ(TETHER_RESULT_OK, TetherCreateMessagePipe(nullptr, &writer, &reader));
    // A negative minimum level turns on verbose logging up to that number.
    logging::SetMinLogLevel(-c.verbosity);
    testing::internal::CaptureStderr();
    EXPECT_EQ(TETHER_RESULT_OK, Write(writer, "ping"));
    EXPECT_EQ(TETHER_RESULT_OK, TetherClose(writer));
    const std::string log = testing::internal::GetCapturedStderr();
    // Restored before the checks, so that a failing one does not leave the verbose level on.
    logging::SetMinLogLevel(min_log_level);
    // Verbose lines of this kind exist only where DCHECKs are on; in other builds the test expects
    // neither.
    EXPECT_EQ(DCHECK_IS_ON() && c.logs_message,
              log.find("New message detected on message pipe ") != std::string::npos)
        << c.verbosity << "\n" << log;
    EXPECT_EQ(DCHECK_IS_ON() && c.logs_closure,
              log.find("Peer closure detected on message pipe ") != std::string::npos)
        << c.verbosity << "\n" << log;
    // Also shows that peeking at the size for the log left the message in the queue.
    EXPECT_EQ("ping", Read(reader));
    EXPECT_EQ(TETHER_RESULT_OK, TetherClose(reader));
  }
}

// The reader waits whenever the pipe is empty, as often as the writer on
// another thread lets it: every wake-up must come, and in order.
TEST_F(MessagePipeTest, AReaderWaitingWheneverEmptyGetsEveryMessageInOrder) {
  constexpr uint32_t kMessages = 20000;
  class Writer : public base::DelegateSimpleThread::Delegate {
   public:
    explicit Writer(TetherHandle handle) : handle_(handle) {}
    void Run() override {
      for (uint32_t i = 0; i < kMessages; ++i) {
        ASSERT_EQ(TETHER_RESULT_OK,
                  TetherWriteMessage(handle_, &i, sizeof(i), nullptr, 0,
                                     TETHER_WRITE_MESSAGE_FLAG_NONE));
      }
    }

   private:
    const TetherHandle handle_;
  } writer(a_);
  base::DelegateSimpleThread thread(&writer, "writer");
  thread.Start();

  // |expected| advances only on a successful read; after a wait the loop simply tries again. A
  // lost wake-up would show as a hang, since the wait has no deadline.
  for (uint32_t expected = 0; expected < kMessages;) {
    uint32_t value = 0;
    uint32_t num_bytes = sizeof(value);
    const TetherResult rv = TetherReadMessage(b_, &value, &num_bytes, nullptr, nullptr,
                                              TETHER_READ_MESSAGE_FLAG_NONE);
    if (rv == TETHER_RESULT_SHOULD_WAIT) {
      ASSERT_EQ(TETHER_RESULT_OK, TetherWait(b_, TETHER_HANDLE_SIGNAL_READABLE,
                                             TETHER_DEADLINE_INDEFINITE, nullptr));
      continue;
    }
    ASSERT_EQ(TETHER_RESULT_OK, rv);
    // Each message is its own sequence number, so a lost, repeated or reordered one breaks this
    // equality.
    ASSERT_EQ(expected, value);
    ++expected;
  }
  thread.Join();
}

TEST_F(MessagePipeTest, ClosedAndSentHandlesRefuseOperations) {
  TetherHandle c, d;
  ASSERT_EQ(TETHER_RESULT_OK, TetherCreateMessagePipe(nullptr, &c, &d));
  ASSERT_EQ(TETHER_RESULT_OK, Write(a_, "carrier", {c}));
  // The sent handle is gone from the table.
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, Write(c, "x"));
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, TetherClose(c));
  // A handle cannot travel inside a message on itself.
  EXPECT_NE(TETHER_RESULT_OK, Write(d, "self", {d}));
  TetherClose(d);
}

TEST_F(MessagePipeTest, SentEndContinuesThePipe) {
  TetherHandle c, d;
  ASSERT_EQ(TETHER_RESULT_OK, TetherCreateMessagePipe(nullptr, &c, &d));
  // One message goes in at each stage of the move: before c is sent, while it sits unread inside
  // the carrier, and after it has been received. All three must come out of the moved end in that
  // order.
  ASSERT_EQ(TETHER_RESULT_OK, Write(d, "queued before sending"));
  ASSERT_EQ(TETHER_RESULT_OK, Write(a_, "carrier", {c}));
  ASSERT_EQ(TETHER_RESULT_OK, Write(d, "written while it travels"));

  std::vector<TetherHandle> handles;
  EXPECT_EQ("carrier", Read(b_, nullptr, &handles));
  ASSERT_EQ(1u, handles.size());
  TetherHandle moved = handles[0];
  ASSERT_EQ(TETHER_RESULT_OK, Write(d, "written once it arrived"));
  EXPECT_EQ("queued before sending", Read(moved));
  EXPECT_EQ("written while it travels", Read(moved));
  EXPECT_EQ("written once it arrived", Read(moved));
  // The moved end must also write, so the reverse direction is tried as well.
  ASSERT_EQ(TETHER_RESULT_OK, Write(moved, "back"));
  EXPECT_EQ("back", Read(d));
  TetherClose(moved);
  TetherClose(d);
}

TEST_F(MessagePipeTest, FusingJoinsTheRemainingEnds) {
  TetherHandle c, d;
  ASSERT_EQ(TETHER_RESULT_OK, TetherCreateMessagePipe(nullptr, &c, &d));
  // Two pipes, a_ to b_ and c to d, become one from a_ to d. Both b_ and c are used up by the
  // call, hence the reset of b_ and the refused write on c.
  ASSERT_EQ(TETHER_RESULT_OK, internal::g_core->FuseMessagePipes(b_, c));
  b_ = TETHER_HANDLE_INVALID;
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, Write(c, "gone"));
  ASSERT_EQ(TETHER_RESULT_OK, Write(a_, "across"));
  EXPECT_EQ("across", Read(d));
  TetherClose(d);
}

// A pipe end whose peer port the test drives by hand, so that it can send
// what no writer would.
class MalformedMessageTest : public testing::Test {
 protected:
  // pipe_port_ goes to the dispatcher under test; raw_port_ has no dispatcher, so nothing checks
  // what is sent on it.
  MalformedMessageTest() : controller_(internal::g_core->GetNodeController()) {
    EXPECT_EQ(ports::OK, controller_->node()->CreatePortPair(&pipe_port_, &raw_port_));
    dispatcher_ = new MessagePipeDispatcher(controller_, pipe_port_, 1, 0);
  }
  ~MalformedMessageTest() override {
    RequestContext context;
    // The dispatcher's destructor insists on a closed end, so it must be closed before the
    // reference is dropped.
    dispatcher_->Close();
    if (!raw_port_closed_)
      controller_->ClosePort(raw_port_);
  }

  void CloseRawPort() {
    RequestContext context;
    controller_->ClosePort(raw_port_);
    // Keeps the destructor from closing the port a second time.
    raw_port_closed_ = true;
  }

  // |carried| go in the message's ports section.
  void SendRaw(uint32_t num_dispatchers,
               uint32_t header_size,
               size_t payload_size,
               const std::vector<ports::PortName>& carried = {}) {
    std::unique_ptr<PortsMessage> message =
        PortsMessage::NewUserMessage(payload_size, carried.size(), 0);
    memset(message->mutable_payload_bytes(), 0, payload_size);
    MessageForTransit::MessageHeader header = {num_dispatchers, header_size};
    // A payload shorter than the header gets only as much of it as fits: with 4 bytes, just the
    // dispatcher count is sent.
    memcpy(message->mutable_payload_bytes(), &header, std::min(payload_size, sizeof(header)));
    // 40 bytes hold the message header, one dispatcher header and a 16-byte state. The state stays
    // zero from the memset, which gives pipe id 0 and endpoint 0.
    if (num_dispatchers == 1 && payload_size >= 8 + 16 + 16) {
      // One message-pipe end taking the first carried port.
      MessageForTransit::DispatcherHeader dh = {1, 16, 1, 0};
      memcpy(static_cast<char*>(message->mutable_payload_bytes()) + 8, &dh, sizeof(dh));
    }
    for (size_t i = 0; i < carried.size(); ++i)
      message->mutable_ports()[i] = carried[i];
    // As a message from another node is received.
    if (record_summary_)
      MessageForTransit::RecordPayloadSummary(message.get());
    RequestContext context;
    ASSERT_EQ(ports::OK, controller_->SendMessage(raw_port_, std::move(message)));
  }

  bool PeerClosed(const ports::PortRef& port) {
    ports::PortStatus status;
    EXPECT_EQ(ports::OK, controller_->node()->GetStatus(port, &status));
    return status.peer_closed;
  }

  // Offers plenty of room and accepts any size, so that a failure comes from the message and not
  // from the buffers.
  TetherResult Read() {
    RequestContext context;
    std::unique_ptr<MessageForTransit> message;
    uint32_t num_bytes = 64, num_handles = 4;
    TetherHandle handles[4];
    return dispatcher_->ReadMessage(&message, &num_bytes, handles, &num_handles,
                                    TETHER_READ_MESSAGE_FLAG_NONE, true);
  }

  NodeController* controller_;
  ports::PortRef pipe_port_, raw_port_;
  bool raw_port_closed_ = false;
  // Whether SendRaw's messages carry the summary their receipt records.
  bool record_summary_ = false;
  scoped_refptr<MessagePipeDispatcher> dispatcher_;
};

// A reader that woke keeps its registration until its wait returns; the
// writer then need not wake it again, but must wake a waiter added beside it.
using PipeEndWaiterTest = MalformedMessageTest;
TEST_F(PipeEndWaiterTest, AWaiterAddedBesideAWokenOneIsWokenByTheNextMessage) {
  Waiter woken;
  woken.Init();
  ASSERT_EQ(TETHER_RESULT_OK,
            dispatcher_->AddAwakable(&woken, TETHER_HANDLE_SIGNAL_READABLE, 1, nullptr));
  // The smallest valid message: a bare header, no handles and no user bytes.
  SendRaw(0, 8, 8);
  uintptr_t context = 0;
  // The waiter was woken during SendRaw, so a wait with deadline 0 already succeeds and yields the
  // context it was registered with.
  EXPECT_EQ(TETHER_RESULT_OK, woken.Wait(0, &context));
  EXPECT_EQ(1u, context);
  EXPECT_EQ(TETHER_RESULT_OK, Read());
  // A second message finds only the woken waiter.
  SendRaw(0, 8, 8);
  EXPECT_EQ(TETHER_RESULT_OK, Read());

  Waiter waiting;
  waiting.Init();
  // After the first wake-up nobody is left to wake and status changes may skip the list. Adding
  // this waiter must undo that, or the next message would pass it by.
  ASSERT_EQ(TETHER_RESULT_OK,
            dispatcher_->AddAwakable(&waiting, TETHER_HANDLE_SIGNAL_READABLE, 2, nullptr));
  SendRaw(0, 8, 8);
  EXPECT_EQ(TETHER_RESULT_OK, waiting.Wait(0, &context));
  EXPECT_EQ(2u, context);
  // Both waiters live on the stack and must leave the dispatcher's list before they go out of
  // scope.
  dispatcher_->RemoveAwakable(&woken, nullptr);
  dispatcher_->RemoveAwakable(&waiting, nullptr);
}

// A message that leaves a waiter unwoken must not let the changes after it
// pass the waiter by.
TEST_F(PipeEndWaiterTest, AWaiterAMessageLeftUnwokenIsWokenByThePeersClosure) {
  Waiter waiting;
  waiting.Init();
  // Waits only for closure, so the message sent next cannot satisfy it, and the waiter must still
  // count as someone to wake afterwards.
  ASSERT_EQ(TETHER_RESULT_OK,
            dispatcher_->AddAwakable(&waiting, TETHER_HANDLE_SIGNAL_PEER_CLOSED, 3, nullptr));
  SendRaw(0, 8, 8);
  EXPECT_EQ(TETHER_RESULT_OK, Read());
  CloseRawPort();
  uintptr_t context = 0;
  // Bounded, so a lost wake-up fails the test instead of hanging it.
  EXPECT_EQ(TETHER_RESULT_OK, waiting.Wait(10 * 1000 * 1000, &context));
  EXPECT_EQ(3u, context);
  dispatcher_->RemoveAwakable(&waiting, nullptr);
}

TEST_F(MalformedMessageTest, BadHeadersAreConsumedAsUnknown) {
  const struct {
    uint32_t num_dispatchers;
    uint32_t header_size;
    size_t payload_size;
  } kCases[] = {
      {0, 7, 16},   // shorter than its own header
      {0, 17, 16},  // past the payload
      {0, 8, 4},    // payload too short for a header
      {1, 8, 24},   // a handle without room for its header
      {0, 8, 0},    // no payload at all
  };
  // Run once with plain payloads and once with a recorded summary, so that both ways into the
  // filter's checks are covered.
  for (bool recorded : {false, true}) {
    record_summary_ = recorded;
    for (const auto& c : kCases) {
      SendRaw(c.num_dispatchers, c.header_size, c.payload_size);
      // UNKNOWN also means the message was removed. Had it stayed queued, the next case would be
      // judging the old message.
      EXPECT_EQ(TETHER_RESULT_UNKNOWN, Read())
          << c.num_dispatchers << " " << c.header_size << (recorded ? " recorded" : "");
    }
    // Each bad message was consumed: nothing is left.
    EXPECT_EQ(TETHER_RESULT_SHOULD_WAIT, Read());
  }
}

// A reader asking for the sizes first must never hear of more handles than
// the message has bytes for: it would allocate by that count.
TEST_F(MalformedMessageTest, DeclaredHandleCountsMustFitTheBytesReceived) {
  for (bool recorded : {false, true}) {
    record_summary_ = recorded;
    // A 16-byte header leaves 8 bytes for dispatcher headers, too little for even one. 1 << 16 is
    // just past the 16-bit limit, and 1 << 28 times 16 is 2^32, which would come to 0 in 32-bit
    // arithmetic.
    for (uint32_t declared : {1u, 1u << 16, 1u << 28, 0xffffffffu}) {
      SCOPED_TRACE(testing::Message() << declared << (recorded ? " recorded" : ""));
      SendRaw(declared, 16, 16);
      RequestContext context;
      std::unique_ptr<MessageForTransit> message;
      uint32_t num_bytes = 0, num_handles = 0;
      EXPECT_EQ(TETHER_RESULT_UNKNOWN,
                dispatcher_->ReadMessage(&message, &num_bytes, nullptr, &num_handles,
                                         TETHER_READ_MESSAGE_FLAG_NONE, true));
      // The count is untouched, so a caller that allocates by it allocates nothing.
      EXPECT_EQ(0u, num_handles);
    }
    EXPECT_EQ(TETHER_RESULT_SHOULD_WAIT, Read());
  }
}

// Ports a message carries beyond those its handles take are closed when it
// is read, whether it declares no handle or fewer than it carries ports for.
TEST_F(MalformedMessageTest, PortsNoHandleTakesAreClosed) {
  const struct {
    uint32_t num_dispatchers;
    uint32_t header_size;
    size_t num_ports;
  } kCases[] = {
      {0, 8, 1},
      {0, 8, 3},
      {1, 8 + 16 + 16, 3},
  };
  // Compared at the end of each case, to show that no port outlives its message.
  const size_t ports_before = controller_->node()->GetPortCount();
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.num_dispatchers << " handles, " << c.num_ports
                                    << " ports");
    // The test keeps one port of each pair and sends the other, so the closing of a sent port can
    // be seen from its kept peer.
    std::vector<ports::PortRef> kept(c.num_ports);
    std::vector<ports::PortName> carried;
    for (size_t i = 0; i < c.num_ports; ++i) {
      ports::PortRef sent;
      ASSERT_EQ(ports::OK, controller_->node()->CreatePortPair(&sent, &kept[i]));
      carried.push_back(sent.name());
    }
    // Four user bytes follow the header, so these messages are valid in everything but the number
    // of ports.
    SendRaw(c.num_dispatchers, c.header_size, c.header_size + 4, carried);

    RequestContext context;
    std::unique_ptr<MessageForTransit> message;
    uint32_t num_bytes = 64, num_handles = 4;
    TetherHandle handles[4];
    ASSERT_EQ(TETHER_RESULT_OK,
              dispatcher_->ReadMessage(&message, &num_bytes, handles, &num_handles,
                                       TETHER_READ_MESSAGE_FLAG_NONE, true));
    ASSERT_EQ(c.num_dispatchers, num_handles);
    // In the last case the one handle takes port 0, whose peer stays open, while the peers of
    // ports 1 and 2 must see closure.
    for (size_t i = 0; i < c.num_ports; ++i)
      EXPECT_EQ(i < c.num_dispatchers, !PeerClosed(kept[i])) << i;
    // Closing the handles releases the ports they took; with the kept ends closed too, the port
    // count must be back where it began.
    for (uint32_t i = 0; i < num_handles; ++i)
      TetherClose(handles[i]);
    for (const ports::PortRef& port : kept)
      controller_->ClosePort(port);
    EXPECT_EQ(ports_before, controller_->node()->GetPortCount());
  }
}

TEST_F(MalformedMessageTest, HandleHeadersMustStayInsideTheMessage) {
  // One message-pipe handle whose state runs past the payload.
  const size_t payload_size = 8 + 16 + 4;
  std::unique_ptr<PortsMessage> message = PortsMessage::NewUserMessage(payload_size, 0, 0);
  char* payload = static_cast<char*>(message->mutable_payload_bytes());
  // Declaring all 28 bytes as header satisfies the filter, which asks for at least 24 and at most
  // 28. The refusal therefore has to come from the later check in ReadMessage: the state starts at
  // 24 and claims 16 bytes where 4 remain.
  MessageForTransit::MessageHeader header = {1, static_cast<uint32_t>(payload_size)};
  MessageForTransit::DispatcherHeader dh = {1, 16, 1, 0};
  memcpy(payload, &header, sizeof(header));
  memcpy(payload + 8, &dh, sizeof(dh));
  memset(payload + 24, 0, 4);
  {
    RequestContext context;
    ASSERT_EQ(ports::OK, controller_->SendMessage(raw_port_, std::move(message)));
  }
  EXPECT_EQ(TETHER_RESULT_UNKNOWN, Read());
}

}  // namespace
}  // namespace edk
}  // namespace tether

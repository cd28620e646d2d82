/*
 * Exercises the bindings from the bottom up: message layout, the connector on a raw pipe,
 * interface pointers and bindings, control messages, and routers that carry several endpoints over
 * one pipe. Most tests set up both ends on the fixture's message loop, act, and call RunUntilIdle
 * to let posted work arrive before checking. Tests with a second thread use events, a RunLoop or
 * Thread::Stop to order the threads before reading shared variables. Results are commonly gathered
 * by callbacks that hold plain pointers to locals, so those locals have to outlive the endpoints.
 * The later fixture adds a pair of routers with one associated endpoint already made on side A.
 */
#include <stdint.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/test_message_loop.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread.h"
#include "base/threading/thread_task_runner_handle.h"
#include "tether/public/cpp/bindings/associated_binding.h"
#include "tether/public/cpp/bindings/binding.h"
#include "tether/public/cpp/bindings/connector.h"
#include "tether/public/cpp/bindings/interface_ptr.h"
#include "tether/public/cpp/bindings/lib/array_internal.h"
#include "tether/public/cpp/bindings/lib/control_message_handler.h"
#include "tether/public/cpp/bindings/lib/interface_serialization.h"
#include "tether/public/cpp/bindings/lib/message_builder.h"
#include "tether/public/cpp/bindings/lib/multiplex_router.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/bindings/message_header_validator.h"
#include "tether/public/cpp/bindings/pipe_control_message_handler.h"
#include "tether/public/cpp/bindings/pipe_control_message_handler_delegate.h"
#include "tether/public/cpp/bindings/pipe_control_message_proxy.h"
#include "tether/public/cpp/bindings/strong_binding.h"
#include "tether/public/cpp/bindings/tests/echo_interface.h"
#include "tether/public/interfaces/bindings/interface_control_messages.h"
#include "tether/public/interfaces/bindings/pipe_control_messages.h"
#include "gtest/gtest.h"

namespace tether {
namespace test {
namespace {

class BindingsTest : public testing::Test {
 protected:
  // A RunLoop can be run once, so each call makes a new one. It handles work already posted to
  // this thread, plus what that work posts, without waiting for other threads.
  void RunUntilIdle() { base::RunLoop().RunUntilIdle(); }

  // Also supplies the current thread's task runner, which Bind picks up as its default argument.
  base::TestMessageLoop loop_;
};

// The smallest header that can carry the message is chosen: plain messages take 24 bytes, a
// request or response needs the request id and takes 32, and carrying interface ids takes 48
// whatever the flags.
TEST_F(BindingsTest, BuilderPicksTheHeaderVersion) {
  struct Case {
    uint32_t flags;
    size_t interface_ids;
    uint32_t version;
    uint32_t header_bytes;
  } cases[] = {{0, 0, 0, 24}, {Message::kFlagExpectsResponse, 0, 1, 32},
               {Message::kFlagIsResponse, 0, 1, 32}, {0, 1, 2, 48}};
  for (const Case& c : cases) {
    internal::MessageBuilder builder(9, c.flags, 0, c.interface_ids);
    Message* message = builder.message();
    EXPECT_EQ(c.version, message->version());
    EXPECT_EQ(c.header_bytes, message->header()->num_bytes);
    // Room for the ids follows a version 2 payload until they are written.
    if (!c.interface_ids) {
      EXPECT_EQ(0u, message->payload_num_bytes());
      EXPECT_EQ(message->data() + c.header_bytes, message->payload());
    }
    // Reserving room for an id does not count as having one: the number stays 0 until an id array
    // is attached to the header.
    EXPECT_EQ(0u, message->payload_num_interface_ids());
  }
  internal::MessageBuilder v2(9, 0, 16, 1);
  // The offset counts from the pointer field itself. The field sits at byte 32 of the 48-byte
  // header, so 16 leads to byte 48, where the payload starts.
  EXPECT_EQ(16u, v2.message()->header_v2()->payload.offset);
}

// Compares buffer addresses to show that no copy is made when there are no handles to attach.
TEST_F(BindingsTest, TakingAMessageWithoutHandlesHandsOutTheSameCoreMessage) {
  internal::MessageBuilder builder(1, 0, 8, 0);
  // Read before the take, because afterwards the buffer belongs to |core| and no longer to the
  // builder's message.
  void* data = builder.message()->mutable_data();
  ScopedMessageHandle core = builder.message()->TakeTetherMessage();
  void* buffer = nullptr;
  ASSERT_EQ(TETHER_RESULT_OK, GetMessageBuffer(core.get(), &buffer));
  EXPECT_EQ(data, buffer);
}

class RecordingReceiver : public MessageReceiver {
 public:
  bool Accept(Message* message) override {
    // Recorded before the callback runs, so a message still counts when |on_accept| destroys the
    // connector that is delivering it.
    names.push_back(message->name());
    if (on_accept)
      on_accept();
    return true;
  }

  std::vector<uint32_t> names;
  std::function<void()> on_accept;
};

// Puts a message on a pipe without going through a Connector, so a test decides exactly what is
// waiting there. release() gives the core message up to the write call. A failed ASSERT_EQ returns
// from this helper, not from the calling test.
void WriteRaw(const ScopedMessagePipeHandle& pipe, uint32_t name) {
  Message message = BuildEchoMessage(name, 0, 0);
  ASSERT_EQ(TETHER_RESULT_OK, TetherWriteMessageNew(pipe.get().value(),
                                                    message.TakeTetherMessage().release().value(),
                                                    TETHER_WRITE_MESSAGE_FLAG_NONE));
}

TEST_F(BindingsTest, ConnectorDeliversQueuedMessagesBeforeTheError) {
  MessagePipe pipe;
  WriteRaw(pipe.handle1, 1);
  WriteRaw(pipe.handle1, 2);
  // Closing before the connector exists means that two messages and the closure are all waiting
  // when it starts. An error reported too eagerly would lose the messages.
  pipe.handle1.reset();

  Connector connector(std::move(pipe.handle0), Connector::SINGLE_THREAD_SEND,
                      loop_.task_runner());
  RecordingReceiver receiver;
  connector.set_incoming_receiver(&receiver);
  int errors = 0;
  connector.set_connection_error_handler(base::Bind([](int* errors) { ++*errors; }, &errors));
  EXPECT_EQ(0, errors);  // never from the constructor
  RunUntilIdle();
  EXPECT_EQ((std::vector<uint32_t>{1, 2}), receiver.names);
  // One closure gives one report, although the connector had to read past two messages to reach
  // it.
  EXPECT_EQ(1, errors);
  EXPECT_TRUE(connector.encountered_error());
}

TEST_F(BindingsTest, ConnectorSurvivesItsReceiverDestroyingIt) {
  MessagePipe pipe;
  WriteRaw(pipe.handle1, 1);
  WriteRaw(pipe.handle1, 2);
  std::unique_ptr<Connector> connector(new Connector(
      std::move(pipe.handle0), Connector::SINGLE_THREAD_SEND, loop_.task_runner()));
  RecordingReceiver receiver;
  // Destroys the connector from inside its own delivery of message 1. The connector must notice
  // this when the receiver returns, and touch neither its members nor message 2.
  receiver.on_accept = [&connector] { connector.reset(); };
  connector->set_incoming_receiver(&receiver);
  RunUntilIdle();
  // Message 2 was already on the pipe, yet it is not delivered once the connector is gone.
  EXPECT_EQ(std::vector<uint32_t>{1}, receiver.names);
}

TEST_F(BindingsTest, ConnectorDropsWritesAfterThePeerClosed) {
  MessagePipe pipe;
  Connector connector(std::move(pipe.handle0), Connector::SINGLE_THREAD_SEND,
                      loop_.task_runner());
  pipe.handle1.reset();
  Message message = BuildEchoMessage(1, 0, 0);
  // The peer is closed, but the loop has not run and the connector has not yet handled the error.
  // The write is dropped and still reported as accepted, so callers do not see a failure before
  // the error handler could run.
  EXPECT_TRUE(connector.Accept(&message));
  RunUntilIdle();
  Message after = BuildEchoMessage(1, 0, 0);
  // Once the loop has delivered the error, the same call returns false.
  EXPECT_FALSE(connector.Accept(&after));
}

TEST_F(BindingsTest, ConnectorClosesThePipeOnARejectedMessage) {
  MessagePipe pipe;
  WriteRaw(pipe.handle1, 1);
  Connector connector(std::move(pipe.handle0), Connector::SINGLE_THREAD_SEND,
                      loop_.task_runner());
  // Overriding Accept as a private member is enough, since the connector calls it through
  // MessageReceiver.
  class Refuser : public MessageReceiver {
    bool Accept(Message*) override { return false; }
  } refuser;
  connector.set_incoming_receiver(&refuser);
  bool error = false;
  connector.set_connection_error_handler(base::Bind([](bool* error) { *error = true; }, &error));
  RunUntilIdle();
  EXPECT_TRUE(error);
  // The far end can never become readable again, which shows that the connector really closed its
  // pipe after the refusal and did not just report an error.
  EXPECT_EQ(TETHER_RESULT_FAILED_PRECONDITION,
            pipe.handle1->Wait(TETHER_HANDLE_SIGNAL_READABLE, 0));
}

// The implementation behind most tests here. Echo_ answers with twice its argument, so 21 comes
// back as 42 and a reply cannot be mistaken for the request's own value.
class EchoImpl : public Echo {
 public:
  // Lets a test watch the deletion of an object it no longer owns. The flag is a plain pointer and
  // must outlive this object.
  ~EchoImpl() override {
    if (deleted)
      *deleted = true;
  }
  void Ping(int32_t value) override { pings.push_back(value); }
  void Echo_(int32_t value, const EchoCallback& callback) override {
    // Returns without running |callback|, so the last copy of it is destroyed unanswered.
    // DroppedReplyBreaksTheConnection relies on this.
    if (drop_replies)
      return;
    callback.Run(value * 2);
  }

  std::vector<int32_t> pings;
  bool drop_replies = false;
  bool* deleted = nullptr;
};

TEST_F(BindingsTest, CallsReachTheImplementationAndRepliesComeBack) {
  InterfacePtr<Echo> ptr;
  EchoImpl impl;
  // MakeRequest binds |ptr| to one end of a new pipe and returns the other, so calls can be made
  // on |ptr| at once, before the loop has run.
  Binding<Echo> binding(&impl, MakeRequest(&ptr));

  std::vector<int32_t> replies;
  ptr->Ping(5);
  ptr->Echo_(21, base::Bind([](std::vector<int32_t>* replies,
                               int32_t value) { replies->push_back(value); },
                            &replies));
  RunUntilIdle();
  EXPECT_EQ(std::vector<int32_t>{5}, impl.pings);
  EXPECT_EQ(std::vector<int32_t>{42}, replies);
}

TEST_F(BindingsTest, SyncCallOnOneThreadIsServedDuringTheWait) {
  InterfacePtr<Echo> ptr;
  EchoImpl impl;
  Binding<Echo> binding(&impl, MakeRequest(&ptr));
  int32_t result = 0;
  // No RunLoop runs here. The wait inside EchoSync has to dispatch the request to |binding| on
  // this same thread, or it would block forever.
  EXPECT_TRUE(ptr->EchoSync(4, &result));
  EXPECT_EQ(8, result);
}

TEST_F(BindingsTest, DroppedReplyBreaksTheConnection) {
  InterfacePtr<Echo> ptr;
  EchoImpl impl;
  // Set before the call, so that the request below is the one left unanswered.
  impl.drop_replies = true;
  Binding<Echo> binding(&impl, MakeRequest(&ptr));
  bool error = false;
  ptr.set_connection_error_handler(base::Bind([](bool* error) { *error = true; }, &error));
  bool replied = false;
  ptr->Echo_(1, base::Bind([](bool* replied, int32_t) { *replied = true; }, &replied));
  RunUntilIdle();
  // The caller learns through its error handler that no answer will come; the reply callback
  // itself is dropped without being run.
  EXPECT_TRUE(error);
  EXPECT_FALSE(replied);
}

TEST_F(BindingsTest, CloseWithReasonReachesThePeer) {
  InterfacePtr<Echo> ptr;
  EchoImpl impl;
  Binding<Echo> binding(&impl, MakeRequest(&ptr));
  uint32_t reason = 0;
  std::string description;
  ptr.set_connection_error_with_reason_handler(base::Bind(
      [](uint32_t* reason, std::string* description, uint32_t custom_reason,
         const std::string& text) {
        *reason = custom_reason;
        *description = text;
      },
      &reason, &description));
  // Ordinary traffic goes through first, so the close is tested on a connection that is already in
  // use.
  ptr->Ping(1);
  RunUntilIdle();
  binding.CloseWithReason(5, "gone for good");
  RunUntilIdle();
  // Both the number and the text cross the pipe, and the caller's handler gets them unchanged.
  EXPECT_EQ(5u, reason);
  EXPECT_EQ("gone for good", description);
}

TEST_F(BindingsTest, StrongBindingDiesWithItsConnection) {
  InterfacePtr<Echo> ptr;
  // The binding owns itself and the implementation. The test holds a weak pointer, which is the
  // way to ask later whether it still exists.
  base::WeakPtr<StrongBinding<Echo>> binding =
      MakeStrongBinding(std::unique_ptr<Echo>(new EchoImpl), MakeRequest(&ptr));
  ptr->Ping(1);
  RunUntilIdle();
  EXPECT_TRUE(binding);
  // Dropping the caller closes the pipe. The binding sees this when the loop runs and deletes
  // itself, which clears the weak pointer.
  ptr.reset();
  RunUntilIdle();
  EXPECT_FALSE(binding);
}

TEST_F(BindingsTest, StrongBindingPassesThePeersReasonThenDeletesItsImplementation) {
  MessagePipe pipe;
  bool deleted = false;
  // Ownership moves to the strong binding below. The raw pointer serves to set |deleted| and must
  // not be used once the loop has run.
  EchoImpl* impl = new EchoImpl;
  impl->deleted = &deleted;
  base::WeakPtr<StrongBinding<Echo>> strong = MakeStrongBinding(
      std::unique_ptr<Echo>(impl), InterfaceRequest<Echo>(std::move(pipe.handle0)));
  uint32_t reason = 0;
  std::string description;
  // Going through the weak pointer is fine here because nothing can delete the binding before the
  // loop runs.
  strong->set_connection_error_with_reason_handler(base::Bind(
      [](uint32_t* reason, std::string* description, uint32_t custom_reason,
         const std::string& text) {
        *reason = custom_reason;
        *description = text;
      },
      &reason, &description));
  // This second implementation is never called. It exists because the peer end needs a Binding in
  // order to close with a reason.
  EchoImpl peer_impl;
  Binding<Echo> peer(&peer_impl, InterfaceRequest<Echo>(std::move(pipe.handle1)));
  peer.CloseWithReason(7, "done here");
  RunUntilIdle();
  EXPECT_EQ(7u, reason);
  EXPECT_EQ("done here", description);
  // The strong binding has to call the user's handler before it deletes itself, as the handler is
  // stored inside what gets deleted. Both effects are visible after one run of the loop.
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(strong);
}

TEST_F(BindingsTest, BindingAPointerToAnInvalidInfoClosesItsOldPipe) {
  InterfacePtr<Echo> ptr;
  EchoImpl impl;
  Binding<Echo> binding(&impl, MakeRequest(&ptr));
  bool error = false;
  binding.set_connection_error_handler(base::Bind([](bool* error) { *error = true; }, &error));
  // The old pipe is dropped even though there is nothing new to bind, so the pointer ends up
  // unbound and the binding sees its peer close.
  ptr.Bind(InterfacePtrInfo<Echo>());
  EXPECT_FALSE(ptr.is_bound());
  RunUntilIdle();
  EXPECT_TRUE(error);
}

TEST_F(BindingsTest, MalformedBytesFromThePeerEndTheConnection) {
  // Shorter than a header; a header claiming more bytes than were sent; a
  // control message name with a short header.
  const std::vector<uint8_t> kCases[] = {
      {},
      {1, 2, 3, 4},
      {24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
      {32, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
       1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  // Every case gets its own pipe and binding, because a refused message ends the connection and
  // would hide the result of the next case.
  for (const std::vector<uint8_t>& bytes : kCases) {
    MessagePipe pipe;
    EchoImpl impl;
    Binding<Echo> binding(&impl, InterfaceRequest<Echo>(std::move(pipe.handle0)));
    bool error = false;
    binding.set_connection_error_handler(base::Bind([](bool* error) { *error = true; }, &error));
    // Writes the bytes straight to the pipe, since MessageBuilder would always produce a
    // well-formed header.
    ASSERT_EQ(TETHER_RESULT_OK,
              WriteMessageRaw(pipe.handle1.get(), bytes.data(),
                              static_cast<uint32_t>(bytes.size()), nullptr, 0, 0));
    RunUntilIdle();
    EXPECT_TRUE(error) << bytes.size() << " bytes";
    // The error alone is not enough: bad bytes must also never get as far as the implementation.
    EXPECT_TRUE(impl.pings.empty());
  }
}

TEST_F(BindingsTest, PassInterfaceBeforeUseKeepsThePipe) {
  InterfacePtr<Echo> ptr;
  InterfaceRequest<Echo> request = MakeRequest(&ptr);
  // Takes the pipe out of the pointer again. This leaves |ptr| unbound but does not close the
  // pipe, so |request| still has a live peer.
  InterfacePtrInfo<Echo> info = ptr.PassInterface();
  EXPECT_TRUE(info.is_valid());
  EXPECT_FALSE(ptr.is_bound());
  ptr.Bind(std::move(info));
  EchoImpl impl;
  Binding<Echo> binding(&impl, std::move(request));
  // 3 arrives through the pipe that was made before the round trip through |info|.
  ptr->Ping(3);
  RunUntilIdle();
  EXPECT_EQ(std::vector<int32_t>{3}, impl.pings);
}

// Acts as the delegate of the handler under test and keeps the latest report. |closed_id_| starts
// as the invalid id, so a report that never came cannot look like a real one.
class PipeControlTest : public BindingsTest, public PipeControlMessageHandlerDelegate {
 protected:
  bool OnPeerAssociatedEndpointClosed(InterfaceId id,
                                      const base::Optional<DisconnectReason>& reason) override {
    closed_id_ = id;
    reason_ = reason;
    return true;
  }

  InterfaceId closed_id_ = kInvalidInterfaceId;
  base::Optional<DisconnectReason> reason_;
};

TEST_F(PipeControlTest, PeerEndpointClosedMessagesRoundTrip) {
  Message plain = PipeControlMessageProxy::ConstructPeerEndpointClosedMessage(5, base::nullopt);
  // 72 bytes are a 24-byte version 0 header and a 48-byte payload: 24 for the parameters and 24
  // for the event they point to.
  EXPECT_EQ(72u, plain.data_num_bytes());
  EXPECT_EQ(kInvalidInterfaceId, plain.interface_id());
  auto* params = reinterpret_cast<const pipe_control::internal::RunOrClosePipeMessageParams_Data*>(
      plain.payload());
  // Offsets count from the pointer field. That field fills the last 8 of the 24 parameter bytes,
  // so 8 leads to the event placed right behind them.
  EXPECT_EQ(8u, params->input.peer_associated_endpoint_closed_event.offset);
  // An offset of 0 stands for null, which is how a missing reason is written.
  EXPECT_EQ(0u, params->input.peer_associated_endpoint_closed_event.Get()
                    ->disconnect_reason.offset);

  PipeControlMessageHandler handler(this);
  EXPECT_TRUE(handler.Accept(&plain));
  EXPECT_EQ(5u, closed_id_);
  EXPECT_FALSE(reason_);

  Message with_reason =
      PipeControlMessageProxy::ConstructPeerEndpointClosedMessage(6, DisconnectReason(7, ""));
  // The reason adds 32 bytes to the 48 of a plain event, although its description is empty.
  EXPECT_EQ(80u, with_reason.payload_num_bytes());
  EXPECT_TRUE(handler.Accept(&with_reason));
  // Stops the test before the lines below would read an absent reason.
  ASSERT_TRUE(reason_);
  EXPECT_EQ(7u, reason_->custom_reason);
  // An empty description comes back as an empty string; the reason as a whole is still present.
  EXPECT_EQ("", reason_->description);
}

// Each message starts out valid and has one field spoiled, so a refusal can be traced to that
// field.
TEST_F(PipeControlTest, MalformedMessagesAreRefused) {
  // Records validation errors while it is in scope, so it has to be created before the first
  // Accept.
  internal::ValidationErrorObserverForTesting observer(base::Bind(&base::DoNothing));
  PipeControlMessageHandler handler(this);

  Message tag = PipeControlMessageProxy::ConstructPeerEndpointClosedMessage(5, base::nullopt);
  reinterpret_cast<pipe_control::internal::RunOrClosePipeMessageParams_Data*>(
      tag.mutable_payload())
      ->input.tag = 1;
  EXPECT_FALSE(handler.Accept(&tag));
  EXPECT_EQ(internal::VALIDATION_ERROR_UNKNOWN_UNION_TAG, observer.last_error());

  Message flags = PipeControlMessageProxy::ConstructPeerEndpointClosedMessage(5, base::nullopt);
  // A request flag on a message that has no reply is refused by the header check, before the
  // payload matters.
  flags.header()->flags = Message::kFlagExpectsResponse;
  EXPECT_FALSE(handler.Accept(&flags));
  EXPECT_EQ(internal::VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS, observer.last_error());

  Message name = PipeControlMessageProxy::ConstructPeerEndpointClosedMessage(5, base::nullopt);
  name.header()->name = 3;
  EXPECT_FALSE(handler.Accept(&name));
}

// A Run request as a peer would send it, with the union member |tag|.
Message BuildRunRequest(uint32_t tag, uint32_t member_version, uint32_t member_bytes) {
  // The payload holds 24 bytes of parameters and then the member, so a member of 8 bytes makes 32.
  // kFlagExpectsResponse gives the header room for the request id set next.
  internal::MessageBuilder builder(interface_control::kRunMessageId, Message::kFlagExpectsResponse,
                                   24 + member_bytes, 0);
  builder.message()->set_request_id(77);
  // Allocation order fixes the layout: parameters first, then the member they point to. The total
  // must match the payload size given to the builder.
  auto* params = static_cast<interface_control::internal::RunMessageParams_Data*>(
      builder.buffer()->Allocate(24));
  params->header = {24, 0};
  auto* member = static_cast<internal::StructHeader*>(builder.buffer()->Allocate(member_bytes));
  *member = {member_bytes, member_version};
  params->input.size = 16;
  // Written unchecked, so a test can send a tag that the handler does not know.
  params->input.tag = tag;
  params->input.data.Set(member);
  return std::move(*builder.message());
}

// Stands in for the way back to the caller: the reply is moved into |*out_|, replacing an earlier
// one. |out_| must outlive the responder, which the handler owns.
class CapturingResponder : public MessageReceiverWithStatus {
 public:
  explicit CapturingResponder(Message* out) : out_(out) {}
  bool Accept(Message* message) override {
    *out_ = std::move(*message);
    return true;
  }
  bool IsValid() override { return true; }
  void DCheckInvalid(const std::string&) override {}

 private:
  Message* out_;
};

TEST_F(BindingsTest, ControlMessagesAnswerTheVersion) {
  internal::ControlMessageHandler handler(3);
  Message response;
  Message query = BuildRunRequest(0, 0, 8);
  ASSERT_TRUE(handler.AcceptWithResponder(
      &query, std::unique_ptr<MessageReceiverWithStatus>(new CapturingResponder(&response))));
  // 32 bytes of header with a request id, then a payload of 40: 24 for the parameters and 16 for
  // the version result.
  EXPECT_EQ(32u + 40u, response.data_num_bytes());
  // The reply has to repeat the request's id, or the caller could not tell which request it
  // answers.
  EXPECT_EQ(77u, response.request_id());
  const auto* output =
      reinterpret_cast<const interface_control::internal::RunResponseMessageParams_Data*>(
          response.payload());
  EXPECT_EQ(3u, static_cast<const interface_control::internal::QueryVersionResult_Data*>(
                    output->output.data.Get())
                    ->version);

  Message flush = BuildRunRequest(1, 0, 8);
  ASSERT_TRUE(handler.AcceptWithResponder(
      &flush, std::unique_ptr<MessageReceiverWithStatus>(new CapturingResponder(&response))));
  // A flush is answered without a result, so the payload is just the 24 bytes of parameters.
  EXPECT_EQ(24u, response.payload_num_bytes());

  internal::ValidationErrorObserverForTesting observer(base::Bind(&base::DoNothing));
  // Tag 2 is unknown. Version 0 of the member is 8 bytes, so claiming version 0 with 16 bytes is
  // refused, while version 1 with 16 bytes passes as a newer, larger struct.
  struct Case {
    uint32_t tag;
    uint32_t version;
    uint32_t bytes;
    internal::ValidationError error;
  } cases[] = {{2, 0, 8, internal::VALIDATION_ERROR_UNKNOWN_UNION_TAG},
               {0, 0, 16, internal::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER},
               {0, 1, 16, internal::VALIDATION_ERROR_NONE}};
  for (const Case& c : cases) {
    // The observer remembers the last error, so without this the final, valid case would still see
    // the error of the case before it.
    observer.set_last_error(internal::VALIDATION_ERROR_NONE);
    Message request = BuildRunRequest(c.tag, c.version, c.bytes);
    EXPECT_EQ(c.error == internal::VALIDATION_ERROR_NONE,
              handler.AcceptWithResponder(&request, std::unique_ptr<MessageReceiverWithStatus>(
                                                        new CapturingResponder(&response))));
    EXPECT_EQ(c.error, observer.last_error());
  }
}

// The handler serves version 2. Requiring 2 is met and accepted; requiring 3 is more than it
// offers, so Accept returns false.
TEST_F(BindingsTest, RequireVersionClosesOnlyWhenTooNew) {
  internal::ControlMessageHandler handler(2);
  for (uint32_t required : {2u, 3u}) {
    // 40 bytes of payload: 24 for the parameters and 16 for the required version with its struct
    // header.
    internal::MessageBuilder builder(interface_control::kRunOrClosePipeMessageId, 0, 40, 0);
    auto* params = static_cast<interface_control::internal::RunOrClosePipeMessageParams_Data*>(
        builder.buffer()->Allocate(24));
    params->header = {24, 0};
    auto* require = static_cast<interface_control::internal::RequireVersion_Data*>(
        builder.buffer()->Allocate(16));
    require->header = {16, 0};
    require->version = required;
    params->input.size = 16;
    params->input.data.Set(require);
    EXPECT_EQ(required == 2u, handler.Accept(builder.message()));
  }
}

TEST_F(BindingsTest, PendingPairLearnsOfItsPeerClosing) {
  ScopedInterfaceEndpointHandle a;
  ScopedInterfaceEndpointHandle b;
  EXPECT_FALSE(a.is_valid());
  EXPECT_EQ(kInvalidInterfaceId, a.id());
  // Joins the two ends before an id or a router exists. Both are valid from here on, though still
  // pending.
  ScopedInterfaceEndpointHandle::CreatePairPendingAssociation(&a, &b);
  EXPECT_TRUE(a.pending_association());
  EXPECT_TRUE(b.is_valid());

  std::vector<ScopedInterfaceEndpointHandle::AssociationEvent> events;
  b.SetAssociationEventHandler(
      base::Bind([](std::vector<ScopedInterfaceEndpointHandle::AssociationEvent>* events,
                    ScopedInterfaceEndpointHandle::AssociationEvent event) {
        events->push_back(event);
      },
      &events));
  // Closes one end while the pair is still pending. The handler was set on this thread, so it runs
  // within this call and the count can be checked without running the loop.
  a.ResetWithReason(3, "bye");
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ(ScopedInterfaceEndpointHandle::PEER_CLOSED_BEFORE_ASSOCIATION, events[0]);
  // The reason is kept on the surviving handle; the event itself carries none.
  ASSERT_TRUE(b.disconnect_reason());
  EXPECT_EQ(3u, b.disconnect_reason()->custom_reason);
}

TEST_F(BindingsTest, PeerClosingOnAnotherThreadRunsTheHandlerOnItsOwnThread) {
  ScopedInterfaceEndpointHandle a;
  ScopedInterfaceEndpointHandle b;
  ScopedInterfaceEndpointHandle::CreatePairPendingAssociation(&a, &b);
  base::Thread thread("association handler");
  ASSERT_TRUE(thread.Start());
  base::WaitableEvent ran(base::WaitableEvent::ResetPolicy::MANUAL,
                          base::WaitableEvent::InitialState::NOT_SIGNALED);
  // Written on the other thread and read here after ran.Wait() and Stop(). |event| starts as
  // ASSOCIATED, so the expected value cannot be there by default.
  struct Seen {
    base::PlatformThreadId thread = base::kInvalidThreadId;
    ScopedInterfaceEndpointHandle::AssociationEvent event =
        ScopedInterfaceEndpointHandle::ASSOCIATED;
  } seen;
  base::PlatformThreadId handler_thread = base::kInvalidThreadId;
  base::WaitableEvent installed(base::WaitableEvent::ResetPolicy::MANUAL,
                                base::WaitableEvent::InitialState::NOT_SIGNALED);
  thread.task_runner()->PostTask(
      FROM_HERE,
      base::Bind(
          [](ScopedInterfaceEndpointHandle* b, Seen* seen, base::WaitableEvent* ran,
             base::PlatformThreadId* handler_thread, base::WaitableEvent* installed) {
            *handler_thread = base::PlatformThread::CurrentId();
            // The handler belongs to the thread that sets it, and that is where it has to run,
            // whichever thread closes the peer.
            b->SetAssociationEventHandler(base::Bind(
                [](Seen* seen, base::WaitableEvent* ran,
                   ScopedInterfaceEndpointHandle::AssociationEvent event) {
                  seen->thread = base::PlatformThread::CurrentId();
                  seen->event = event;
                  ran->Signal();
                },
                seen, ran));
            installed->Signal();
          },
          &b, &seen, &ran, &handler_thread, &installed));
  // Without this wait the reset below could come before the handler is installed, and the test
  // would cover a different path.
  installed.Wait();

  a.ResetWithReason(4, "closed here");
  // Comes before Stop, so the task that runs the handler has been seen to finish its work.
  ran.Wait();
  thread.Stop();
  // The close came from the main thread, yet the handler ran on the thread that installed it.
  EXPECT_EQ(handler_thread, seen.thread);
  EXPECT_EQ(ScopedInterfaceEndpointHandle::PEER_CLOSED_BEFORE_ASSOCIATION, seen.event);
  ASSERT_TRUE(b.disconnect_reason());
  EXPECT_EQ(4u, b.disconnect_reason()->custom_reason);
  EXPECT_EQ("closed here", b.disconnect_reason()->description);
}

// The two routers of a pipe hand out ids on their own, so each uses one value of the top bit. The
// first id is 1 without the bit and 0x80000001 with it, and the two can never collide.
TEST_F(BindingsTest, RoutersAllocateIdsInTheirHalf) {
  for (bool namespace_bit : {true, false}) {
    MessagePipe pipe;
    scoped_refptr<internal::MultiplexRouter> router(new internal::MultiplexRouter(
        std::move(pipe.handle0), internal::MultiplexRouter::MULTI_INTERFACE, namespace_bit,
        loop_.task_runner()));
    ScopedInterfaceEndpointHandle kept;
    ScopedInterfaceEndpointHandle sent;
    ScopedInterfaceEndpointHandle::CreatePairPendingAssociation(&kept, &sent);
    const InterfaceId id = router->AssociateInterface(std::move(sent));
    EXPECT_EQ(namespace_bit ? 0x80000001u : 1u, id);
    // Associating the end that is sent also gives the end that was kept the same id and router.
    EXPECT_EQ(id, kept.id());
    EXPECT_EQ(router.get(), kept.group_controller());
    EXPECT_TRUE(router->HasAssociatedEndpoints());
    // The kept endpoint goes before the pipe is closed, while its router is still working.
    kept.reset();
    router->CloseMessagePipe();
  }
}

TEST_F(BindingsTest, InterfaceIdsWrapAroundPastIdsInUse) {
  // With the bit clear, 0x7FFFFFFF is handed out, then the counter wraps to 1, which is in use, so
  // 2 follows. With the bit set, the same counter gives 0xFFFFFFFF, which is not handed out, and
  // 0x80000001 is in use, so 0x80000002 and 0x80000003 follow.
  struct Case {
    bool namespace_bit;
    InterfaceId first_after_wrap;
    InterfaceId second_after_wrap;
  } cases[] = {{false, 0x7FFFFFFFu, 2u}, {true, 0x80000002u, 0x80000003u}};
  for (const Case& c : cases) {
    MessagePipe pipe;
    scoped_refptr<internal::MultiplexRouter> router(new internal::MultiplexRouter(
        std::move(pipe.handle0), internal::MultiplexRouter::MULTI_INTERFACE, c.namespace_bit,
        loop_.task_runner()));
    std::vector<ScopedInterfaceEndpointHandle> kept(3);
    // Associates one end and leaves the other in |*end|. Keeping that handle is what keeps the id
    // in use.
    auto associate = [&](ScopedInterfaceEndpointHandle* end) {
      ScopedInterfaceEndpointHandle sent;
      ScopedInterfaceEndpointHandle::CreatePairPendingAssociation(end, &sent);
      return router->AssociateInterface(std::move(sent));
    };
    // The first id stays in use across the wrap.
    associate(&kept[0]);
    // Jumps to the last counter value instead of allocating about two billion ids to reach it.
    router->set_next_interface_id_value_for_testing(0x7FFFFFFFu);
    EXPECT_EQ(c.first_after_wrap, associate(&kept[1]));
    EXPECT_EQ(c.second_after_wrap, associate(&kept[2]));
    kept.clear();
    router->CloseMessagePipe();
  }
}

}  // namespace
}  // namespace test
}  // namespace tether

namespace tether {
namespace test {
namespace {

// Two routers on one pipe with an associated endpoint made by side A and
// looked up by id on side B, as serializing and reading a message would.
class AssociatedEndpointTest : public BindingsTest {
 protected:
  void SetUp() override {
    MessagePipe pipe;
    // The routers get opposite namespace bits, as the two ends of a pipe must, so ids made by A
    // cannot clash with ids made by B.
    router_a_ = new internal::MultiplexRouter(std::move(pipe.handle0),
                                              internal::MultiplexRouter::MULTI_INTERFACE, true,
                                              loop_.task_runner());
    router_b_ = new internal::MultiplexRouter(std::move(pipe.handle1),
                                              internal::MultiplexRouter::MULTI_INTERFACE, false,
                                              loop_.task_runner());
    ScopedInterfaceEndpointHandle sent;
    ScopedInterfaceEndpointHandle::CreatePairPendingAssociation(&kept_, &sent);
    // Only A knows the endpoint so far. Tests create B's half by passing |id_| to
    // CreateLocalEndpointHandle.
    id_ = router_a_->AssociateInterface(std::move(sent));
  }

  // Runs after the test body has returned, so clients that were locals of the test are already
  // gone when the pipes close.
  void TearDown() override {
    router_a_->CloseMessagePipe();
    router_b_->CloseMessagePipe();
  }

  scoped_refptr<internal::MultiplexRouter> router_a_;
  scoped_refptr<internal::MultiplexRouter> router_b_;
  // Declared after the routers, so it is destroyed before them if a test has not moved it into a
  // client.
  ScopedInterfaceEndpointHandle kept_;
  InterfaceId id_ = kInvalidInterfaceId;
};

TEST_F(AssociatedEndpointTest, MessagesReachTheAssociatedImplementation) {
  EchoImpl impl;
  Echo::Stub_ stub;
  stub.set_sink(&impl);
  // Declared after |impl| and |stub|, so it is destroyed first and cannot deliver to a stub that
  // is gone.
  InterfaceEndpointClient server(router_b_->CreateLocalEndpointHandle(id_), &stub,
                                 std::unique_ptr<MessageReceiver>(new Echo::RequestValidator_),
                                 false, loop_.task_runner(), Echo::Version_);
  // A second handle for the same id is refused.
  EXPECT_FALSE(router_b_->CreateLocalEndpointHandle(id_).is_valid());

  InterfaceEndpointClient client(std::move(kept_), nullptr,
                                 std::unique_ptr<MessageReceiver>(new Echo::ResponseValidator_),
                                 false, loop_.task_runner(), 0);
  Echo::Proxy_ proxy(&client);
  int32_t reply = 0;
  proxy.Ping(11);
  proxy.Echo_(6, base::Bind([](int32_t* reply, int32_t value) { *reply = value; }, &reply));
  RunUntilIdle();
  EXPECT_EQ(std::vector<int32_t>{11}, impl.pings);
  // 6 doubled. The reply finds its way back over the shared pipe by interface id and request id.
  EXPECT_EQ(12, reply);
}

TEST_F(AssociatedEndpointTest, RebindingToAnInvalidRequestDropsTheOldClient) {
  EchoImpl impl;
  AssociatedBinding<Echo> binding(&impl);
  binding.Bind(AssociatedInterfaceRequest<Echo>(router_b_->CreateLocalEndpointHandle(id_)));
  ASSERT_TRUE(binding.is_bound());
  InterfaceEndpointClient client(std::move(kept_), nullptr,
                                 std::unique_ptr<MessageReceiver>(new Echo::ResponseValidator_),
                                 false, loop_.task_runner(), 0);
  bool error = false;
  client.set_connection_error_handler(base::Bind([](bool* error) { *error = true; }, &error));

  // An invalid request still ends the old binding, the same rule that AssociatedInterfacePtr::Bind
  // follows.
  binding.Bind(AssociatedInterfaceRequest<Echo>());
  EXPECT_FALSE(binding.is_bound());
  RunUntilIdle();
  // The client is on the other router, so its error shows that the closing was sent across the
  // pipe.
  EXPECT_TRUE(error);
}

TEST_F(AssociatedEndpointTest, MessageForAnUnknownIdIsDroppedWithoutError) {
  // The master endpoint belongs to the pipe itself and is not counted as associated, so the check
  // below still finds none.
  ScopedInterfaceEndpointHandle master = router_b_->CreateLocalEndpointHandle(kMasterInterfaceId);
  EXPECT_FALSE(router_b_->HasAssociatedEndpoints());
  EchoImpl impl;
  Echo::Stub_ stub;
  stub.set_sink(&impl);
  InterfaceEndpointClient server(router_b_->CreateLocalEndpointHandle(id_), &stub,
                                 std::unique_ptr<MessageReceiver>(new Echo::RequestValidator_),
                                 false, loop_.task_runner(), Echo::Version_);
  EXPECT_TRUE(router_b_->HasAssociatedEndpoints());
  bool error = false;
  server.set_connection_error_handler(base::Bind([](bool* error) { *error = true; }, &error));

  Message stray = BuildEchoMessage(Echo::kPingName, 0, 1);
  stray.set_interface_id(id_ + 1);
  // |id_| + 1 has no endpoint here. Accept returns true all the same, since a false would count as
  // a bad message and end the connection for every endpoint.
  EXPECT_TRUE(router_b_->Accept(&stray));
  Message ping = BuildEchoMessage(Echo::kPingName, 0, 2);
  ping.set_interface_id(id_);
  EXPECT_TRUE(router_b_->Accept(&ping));
  RunUntilIdle();
  // Only the value 2 arrives; the stray message carried 1.
  EXPECT_EQ(std::vector<int32_t>{2}, impl.pings);
  EXPECT_FALSE(error);
}

// A message for |to| carrying the ids |carried|, as a peer may write it.
Message BuildMessageCarrying(InterfaceId to, const std::vector<InterfaceId>& carried) {
  // The ids are written directly into the message instead of being made from handles, so a test
  // can name endpoints that no router has associated.
  internal::MessageBuilder builder(Echo::kPingName, 0, 0, carried.size());
  // Without ids the builder makes a smaller header that has no |payload_interface_ids| field, so
  // header_v2() must not be used then.
  if (!carried.empty()) {
    auto* ids = internal::Array_Data<uint32_t>::New(carried.size(), builder.buffer());
    for (size_t i = 0; i < carried.size(); ++i)
      ids->storage()[i] = carried[i];
    builder.message()->header_v2()->payload_interface_ids.Set(ids);
  }
  builder.message()->set_interface_id(to);
  return std::move(*builder.message());
}

// Counts plain messages without looking inside them, and refuses requests that want an answer.
class CountingReceiver : public MessageReceiverWithResponderStatus {
 public:
  bool Accept(Message*) override {
    ++count;
    return true;
  }
  bool AcceptWithResponder(Message*, std::unique_ptr<MessageReceiverWithStatus>) override {
    return false;
  }

  int count = 0;
};

// Messages whose endpoint no client can ever take: each used to stay at the
// head of the queue, holding up the master's messages and its error, and
// with its handles a reference to the router.
TEST_F(BindingsTest, MessageNoClientCanTakeHoldsNothingUp) {
  // An id without the top bit that no client in this test ever claims.
  const InterfaceId stray = 0x600;
  const struct {
    const char* what;
    bool peer_reported_closed;
    std::vector<std::vector<InterfaceId>> carried;  // one message each, the first for |stray|
  } kCases[] = {
      {"carries its own endpoint", false, {{stray}}},
      {"reported closed by the peer", true, {{}}},
      {"reported closed, then sent behind it", true, {{}, {stray}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    MessagePipe pipe;
    scoped_refptr<internal::MultiplexRouter> router(new internal::MultiplexRouter(
        std::move(pipe.handle1), internal::MultiplexRouter::MULTI_INTERFACE, false,
        loop_.task_runner()));
    CountingReceiver receiver;
    bool error = false;
    {
      InterfaceEndpointClient master(router->CreateLocalEndpointHandle(kMasterInterfaceId),
                                     &receiver, nullptr, false, loop_.task_runner(), 0);
      master.set_connection_error_handler(base::Bind([](bool* error) { *error = true; }, &error));
      // Calls the delegate method directly, in place of the control message a peer would send.
      if (c.peer_reported_closed)
        router->OnPeerAssociatedEndpointClosed(stray, base::nullopt);
      // The first message goes to |stray| and any later one to the master. In the last case the
      // second message carries the id of an endpoint already reported closed.
      for (size_t i = 0; i < c.carried.size(); ++i) {
        Message message = BuildMessageCarrying(i == 0 ? stray : kMasterInterfaceId, c.carried[i]);
        EXPECT_TRUE(router->Accept(&message));
      }
      Message ping = BuildMessageCarrying(kMasterInterfaceId, {});
      EXPECT_TRUE(router->Accept(&ping));
      RunUntilIdle();
      // The stray message is never counted and the ping always is, so the count equals the number
      // of carried entries: 1 in the first two cases and 2 in the third.
      EXPECT_EQ(static_cast<int>(c.carried.size()), receiver.count);

      // With the peer gone, the error has to reach the master, which it could not do behind a
      // message stuck in the queue.
      pipe.handle0.reset();
      RunUntilIdle();
      EXPECT_TRUE(error);
    }
    // Lets tasks that were already posted finish and drop their references to the router before
    // these are counted.
    RunUntilIdle();
    // Nothing queued keeps the router alive.
    EXPECT_TRUE(router->HasOneRef());
  }
}

// Keeps the associated handles of every message it takes.
class HandleTakingReceiver : public MessageReceiverWithResponderStatus {
 public:
  bool Accept(Message* message) override {
    // Moved out, so the endpoints live on after the message is destroyed and a client can be bound
    // to them later.
    for (auto& handle : *message->mutable_associated_endpoint_handles())
      handles.push_back(std::move(handle));
    return true;
  }
  bool AcceptWithResponder(Message*, std::unique_ptr<MessageReceiverWithStatus>) override {
    return false;
  }

  std::vector<ScopedInterfaceEndpointHandle> handles;
};

// What a peer may send while the receiving queue is held up: an associated
// request in one message, calls on it in the next ones, perhaps its close.
// The calls arrive before the request is read; none may be lost.
TEST_F(BindingsTest, CallsBehindTheirQueuedAssociatedRequestAreKept) {
  const struct {
    const char* what;
    bool peer_closes_after_calls;
    bool bound_only_after_delivery;
  } kCases[] = {
      {"bound as its request is delivered", false, false},
      {"handle held, bound on a later turn", false, true},
      {"peer closed after its calls", true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    MessagePipe pipe;
    scoped_refptr<internal::MultiplexRouter> router_a(new internal::MultiplexRouter(
        std::move(pipe.handle0), internal::MultiplexRouter::MULTI_INTERFACE, true,
        loop_.task_runner()));
    scoped_refptr<internal::MultiplexRouter> router_b(new internal::MultiplexRouter(
        std::move(pipe.handle1), internal::MultiplexRouter::MULTI_INTERFACE, false,
        loop_.task_runner()));
    InterfaceEndpointClient a_master(router_a->CreateLocalEndpointHandle(kMasterInterfaceId),
                                     nullptr, nullptr, false, loop_.task_runner(), 0);
    // No client yet: everything B receives waits in its queue.
    ScopedInterfaceEndpointHandle b_master = router_b->CreateLocalEndpointHandle(kMasterInterfaceId);

    ScopedInterfaceEndpointHandle kept, sent;
    ScopedInterfaceEndpointHandle::CreatePairPendingAssociation(&kept, &sent);
    internal::MessageBuilder builder(Echo::kPingName, 0, sizeof(EchoValue_Data), 1);
    static_cast<EchoValue_Data*>(builder.buffer()->Allocate(sizeof(EchoValue_Data)))->header = {
        sizeof(EchoValue_Data), 0};
    // Sent as a handle this time. Writing the message associates it with router A, which gives
    // |kept| the id that the calls below are sent under.
    builder.message()->mutable_associated_endpoint_handles()->push_back(std::move(sent));
    ASSERT_TRUE(a_master.Accept(builder.message()));
    std::unique_ptr<InterfaceEndpointClient> a_echo(new InterfaceEndpointClient(
        std::move(kept), nullptr, nullptr, false, loop_.task_runner(), 0));
    Echo::Proxy_ proxy(a_echo.get());
    proxy.Ping(1);
    proxy.Ping(2);
    // Destroying the client after the pings puts its closing behind them on the pipe.
    if (c.peer_closes_after_calls)
      a_echo.reset();
    // Brings everything over to B, where it waits because the master endpoint has no client.
    RunUntilIdle();

    HandleTakingReceiver master_receiver;
    // Attaching the master client releases the queue. The request comes out first, and its handle
    // has to be taken before the calls behind it can be delivered.
    InterfaceEndpointClient b_master_client(std::move(b_master), &master_receiver, nullptr, false,
                                            loop_.task_runner(), 0);
    RunUntilIdle();
    ASSERT_EQ(1u, master_receiver.handles.size());
    // Gives the router another turn with the endpoint known but without a client, a point where
    // the waiting calls could be lost.
    if (c.bound_only_after_delivery)
      RunUntilIdle();

    EchoImpl impl;
    Echo::Stub_ stub;
    stub.set_sink(&impl);
    bool error = false;
    {
      InterfaceEndpointClient b_echo(std::move(master_receiver.handles[0]), &stub,
                                     std::unique_ptr<MessageReceiver>(new Echo::RequestValidator_),
                                     false, loop_.task_runner(), Echo::Version_);
      b_echo.set_connection_error_handler(base::Bind([](bool* error) { *error = true; }, &error));
      RunUntilIdle();
      // Both calls arrive, in order, even when the peer has already closed its end.
      EXPECT_EQ((std::vector<int32_t>{1, 2}), impl.pings);
      // An error is expected just in the case where the peer closed, and it must not push out the
      // calls sent before it.
      EXPECT_EQ(c.peer_closes_after_calls, error);
    }
    a_echo.reset();
    router_a->CloseMessagePipe();
    router_b->CloseMessagePipe();
  }
}

// Keeps every request's responder so the test decides when to answer.
class HoldingReceiver : public MessageReceiverWithResponderStatus {
 public:
  bool Accept(Message*) override { return false; }
  bool AcceptWithResponder(Message* message,
                           std::unique_ptr<MessageReceiverWithStatus> responder) override {
    // Both vectors grow together, so the same index names the same request in each.
    request_ids.push_back(message->request_id());
    responders.push_back(std::move(responder));
    return true;
  }

  void AnswerAll() {
    for (size_t i = 0; i < responders.size(); ++i) {
      // Answers with the request's own id as the value, so the replies show which request each one
      // was matched to.
      Message reply = BuildEchoMessage(Echo::kEchoName, Message::kFlagIsResponse,
                                       static_cast<int32_t>(request_ids[i]));
      reply.set_request_id(request_ids[i]);
      responders[i]->Accept(&reply);
    }
    responders.clear();
  }

  std::vector<uint64_t> request_ids;
  std::vector<std::unique_ptr<MessageReceiverWithStatus>> responders;
};

TEST_F(AssociatedEndpointTest, RequestIdsCountFromOneAndResponsesMustMatchTheirKind) {
  HoldingReceiver receiver;
  InterfaceEndpointClient server(router_b_->CreateLocalEndpointHandle(id_), &receiver, nullptr,
                                 false, loop_.task_runner(), 0);
  InterfaceEndpointClient client(std::move(kept_), nullptr, nullptr, false, loop_.task_runner(),
                                 0);
  Echo::Proxy_ proxy(&client);
  std::vector<int32_t> replies;
  const Echo::EchoCallback record =
      base::Bind([](std::vector<int32_t>* replies, int32_t value) { replies->push_back(value); },
                 &replies);
  // The arguments do not matter, because HoldingReceiver answers with request ids and not with
  // doubled values.
  proxy.Echo_(0, record);
  proxy.Echo_(0, record);
  RunUntilIdle();
  // Ids start at 1 and go up by one for each request.
  EXPECT_EQ((std::vector<uint64_t>{1, 2}), receiver.request_ids);

  // A sync response for a request that was sent async is refused.
  Message sync_reply =
      BuildEchoMessage(Echo::kEchoName, Message::kFlagIsResponse | Message::kFlagIsSync, 9);
  sync_reply.set_request_id(1);
  sync_reply.set_interface_id(id_);
  // Handed to the client directly, without the router, so the return value shows the refusal
  // itself.
  EXPECT_FALSE(client.HandleIncomingMessage(&sync_reply));

  // So is a response naming another method than its request, and the
  // request still waits for its own.
  Message other_reply = BuildEchoMessage(Echo::kPingName, Message::kFlagIsResponse, 9);
  other_reply.set_request_id(1);
  other_reply.set_interface_id(id_);
  EXPECT_FALSE(client.HandleIncomingMessage(&other_reply));

  receiver.AnswerAll();
  RunUntilIdle();
  // Request 1 still gets its answer, so neither refused response used up its entry.
  EXPECT_EQ((std::vector<int32_t>{1, 2}), replies);
}

// Two errors are raised in a row. The first has no reason and is reported as 0 with an empty text;
// the second is swallowed, so 3 and \"late\" never show up.
TEST_F(AssociatedEndpointTest, AnErrorIsReportedOnceAndWithoutAReasonAsZero) {
  InterfaceEndpointClient client(std::move(kept_), nullptr, nullptr, false, loop_.task_runner(),
                                 0);
  std::vector<std::pair<uint32_t, std::string>> errors;
  client.set_connection_error_with_reason_handler(base::Bind(
      [](std::vector<std::pair<uint32_t, std::string>>* errors, uint32_t reason,
         const std::string& description) { errors->emplace_back(reason, description); },
      &errors));
  client.NotifyError(base::nullopt);
  client.NotifyError(DisconnectReason(3, "late"));
  // Must hold before errors[0] is read below.
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ(0u, errors[0].first);
  EXPECT_EQ("", errors[0].second);
}

TEST_F(AssociatedEndpointTest, ClosingWithAReasonTellsThePeerEndpoint) {
  // B needs an endpoint with a handler in place, or there would be nobody to tell about the
  // closing.
  InterfaceEndpointClient server(router_b_->CreateLocalEndpointHandle(id_), nullptr, nullptr,
                                 false, loop_.task_runner(), 0);
  uint32_t reason = 0;
  std::string description;
  server.set_connection_error_with_reason_handler(base::Bind(
      [](uint32_t* reason, std::string* description, uint32_t custom_reason,
         const std::string& text) {
        *reason = custom_reason;
        *description = text;
      },
      &reason, &description));

  // The handle was never given to a client. Resetting it is enough to send the reason to the peer
  // endpoint.
  kept_.ResetWithReason(9, "done");
  RunUntilIdle();
  EXPECT_EQ(9u, reason);
  EXPECT_EQ("done", description);
}

TEST_F(AssociatedEndpointTest, PipeErrorReachesAnEndpointOnAnotherThread) {
  base::Thread thread("endpoint thread");
  ASSERT_TRUE(thread.Start());
  base::WaitableEvent notified(base::WaitableEvent::ResetPolicy::MANUAL,
                               base::WaitableEvent::InitialState::NOT_SIGNALED);
  // Held outside the task so the client lives on after it. It is created and destroyed on
  // |thread|, and this thread never calls it.
  std::unique_ptr<InterfaceEndpointClient> client;
  ScopedInterfaceEndpointHandle handle = router_b_->CreateLocalEndpointHandle(id_);
  thread.task_runner()->PostTask(
      FROM_HERE, base::Bind(
                     [](std::unique_ptr<InterfaceEndpointClient>* client,
                        ScopedInterfaceEndpointHandle* handle, base::WaitableEvent* notified) {
                       client->reset(new InterfaceEndpointClient(
                           std::move(*handle), nullptr, nullptr, false,
                           base::ThreadTaskRunnerHandle::Get(), 0));
                       (*client)->set_connection_error_handler(base::Bind(
                           &base::WaitableEvent::Signal, base::Unretained(notified)));
                     },
                     &client, &handle, &notified));
  // Makes sure that the client and its handler exist before the pipe is closed below.
  thread.FlushForTesting();

  router_a_->CloseMessagePipe();
  // Router B notices the closed pipe on this thread's loop and has to pass the error on to the
  // endpoint's own thread.
  RunUntilIdle();
  notified.Wait();
  // The client must be destroyed on the thread it is bound to, so a task does it before the thread
  // stops.
  thread.task_runner()->PostTask(
      FROM_HERE,
      base::Bind([](std::unique_ptr<InterfaceEndpointClient>* client) { client->reset(); },
                 &client));
  thread.Stop();
  kept_.reset();
}

}  // namespace
}  // namespace test
}  // namespace tether

namespace tether {
namespace test {
namespace {

TEST_F(BindingsTest, SyncCallFromAnotherThreadIsAnswered) {
  EchoImpl impl;
  InterfacePtr<Echo> ptr;
  Binding<Echo> binding(&impl, MakeRequest(&ptr));
  // A bound pointer stays on its thread. Turning it back into an unbound info is what allows the
  // pipe to move to another one.
  InterfacePtrInfo<Echo> info = ptr.PassInterface();

  base::Thread thread("caller");
  ASSERT_TRUE(thread.Start());
  base::RunLoop run_loop;
  int32_t result = 0;
  bool replied = false;
  thread.task_runner()->PostTask(
      FROM_HERE, base::Bind(
                     [](InterfacePtrInfo<Echo>* info, int32_t* result, bool* replied,
                        scoped_refptr<base::SingleThreadTaskRunner> main_runner,
                        const base::Closure& quit) {
                       InterfacePtr<Echo> caller;
                       // The default runner is looked up at this call, so the pointer is bound to
                       // the caller thread.
                       caller.Bind(std::move(*info));
                       *replied = caller->EchoSync(10, result);
                       // Destroys the endpoint on its own thread before the main thread is told to
                       // go on.
                       caller.reset();
                       main_runner->PostTask(FROM_HERE, quit);
                     },
                     &info, &result, &replied, loop_.task_runner(), run_loop.QuitClosure()));
  // The implementation answers on this thread while the caller blocks.
  run_loop.Run();
  // Joins the thread, after which |replied| and |result| can be read here without a race.
  thread.Stop();
  EXPECT_TRUE(replied);
  EXPECT_EQ(20, result);
}

TEST_F(BindingsTest, ReportBadMessageTakesTheDispatchedMessage) {
  Message message = BuildEchoMessage(1, 0, 0);
  {
    // Marks |message| as the one being dispatched, which is how ReportBadMessage finds it without
    // being given a pointer.
    internal::MessageDispatchContext context(&message);
    ReportBadMessage("bad value");
  }
  // Reporting takes the message away from its owner, so code that runs after a report must not
  // read it.
  EXPECT_TRUE(message.IsNull());
  // Leaving the inner scope ended the context, so no message counts as current any more.
  EXPECT_EQ(nullptr, internal::MessageDispatchContext::current());
}

}  // namespace
}  // namespace test
}  // namespace tether

namespace tether {
namespace test {
namespace {

TEST_F(AssociatedEndpointTest, SyncRequestOvertakesQueuedMessages) {
  // Side B's master endpoint has no client yet, so a Ping for it holds up
  // the queue.
  ScopedInterfaceEndpointHandle b_master = router_b_->CreateLocalEndpointHandle(kMasterInterfaceId);
  InterfaceEndpointClient a_master(router_a_->CreateLocalEndpointHandle(kMasterInterfaceId),
                                   nullptr, nullptr, false, loop_.task_runner(), 0);
  Echo::Proxy_ master_proxy(&a_master);
  master_proxy.Ping(1);
  // Brings the Ping to B, where it stays at the head of the queue until a master client attaches.
  RunUntilIdle();

  EchoImpl impl;
  Echo::Stub_ stub;
  stub.set_sink(&impl);
  // Built with true as the fourth argument, unlike the other clients here; this is the one that
  // has to serve a sync request.
  InterfaceEndpointClient server(router_b_->CreateLocalEndpointHandle(id_), &stub,
                                 std::unique_ptr<MessageReceiver>(new Echo::RequestValidator_),
                                 true, loop_.task_runner(), Echo::Version_);
  InterfaceEndpointClient client(std::move(kept_), nullptr,
                                 std::unique_ptr<MessageReceiver>(new Echo::ResponseValidator_),
                                 false, loop_.task_runner(), 0);
  Echo::Proxy_ proxy(&client);
  int32_t result = 0;
  // The answer has to come while the Ping is still stuck in front. If sync requests waited their
  // turn, this call would never return.
  EXPECT_TRUE(proxy.EchoSync(4, &result));
  EXPECT_EQ(8, result);
  // The held-up Ping was meant for the master endpoint and must not end up at this one.
  EXPECT_TRUE(impl.pings.empty());

  // Once the master client attaches the held-up Ping follows.
  EchoImpl master_impl;
  Echo::Stub_ master_stub;
  master_stub.set_sink(&master_impl);
  InterfaceEndpointClient b_master_client(std::move(b_master), &master_stub, nullptr, false,
                                          loop_.task_runner(), Echo::Version_);
  RunUntilIdle();
  // Overtaking delayed the Ping but did not lose it.
  EXPECT_EQ(std::vector<int32_t>{1}, master_impl.pings);
}

}  // namespace
}  // namespace test
}  // namespace tether

namespace tether {
namespace test {
namespace {

TEST_F(BindingsTest, ConnectorRaiseErrorReportsOnALaterTurn) {
  MessagePipe pipe;
  Connector connector(std::move(pipe.handle0), Connector::SINGLE_THREAD_SEND,
                      loop_.task_runner());
  int errors = 0;
  connector.set_connection_error_handler(base::Bind([](int* errors) { ++*errors; }, &errors));
  connector.RaiseError();
  // The handler does not run inside RaiseError, so a caller may raise an error while in the middle
  // of its own work.
  EXPECT_EQ(0, errors);
  // The real peer sees the closure at once.
  EXPECT_EQ(TETHER_RESULT_OK, pipe.handle1->Wait(TETHER_HANDLE_SIGNAL_PEER_CLOSED, 0));
  // Writes before the report go to the stand-in and are dropped.
  Message before = BuildEchoMessage(1, 0, 0);
  EXPECT_TRUE(connector.Accept(&before));
  RunUntilIdle();
  // The raised error is reported once, and from then on writes fail.
  EXPECT_EQ(1, errors);
  Message after = BuildEchoMessage(1, 0, 0);
  EXPECT_FALSE(connector.Accept(&after));
}

}  // namespace
}  // namespace test
}  // namespace tether

namespace tether {
namespace test {
namespace {

TEST_F(AssociatedEndpointTest, AnEndpointOnAnotherThreadSendsThroughTheSharedPipe) {
  EchoImpl impl;
  Echo::Stub_ stub;
  stub.set_sink(&impl);
  // Set up on the main thread before the sender starts, so an endpoint is ready for the calls.
  InterfaceEndpointClient server(router_b_->CreateLocalEndpointHandle(id_), &stub,
                                 std::unique_ptr<MessageReceiver>(new Echo::RequestValidator_),
                                 false, loop_.task_runner(), Echo::Version_);

  base::Thread thread("sender");
  ASSERT_TRUE(thread.Start());
  base::RunLoop run_loop;
  thread.task_runner()->PostTask(
      FROM_HERE, base::Bind(
                     [](ScopedInterfaceEndpointHandle* handle,
                        scoped_refptr<base::SingleThreadTaskRunner> main_runner,
                        const base::Closure& quit) {
                       // Bound with the sender thread's own runner. As a local it is also
                       // destroyed on that thread when the task ends.
                       InterfaceEndpointClient client(std::move(*handle), nullptr, nullptr,
                                                      false, base::ThreadTaskRunnerHandle::Get(),
                                                      0);
                       Echo::Proxy_ proxy(&client);
                       proxy.Ping(7);
                       proxy.Ping(8);
                       // Posted after both calls, so the main loop does not quit before they have
                       // been handed over.
                       main_runner->PostTask(FROM_HERE, quit);
                     },
                     &kept_, loop_.task_runner(), run_loop.QuitClosure()));
  run_loop.Run();
  thread.Stop();
  // Delivers what the first loop may have left behind when it quit.
  RunUntilIdle();
  // The calls keep the order in which the other thread made them.
  EXPECT_EQ((std::vector<int32_t>{7, 8}), impl.pings);
}

}  // namespace
}  // namespace test
}  // namespace tether

namespace tether {
namespace test {
namespace {

TEST_F(AssociatedEndpointTest, AssociationEventsArePostedAndDroppedWithTheHandle) {
  std::vector<ScopedInterfaceEndpointHandle::AssociationEvent> events;
  auto record = base::Bind(
      [](std::vector<ScopedInterfaceEndpointHandle::AssociationEvent>* events,
         ScopedInterfaceEndpointHandle::AssociationEvent event) { events->push_back(event); },
      &events);
  // The endpoint was associated in SetUp, so there is no later change to wait for and the event is
  // due straight away.
  kept_.SetAssociationEventHandler(record);
  EXPECT_TRUE(events.empty());  // never from inside the call
  RunUntilIdle();
  EXPECT_EQ(std::vector<ScopedInterfaceEndpointHandle::AssociationEvent>{
                ScopedInterfaceEndpointHandle::ASSOCIATED},
            events);

  kept_.SetAssociationEventHandler(record);
  // Drops the handle while the event is still only posted. The task must find the handler gone and
  // do nothing.
  kept_.reset();
  RunUntilIdle();
  // Still the one event from the first half.
  EXPECT_EQ(1u, events.size());
}

}  // namespace
}  // namespace test
}  // namespace tether

namespace tether {
namespace test {
namespace {

TEST_F(BindingsTest, DestroyingAMessageClosesItsHandlesOnce) {
  TetherHandle buffer = TETHER_HANDLE_INVALID;
  ASSERT_EQ(TETHER_RESULT_OK, TetherCreateSharedBuffer(nullptr, 8, &buffer));
  {
    Message message = BuildEchoMessage(1, 0, 0);
    // From here on the message owns the buffer handle and closes it when it is destroyed.
    message.mutable_handles()->push_back(Handle(buffer));
    // An invalid handle in the list must do no harm to the clean-up.
    message.mutable_handles()->push_back(Handle());
  }
  // Closing it again fails, which shows that the message has already closed it.
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, TetherClose(buffer));
}

TEST_F(AssociatedEndpointTest, EveryReceivedIdIsConsumedEvenAfterAFailure) {
  // Occupies |id_| on router B, so a second handle for the same id will be refused.
  ScopedInterfaceEndpointHandle taken = router_b_->CreateLocalEndpointHandle(id_);
  internal::MessageBuilder builder(1, 0, 0, 2);
  Message* message = builder.message();
  auto* ids = internal::Array_Data<uint32_t>::New(2, builder.buffer());
  // The first id is invalid and the second is already taken, so both entries fail, each for its
  // own reason.
  ids->storage()[0] = kInvalidInterfaceId;
  ids->storage()[1] = id_;
  message->header_v2()->payload_interface_ids.Set(ids);

  EXPECT_FALSE(message->DeserializeAssociatedEndpointHandles(router_b_.get()));
  // Each id gives one entry, valid or not, so later lookups by index still line up.
  ASSERT_EQ(2u, message->associated_endpoint_handles()->size());
  EXPECT_FALSE((*message->associated_endpoint_handles())[0].is_valid());
  EXPECT_FALSE((*message->associated_endpoint_handles())[1].is_valid());
  EXPECT_EQ(kInvalidInterfaceId, ids->storage()[0]);
  // The second id is overwritten too, which shows that the loop went on past the first failure. An
  // id left in place could be read as an endpoint a second time.
  EXPECT_EQ(kInvalidInterfaceId, ids->storage()[1]);
}

}  // namespace
}  // namespace test
}  // namespace tether

namespace tether {
namespace test {
namespace {

TEST_F(BindingsTest, ResettingAPointerDropsItsPendingReplyAndClosesThePipe) {
  InterfacePtr<Echo> ptr;
  EchoImpl impl;
  Binding<Echo> binding(&impl, MakeRequest(&ptr));
  bool binding_error = false;
  binding.set_connection_error_handler(
      base::Bind([](bool* error) { *error = true; }, &binding_error));
  bool replied = false;
  // The request is on its way and its reply callback is held by the pointer's client when the
  // pointer is rebound.
  ptr->Echo_(1, base::Bind([](bool* replied, int32_t) { *replied = true; }, &replied));
  ptr.Bind(InterfacePtrInfo<Echo>());
  EXPECT_FALSE(ptr.is_bound());
  RunUntilIdle();
  // The callback goes away with the old client, so a late answer has nothing to run.
  EXPECT_FALSE(replied);
  EXPECT_TRUE(binding_error);
}

}  // namespace
}  // namespace test
}  // namespace tether

namespace tether {
namespace test {
namespace {

TEST_F(BindingsTest, InterfaceEndsTravelThroughASerializationContext) {
  internal::SerializationContext sender;
  InterfacePtr<Echo> ptr;
  EchoImpl impl;
  Binding<Echo> binding(&impl, MakeRequest(&ptr));
  internal::Interface_Data ptr_data;
  internal::SerializeInterfacePtr(std::move(ptr), &ptr_data, &sender);
  // The struct stores an index into the context's list of handles, not the handle itself. This is
  // the first, so the index is 0.
  EXPECT_EQ(0u, ptr_data.handle.value);

  AssociatedInterfacePtrInfo<Echo> info;
  // |request| stays alive to the end of the test. If it were dropped, the other half of the pair
  // would learn that its peer had closed.
  AssociatedInterfaceRequest<Echo> request = MakeRequest(&info);
  internal::AssociatedInterface_Data info_data;
  internal::SerializeAssociatedInterfacePtrInfo(std::move(info), &info_data, &sender);
  // Also 0, since associated endpoints are kept in a list of their own.
  EXPECT_EQ(0u, info_data.handle);
  internal::AssociatedInterface_Data none_data;
  internal::SerializeAssociatedInterfacePtrInfo(AssociatedInterfacePtrInfo<Echo>(), &none_data,
                                                &sender);
  // An invalid info is written as a special index and still serializes, so it can be told apart
  // from the first entry.
  EXPECT_EQ(internal::kInvalidHandleIndex, none_data.handle);

  // The receiving side takes the same pieces back by index.
  internal::SerializationContext receiver;
  std::vector<Handle> handles;
  // Two swaps through a local vector move the handles over, standing in for the trip inside a
  // message.
  sender.handles.Swap(&handles);
  receiver.handles.Swap(&handles);
  receiver.associated_endpoint_handles.swap(sender.associated_endpoint_handles);

  InterfacePtr<Echo> received;
  ASSERT_TRUE(internal::DeserializeInterfacePtr(&ptr_data, &received, &receiver));
  AssociatedInterfacePtrInfo<Echo> received_info;
  ASSERT_TRUE(
      internal::DeserializeAssociatedInterfacePtrInfo(&info_data, &received_info, &receiver));
  // No router has taken part, so the endpoint comes out as pending as it went in.
  EXPECT_TRUE(received_info.handle().pending_association());

  received->Ping(9);
  RunUntilIdle();
  EXPECT_EQ(std::vector<int32_t>{9}, impl.pings);
}

}  // namespace
}  // namespace test
}  // namespace tether

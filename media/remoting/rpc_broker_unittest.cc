/*
 * Checks how RpcBroker numbers handles, dispatches incoming messages by handle, serialises
 * outgoing ones and invalidates its weak pointers, and how an envelope prints. The fixture builds
 * the broker around one of two recording fakes: messages enter through ProcessMessageFromRemote()
 * and end in the receiver, or enter through SendMessageToRemote() and end as bytes in the sender.
 * The broker knows the fakes only through callbacks bound to weak pointers, so a fake has to be
 * created before the broker that uses it.
 */
#include "media/remoting/rpc_broker.h"

#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/memory/weak_ptr.h"
#include "gtest/gtest.h"

namespace media {
namespace remoting {
namespace {

// Stands in for the transport behind the broker's send callback.
class FakeMessageSender {
 public:
  FakeMessageSender() : weak_factory_(this) {}

  // Moves the bytes out of the vector that the broker allocated; the emptied vector is freed on
  // return. Messages stay in sending order, so sent()[0] is the first one.
  void OnSendMessage(std::unique_ptr<std::vector<uint8_t>> message) {
    ++send_count_;
    sent_.push_back(std::move(*message));
  }

  // A callback bound to a weak pointer does nothing once its target is gone, so a broker that
  // outlives the fake calls nobody.
  base::WeakPtr<FakeMessageSender> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }
  int send_count() const { return send_count_; }
  const std::vector<std::vector<uint8_t>>& sent() const { return sent_; }

 private:
  int send_count_ = 0;
  std::vector<std::vector<uint8_t>> sent_;
  base::WeakPtrFactory<FakeMessageSender> weak_factory_;
};

// Stands in for an endpoint that registers with the broker.
class FakeMessageReceiver {
 public:
  FakeMessageReceiver() : weak_factory_(this) {}

  // Keeps the latest message only and frees the one before it; the count is what shows how many
  // came.
  void OnReceivedRpc(std::unique_ptr<pb::RpcMessage> message) {
    received_rpc_ = std::move(message);
    ++num_received_messages_;
  }

  // A broker takes a send callback even in tests that only receive; bytes that arrive here are
  // discarded.
  void OnSendMessage(std::unique_ptr<std::vector<uint8_t>>) {}

  base::WeakPtr<FakeMessageReceiver> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }
  // Returns the count, not a flag: tests read it both as a truth value and as a number.
  int has_received_message() const { return num_received_messages_; }
  // Null until the first message; the pointer is valid until the next one replaces it.
  const pb::RpcMessage* received_rpc() const { return received_rpc_.get(); }

 private:
  std::unique_ptr<pb::RpcMessage> received_rpc_;
  int num_received_messages_ = 0;
  base::WeakPtrFactory<FakeMessageReceiver> weak_factory_;
};

// 2.2 has no exact binary form, yet tests may compare it with ==, because protobuf carries a
// double's eight bytes unchanged.
std::unique_ptr<pb::RpcMessage> SetVolumeMessage(int handle) {
  std::unique_ptr<pb::RpcMessage> message(new pb::RpcMessage());
  message->set_handle(handle);
  message->set_proc(pb::RpcMessage::RPC_R_SETVOLUME);
  message->set_double_value(2.2);
  return message;
}

class RpcBrokerTest : public testing::Test {
 protected:
  // A broker that only receives.
  void CreateReceivingBroker() {
    receiver_.reset(new FakeMessageReceiver());
    broker_.reset(new RpcBroker(
        base::Bind(&FakeMessageReceiver::OnSendMessage, receiver_->GetWeakPtr())));
  }

  void CreateSendingBroker() {
    sender_.reset(new FakeMessageSender());
    broker_.reset(
        new RpcBroker(base::Bind(&FakeMessageSender::OnSendMessage, sender_->GetWeakPtr())));
  }

  // Needs CreateReceivingBroker() first. Every handle made here leads to the same receiver_, so
  // its count covers all of them together.
  int RegisterReceiver() {
    const int handle = broker_->GetUniqueHandle();
    broker_->RegisterMessageReceiverCallback(
        handle, base::Bind(&FakeMessageReceiver::OnReceivedRpc, receiver_->GetWeakPtr()));
    return handle;
  }

  // Destroys the broker while the fakes still exist, also after a failed ASSERT; resetting an
  // empty pointer does nothing.
  void TearDown() override { broker_.reset(); }

  std::unique_ptr<FakeMessageSender> sender_;
  std::unique_ptr<FakeMessageReceiver> receiver_;
  std::unique_ptr<RpcBroker> broker_;
};

TEST_F(RpcBrokerTest, HandlesCountUpFromOne) {
  CreateReceivingBroker();
  EXPECT_EQ(1, broker_->GetUniqueHandle());
  EXPECT_EQ(2, broker_->GetUniqueHandle());
  EXPECT_EQ(3, broker_->GetUniqueHandle());
}

TEST_F(RpcBrokerTest, RpcBrokerProcessMessageWithRegisteredHandle) {
  CreateReceivingBroker();
  const int handle = RegisterReceiver();
  ASSERT_FALSE(receiver_->has_received_message());

  broker_->ProcessMessageFromRemote(SetVolumeMessage(handle));

  ASSERT_EQ(1, receiver_->has_received_message());
  EXPECT_EQ(handle, receiver_->received_rpc()->handle());
  EXPECT_EQ(pb::RpcMessage::RPC_R_SETVOLUME, receiver_->received_rpc()->proc());
  EXPECT_EQ(2.2, receiver_->received_rpc()->double_value());
  broker_->UnregisterMessageReceiverCallback(handle);
}

TEST_F(RpcBrokerTest, MessagesForOtherHandlesAreDropped) {
  CreateReceivingBroker();
  const int registered = RegisterReceiver();
  // With a new broker these are handles 1 and 2, so registered + 100 is 101, which was never
  // handed out.
  const int unregistered = RegisterReceiver();
  broker_->UnregisterMessageReceiverCallback(unregistered);
  // Twice, or for a handle never registered: nothing happens.
  broker_->UnregisterMessageReceiverCallback(unregistered);
  broker_->UnregisterMessageReceiverCallback(registered + 100);

  // The last two, 0 and -1, are never returned by GetUniqueHandle(), so they have no receiver
  // unless someone registers one explicitly.
  for (int handle : {unregistered, registered + 100, kAcquireRendererHandle, kInvalidRpcHandle}) {
    SCOPED_TRACE(handle);
    broker_->ProcessMessageFromRemote(SetVolumeMessage(handle));
  }
  // A handle left unset reads as 0.
  broker_->ProcessMessageFromRemote(std::unique_ptr<pb::RpcMessage>(new pb::RpcMessage()));

  EXPECT_EQ(0, receiver_->has_received_message());
}

TEST_F(RpcBrokerTest, ReceiverMayUnregisterItselfWhileItRuns) {
  CreateReceivingBroker();
  const int handle = broker_->GetUniqueHandle();
  int runs = 0;
  // A raw pointer is enough here: the callback runs only inside ProcessMessageFromRemote(), while
  // both broker_ and runs are alive.
  RpcBroker* broker = broker_.get();
  broker_->RegisterMessageReceiverCallback(
      handle, base::Bind(
                  [](RpcBroker* broker, int* runs, std::unique_ptr<pb::RpcMessage> message) {
                    // Erases the map entry whose callback is running. The callback owns the
                    // message, so its handle stays readable whatever happens to the entry.
                    broker->UnregisterMessageReceiverCallback(message->handle());
                    ++*runs;
                  },
                  broker, &runs));

  broker_->ProcessMessageFromRemote(SetVolumeMessage(handle));
  // The entry is gone by now, so this second message is dropped and runs stays at 1.
  broker_->ProcessMessageFromRemote(SetVolumeMessage(handle));

  EXPECT_EQ(1, runs);
}

TEST_F(RpcBrokerTest, TestSendMessageToRemote) {
  CreateSendingBroker();
  ASSERT_EQ(0, sender_->send_count());
  for (int i = 0; i < 10; ++i)
    broker_->SendMessageToRemote(std::unique_ptr<pb::RpcMessage>(new pb::RpcMessage()));
  EXPECT_EQ(10, sender_->send_count());
  // A default envelope has no bytes.
  EXPECT_TRUE(sender_->sent()[0].empty());
}

TEST_F(RpcBrokerTest, RpcBrokerSendMessageCallback) {
  CreateSendingBroker();
  broker_->SendMessageToRemote(SetVolumeMessage(2));

  ASSERT_EQ(1, sender_->send_count());
  pb::RpcMessage parsed;
  const std::vector<uint8_t>& bytes = sender_->sent()[0];
  ASSERT_TRUE(parsed.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
  EXPECT_EQ(2, parsed.handle());
  EXPECT_EQ(pb::RpcMessage::RPC_R_SETVOLUME, parsed.proc());
  EXPECT_EQ(2.2, parsed.double_value());
}

TEST_F(RpcBrokerTest, SendsGoToTheReplacedCallbackOnly) {
  CreateSendingBroker();
  // A local, so it dies at the end of the test body, before TearDown() runs.
  FakeMessageSender replacement;
  broker_->SetMessageCallbackForTesting(
      base::Bind(&FakeMessageSender::OnSendMessage, replacement.GetWeakPtr()));

  broker_->SendMessageToRemote(SetVolumeMessage(2));

  EXPECT_EQ(0, sender_->send_count());
  EXPECT_EQ(1, replacement.send_count());
  // Takes the broker down before the sender that its callback points to.
  broker_.reset();
}

TEST_F(RpcBrokerTest, WeakPointersDieWithTheBroker) {
  CreateReceivingBroker();
  base::WeakPtr<RpcBroker> weak = broker_->GetWeakPtr();
  ASSERT_TRUE(weak);
  broker_.reset();
  EXPECT_FALSE(weak);
}

// Needs no broker, hence no fixture. The lambdas capture nothing, which lets them convert to the
// plain function pointer fill.
TEST(RpcMessagePrinterTest, TextForm) {
  struct {
    void (*fill)(pb::RpcMessage*);
    const char* text;
  } const kCases[] = {
      {[](pb::RpcMessage*) {}, "handle=0, proc=0, rpc_oneof=0"},
      {[](pb::RpcMessage* m) {
         // The procedure prints as its enum number, 1004, not its name.
         m->set_handle(2);
         m->set_proc(pb::RpcMessage::RPC_R_SETVOLUME);
         m->set_double_value(2.2);
       },
       "handle=2, proc=1004, double_value=2.2"},
      {[](pb::RpcMessage* m) {
         // A message-typed argument takes the printer's default branch: only its field number,
         // 100, is shown, and the client handle 3 does not appear.
         m->set_handle(-1);
         m->set_proc(pb::RpcMessage::RPC_R_INITIALIZE);
         m->mutable_renderer_initialize()->set_client_handle(3);
       },
       "handle=-1, proc=1000, rpc_oneof=100"},
      {[](pb::RpcMessage* m) { m->set_boolean_value(true); }, "handle=0, proc=0, boolean_value=1"},
      {[](pb::RpcMessage* m) { m->set_integer_value(-5); }, "handle=0, proc=0, integer_value=-5"},
      {[](pb::RpcMessage* m) { m->set_integer64_value(int64_t{1} << 40); },
       "handle=0, proc=0, integer64_value=1099511627776"},
      {[](pb::RpcMessage* m) { m->set_string_value("a b"); }, "handle=0, proc=0, string_value=a b"},
  };
  for (const auto& c : kCases) {
    pb::RpcMessage message;
    c.fill(&message);
    std::ostringstream text;
    text << message;
    EXPECT_EQ(c.text, text.str());
  }
}

}  // namespace
}  // namespace remoting
}  // namespace media

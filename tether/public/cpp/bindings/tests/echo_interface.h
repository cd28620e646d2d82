/*
 * Carries one int32 per message through a proxy that builds requests, a validator for each
 * direction, a stub that calls the implementation, and a responder that hands the reply to a
 * callback. Requests and replies share one payload layout, so BuildEchoMessage writes both and
 * EchoValueOf reads both. EchoValueOf casts without checking, so a validator has to accept a
 * message before the stub or the responder sees it. Ping travels through Accept, the two methods
 * with a reply through AcceptWithResponder.
 */
#ifndef TETHER_PUBLIC_CPP_BINDINGS_TESTS_ECHO_INTERFACE_H_
#define TETHER_PUBLIC_CPP_BINDINGS_TESTS_ECHO_INTERFACE_H_

// A small interface written the way generated interface code is, for the
// tests of the typed ends: Ping(int32) without a reply, Echo(int32) =>
// (int32), and a sync EchoSync(int32) => (int32).

#include <stdint.h>

#include <memory>
#include <utility>

#include "base/callback.h"
#include "tether/public/cpp/bindings/lib/message_builder.h"
#include "tether/public/cpp/bindings/lib/validation_context.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/bindings/lib/validation_util.h"
#include "tether/public/cpp/bindings/message.h"
#include "tether/public/interfaces/bindings/interface_control_messages.h"

namespace tether {
namespace test {

#pragma pack(push, 1)
struct EchoValue_Data {
  internal::StructHeader header;
  int32_t value;
  uint32_t padding;

  static bool Validate(const void* data, internal::ValidationContext* context) {
    if (!internal::ValidateStructHeaderAndClaimMemory(data, context))
      return false;
    // Version 0 is 16 bytes: the header, the 4-byte value and 4 bytes of padding spelled out as a
    // field, since the packing adds none.
    static const internal::StructVersionSize kVersionSizes[] = {{0, 16}};
    return internal::ValidateStructVersion(static_cast<const internal::StructHeader*>(data),
                                           kVersionSizes, context);
  }
};
#pragma pack(pop)

class Echo {
 public:
  static constexpr const char* Name_ = "tether::test::Echo";
  static constexpr uint32_t Version_ = 3;
  static constexpr bool PassesAssociatedKinds_ = false;
  static constexpr bool HasSyncMethods_ = true;

  // These numbers travel as the message name. The proxy writes them and the stub and request
  // validator compare them, so a new method needs handling in all three.
  enum : uint32_t { kPingName = 0, kEchoName = 1, kEchoSyncName = 2 };

  using EchoCallback = base::Callback<void(int32_t)>;

  virtual ~Echo() {}
  virtual void Ping(int32_t value) = 0;
  // The underscore is needed, as a member function cannot share its class's name. EchoSync
  // requests arrive here too; the sink is not told which of the two was sent.
  virtual void Echo_(int32_t value, const EchoCallback& callback) = 0;

  class Proxy_;
  class Stub_;
  class RequestValidator_;
  class ResponseValidator_;
};

// Builds the message in a local builder and moves it out. No request id is set here; the stub adds
// the one a reply needs.
inline Message BuildEchoMessage(uint32_t name, uint32_t flags, int32_t value) {
  internal::MessageBuilder builder(name, flags, sizeof(EchoValue_Data), 0);
  auto* params =
      static_cast<EchoValue_Data*>(builder.buffer()->Allocate(sizeof(EchoValue_Data)));
  params->header = {sizeof(EchoValue_Data), 0};
  params->value = value;
  return std::move(*builder.message());
}

inline int32_t EchoValueOf(const Message* message) {
  return reinterpret_cast<const EchoValue_Data*>(message->payload())->value;
}

// Runs the reply callback with the response's value.
class EchoResponder : public MessageReceiver {
 public:
  explicit EchoResponder(const Echo::EchoCallback& callback) : callback_(callback) {}
  bool Accept(Message* message) override {
    callback_.Run(EchoValueOf(message));
    return true;
  }

 private:
  Echo::EchoCallback callback_;
};

class Echo::Proxy_ {
 public:
  // The receiver is not owned and must outlive the proxy.
  explicit Proxy_(MessageReceiverWithResponder* receiver) : receiver_(receiver) {}

  void Ping(int32_t value) {
    Message message = BuildEchoMessage(kPingName, 0, value);
    // A failed send is dropped here; the caller gets no sign of it.
    ignore_result(receiver_->Accept(&message));
  }

  void Echo_(int32_t value, const EchoCallback& callback) {
    Message message = BuildEchoMessage(kEchoName, Message::kFlagExpectsResponse, value);
    ignore_result(receiver_->AcceptWithResponder(
        &message, std::unique_ptr<MessageReceiver>(new EchoResponder(callback))));
  }

  // Blocks until the reply; false when the connection broke first.
  bool EchoSync(int32_t value, int32_t* result) {
    // Tells a real answer from a wait that ended without one, in which case |*result| is left as
    // it was.
    bool replied = false;
    Message message = BuildEchoMessage(
        kEchoSyncName, Message::kFlagExpectsResponse | Message::kFlagIsSync, value);
    // The callback holds pointers to |replied| in this frame and to the caller's |result|, so the
    // receiver must not run it after this call has returned.
    receiver_->AcceptWithResponder(
        &message, std::unique_ptr<MessageReceiver>(new EchoResponder(base::Bind(
                      [](bool* replied, int32_t* result, int32_t value) {
                        *replied = true;
                        *result = value;
                      },
                      &replied, result))));
    return replied;
  }

 private:
  MessageReceiverWithResponder* receiver_;
};

class Echo::Stub_ : public MessageReceiverWithResponderStatus {
 public:
  void set_sink(Echo* sink) { sink_ = sink; }

  bool Accept(Message* message) override {
    // Ping is the one method without a reply, so another name arriving by this route is refused.
    if (message->name() != kPingName)
      return false;
    internal::MessageDispatchContext context(message);
    sink_->Ping(EchoValueOf(message));
    return true;
  }

  bool AcceptWithResponder(Message* message,
                           std::unique_ptr<MessageReceiverWithStatus> responder) override {
    if (message->name() != kEchoName && message->name() != kEchoSyncName)
      return false;
    // A sync request gets a sync reply: kFlagExpectsResponse | kFlagIsSync is answered with
    // kFlagIsResponse | kFlagIsSync, a plain request with kFlagIsResponse alone.
    const uint32_t flags = Message::kFlagIsResponse |
                           (message->has_flag(Message::kFlagIsSync) ? Message::kFlagIsSync : 0);
    // Name and id are copied out because the sink may keep the callback and answer after |message|
    // is gone.
    const uint32_t name = message->name();
    const uint64_t request_id = message->request_id();
    // A base::Callback can be copied but a unique_ptr cannot, so the copies share the one
    // responder.
    std::shared_ptr<MessageReceiverWithStatus> shared(std::move(responder));
    internal::MessageDispatchContext context(message);
    sink_->Echo_(EchoValueOf(message), base::Bind(
                                           [](std::shared_ptr<MessageReceiverWithStatus> responder,
                                              uint32_t name, uint32_t flags, uint64_t request_id,
                                              int32_t value) {
                                             Message reply = BuildEchoMessage(name, flags, value);
                                             // Ties the reply to the request it answers, whenever
                                             // the sink gets round to it.
                                             reply.set_request_id(request_id);
                                             responder->Accept(&reply);
                                           },
                                           shared, name, flags, request_id));
    return true;
  }

 private:
  Echo* sink_ = nullptr;
};

class Echo::RequestValidator_ : public MessageReceiver {
 public:
  bool Accept(Message* message) override {
    // The context spans the payload alone and allows no handles, since EchoValue_Data carries
    // none.
    internal::ValidationContext context(message->payload(), message->payload_num_bytes(), 0, 0,
                                        message, "Echo RequestValidator");
    switch (message->name()) {
      case interface_control::kRunMessageId:
      case interface_control::kRunOrClosePipeMessageId:
        // Control messages pass on their name alone and skip the EchoValue_Data check at the end.
        return true;
      case kPingName:
        if (!internal::ValidateMessageIsRequestWithoutResponse(message, &context))
          return false;
        break;
      case kEchoName:
      case kEchoSyncName:
        if (!internal::ValidateMessageIsRequestExpectingResponse(message, &context))
          return false;
        break;
      default:
        internal::ReportValidationError(&context,
                                        internal::VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD);
        return false;
    }
    return EchoValue_Data::Validate(message->payload(), &context);
  }
};

class Echo::ResponseValidator_ : public MessageReceiver {
 public:
  bool Accept(Message* message) override {
    internal::ValidationContext context(message->payload(), message->payload_num_bytes(), 0, 0,
                                        message, "Echo ResponseValidator");
    if (message->name() == interface_control::kRunMessageId)
      return true;
    if (!internal::ValidateMessageIsResponse(message, &context))
      return false;
    // Once this passes, EchoResponder can read the value without a check of its own.
    return EchoValue_Data::Validate(message->payload(), &context);
  }
};

}  // namespace test
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_TESTS_ECHO_INTERFACE_H_

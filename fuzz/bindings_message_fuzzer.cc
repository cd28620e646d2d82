// Bindings messages arrive from other processes: the header check, the
// payload checks of a request (structs, arrays, unions, handles, pointers)
// and the control and pipe control message handlers must reject anything
// malformed without reading outside the message. Seeds are sample requests
// written by tether::test::BuildSampleRequest, pipe control messages from
// PipeControlMessageProxy and control requests as a peer writes them.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "tether/edk/embedder/embedder.h"
#include "tether/public/cpp/bindings/lib/control_message_handler.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/bindings/message.h"
#include "tether/public/cpp/bindings/message_header_validator.h"
#include "tether/public/cpp/bindings/pipe_control_message_handler.h"
#include "tether/public/cpp/bindings/pipe_control_message_handler_delegate.h"
#include "tether/public/cpp/bindings/tests/sample_message.h"

namespace {

class NullDelegate : public tether::PipeControlMessageHandlerDelegate {
 public:
  bool OnPeerAssociatedEndpointClosed(
      tether::InterfaceId,
      const base::Optional<tether::DisconnectReason>&) override {
    return true;
  }
};

class NullResponder : public tether::MessageReceiverWithStatus {
 public:
  bool Accept(tether::Message*) override { return true; }
  bool IsValid() override { return true; }
  void DCheckInvalid(const std::string&) override {}
};

struct Environment {
  Environment() { tether::edk::Init(); }
  tether::internal::ScopedSuppressValidationErrorLoggingForTests quiet;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment* environment = new Environment;
  (void)environment;

  if (size > (1 << 20))
    return 0;
  // Messages start 8-byte aligned.
  std::vector<uint64_t> words((size + 7) / 8);
  if (size)
    memcpy(words.data(), data, size);
  const uint32_t num_bytes = static_cast<uint32_t>(size);

  if (!tether::internal::ValidateMessageHeader(words.data(), num_bytes, nullptr,
                                               "MessageHeaderValidator")) {
    return 0;
  }
  tether::test::ValidateSampleRequest(words.data(), num_bytes, tether::test::kSampleNumHandles,
                                      nullptr);

  // The handlers read a message the header check passed, as routers do.
  tether::Message message;
  message.Initialize(num_bytes, false);
  memcpy(message.mutable_data(), words.data(), num_bytes);
  tether::MessageHeaderValidator validator;
  if (!validator.Accept(&message))
    return 0;

  if (tether::PipeControlMessageHandler::IsPipeControlMessage(&message)) {
    NullDelegate delegate;
    tether::PipeControlMessageHandler handler(&delegate);
    handler.Accept(&message);
  } else if (tether::internal::ControlMessageHandler::IsControlMessage(&message)) {
    tether::internal::ControlMessageHandler handler(3);
    if (message.has_flag(tether::Message::kFlagExpectsResponse)) {
      handler.AcceptWithResponder(
          &message, std::unique_ptr<tether::MessageReceiverWithStatus>(new NullResponder));
    } else {
      handler.Accept(&message);
    }
  }
  return 0;
}

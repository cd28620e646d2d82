#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_CONTROL_MESSAGE_HANDLER_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_CONTROL_MESSAGE_HANDLER_H_

#include <stdint.h>

#include <memory>

#include "tether/public/cpp/bindings/lib/serialization_context.h"
#include "tether/public/cpp/bindings/message.h"

namespace tether {
namespace internal {

// Answers the control methods of one interface endpoint, before the stub
// sees anything.
class ControlMessageHandler : public MessageReceiverWithResponderStatus {
 public:
  static bool IsControlMessage(const Message* message);

  explicit ControlMessageHandler(uint32_t interface_version);
  ControlMessageHandler(const ControlMessageHandler&) = delete;
  ControlMessageHandler& operator=(const ControlMessageHandler&) = delete;
  ~ControlMessageHandler() override;

  // RunOrClosePipe: false (closing the pipe) when the required version is
  // above this interface's.
  bool Accept(Message* message) override;
  // Run: answers through |responder|.
  bool AcceptWithResponder(Message* message,
                           std::unique_ptr<MessageReceiverWithStatus> responder) override;

 private:
  bool Run(Message* message, std::unique_ptr<MessageReceiverWithStatus> responder);
  bool RunOrClosePipe(Message* message);

  const uint32_t interface_version_;
  SerializationContext context_;
};

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_CONTROL_MESSAGE_HANDLER_H_

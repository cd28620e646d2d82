#ifndef TETHER_PUBLIC_CPP_BINDINGS_PIPE_CONTROL_MESSAGE_HANDLER_H_
#define TETHER_PUBLIC_CPP_BINDINGS_PIPE_CONTROL_MESSAGE_HANDLER_H_

#include <string>

#include "tether/public/cpp/bindings/message.h"

namespace tether {

class PipeControlMessageHandlerDelegate;

// Receives the messages a peer router sends about the pipe itself (those
// for interface id kInvalidInterfaceId) and tells the delegate.
class PipeControlMessageHandler : public MessageReceiver {
 public:
  explicit PipeControlMessageHandler(PipeControlMessageHandlerDelegate* delegate);
  PipeControlMessageHandler(const PipeControlMessageHandler&) = delete;
  PipeControlMessageHandler& operator=(const PipeControlMessageHandler&) = delete;
  ~PipeControlMessageHandler() override;

  void SetDescription(const std::string& description) { description_ = description; }

  static bool IsPipeControlMessage(const Message* message);

  // False for a malformed message.
  bool Accept(Message* message) override;

 private:
  bool Validate(Message* message);
  bool RunOrClosePipe(Message* message);

  std::string description_;
  PipeControlMessageHandlerDelegate* const delegate_;
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_PIPE_CONTROL_MESSAGE_HANDLER_H_

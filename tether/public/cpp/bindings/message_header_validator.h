#ifndef TETHER_PUBLIC_CPP_BINDINGS_MESSAGE_HEADER_VALIDATOR_H_
#define TETHER_PUBLIC_CPP_BINDINGS_MESSAGE_HEADER_VALIDATOR_H_

#include <string>

#include "tether/public/cpp/bindings/message.h"

namespace tether {

// Accepts a message whose header is sound for its version, before any of
// its payload is looked at.
class MessageHeaderValidator : public MessageReceiver {
 public:
  MessageHeaderValidator();
  explicit MessageHeaderValidator(const std::string& description);

  void SetDescription(const std::string& description) { description_ = description; }

  bool Accept(Message* message) override;

 private:
  std::string description_;
};

namespace internal {

// The header check on raw bytes; |message| (may be null) is what a failure
// is reported against.
bool ValidateMessageHeader(const void* data,
                           uint32_t num_bytes,
                           Message* message,
                           const std::string& description);

}  // namespace internal

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_MESSAGE_HEADER_VALIDATOR_H_

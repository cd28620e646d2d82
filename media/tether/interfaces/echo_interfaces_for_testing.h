#ifndef MEDIA_TETHER_INTERFACES_ECHO_INTERFACES_FOR_TESTING_H_
#define MEDIA_TETHER_INTERFACES_ECHO_INTERFACES_FOR_TESTING_H_

// Receivers that keep what a proxy or responder sends instead of sending it,
// and the generated echoes of every media interface (FooEcho, which sends
// each call it gets again through a proxy, so a test can compare the bytes
// a stub read with the bytes a proxy writes).

#include <stdint.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/callback.h"
#include "base/callback_helpers.h"
#include "base/logging.h"
#include "base/macros.h"
#include "media/tether/interfaces/audio_decoder.tetherm_echo.h"
#include "media/tether/interfaces/content_decryption_module.tetherm_echo.h"
#include "media/tether/interfaces/decryptor.tetherm_echo.h"
#include "media/tether/interfaces/demuxer_stream.tetherm_echo.h"
#include "media/tether/interfaces/remoting.tetherm_echo.h"
#include "media/tether/interfaces/renderer.tetherm_echo.h"
#include "media/tether/interfaces/test_service.tetherm_echo.h"
#include "tether/public/cpp/bindings/message.h"

namespace media {
namespace tetherm {
namespace test {

// Keeps the last message a proxy sends, and every reply forwarder.
class RecordingReceiver : public tether::MessageReceiverWithResponder {
 public:
  bool Accept(tether::Message* message) override {
    last_ = std::move(*message);
    ++count_;
    if (!on_message_.is_null())
      base::ResetAndReturn(&on_message_).Run();
    return true;
  }
  bool AcceptWithResponder(tether::Message* message,
                           std::unique_ptr<tether::MessageReceiver> forwarder) override {
    forwarders_.push_back(std::move(forwarder));
    return Accept(message);
  }

  // Run once, on the next message.
  void set_on_message(const base::Closure& closure) { on_message_ = closure; }

  tether::Message* last() { return &last_; }
  int count() const { return count_; }
  std::vector<std::unique_ptr<tether::MessageReceiver>>* forwarders() { return &forwarders_; }

 private:
  tether::Message last_;
  std::vector<std::unique_ptr<tether::MessageReceiver>> forwarders_;
  base::Closure on_message_;
  int count_ = 0;
};

// Stands in for the IPC layer's responder: keeps the reply.
class CapturingResponder : public tether::MessageReceiverWithStatus {
 public:
  explicit CapturingResponder(RecordingReceiver* sink, bool valid = true)
      : sink_(sink), valid_(valid) {}
  bool Accept(tether::Message* message) override { return sink_->Accept(message); }
  bool IsValid() override { return valid_; }
  void DCheckInvalid(const std::string& message) override { DCHECK(!valid_) << message; }

 private:
  RecordingReceiver* sink_;
  const bool valid_;
};

// A reply callback of type |Responder|'s method whose run writes the reply
// into |sink|.
template <typename Responder>
auto CapturingCallback(RecordingReceiver* sink) {
  return Responder::CreateCallback(1, false, std::make_unique<CapturingResponder>(sink, false));
}

}  // namespace test
}  // namespace tetherm
}  // namespace media

#endif  // MEDIA_TETHER_INTERFACES_ECHO_INTERFACES_FOR_TESTING_H_

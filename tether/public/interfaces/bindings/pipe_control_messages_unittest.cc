/*
 * Tests the value classes alone, then sends them through the real reading path. Params wraps a
 * union in message params, Write serializes them into a message, and PipeControlMessageHandler
 * accepts or refuses that message and reports an accepted event to Delegate. Delegate records what
 * it was told, so the tests compare its fields with the values they put in, or check that it was
 * not called.
 */
#include "tether/public/interfaces/bindings/pipe_control_messages.h"

#include <stdint.h>

#include <utility>

#include "base/bind.h"
#include "base/bind_helpers.h"
#include "base/optional.h"
#include "gtest/gtest.h"
#include "tether/public/cpp/bindings/interface_id.h"
#include "tether/public/cpp/bindings/lib/message_builder.h"
#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/bindings/pipe_control_message_handler.h"
#include "tether/public/cpp/bindings/pipe_control_message_handler_delegate.h"

namespace tether {
namespace pipe_control {
namespace {

using tether::internal::ValidationError;

TEST(PipeControlValuesTest, NewGivesEmptyValues) {
  DisconnectReasonPtr reason = DisconnectReason::New();
  EXPECT_EQ(0u, reason->custom_reason);
  EXPECT_TRUE(reason->description.empty());

  PeerAssociatedEndpointClosedEventPtr event = PeerAssociatedEndpointClosedEvent::New();
  EXPECT_EQ(0u, event->id);
  // An absent reason is null, not a reason with empty fields.
  EXPECT_TRUE(event->disconnect_reason.is_null());

  RunOrClosePipeInputPtr input = RunOrClosePipeInput::New();
  EXPECT_TRUE(input->is_peer_associated_endpoint_closed_event());
  EXPECT_TRUE(input->get_peer_associated_endpoint_closed_event().is_null());
  event->id = 9;
  input->set_peer_associated_endpoint_closed_event(std::move(event));
  EXPECT_EQ(9u, input->get_peer_associated_endpoint_closed_event()->id);

  EXPECT_TRUE(RunOrClosePipeMessageParams::New()->input.is_null());
}

// Keeps copies of the last id and reason, so they can be checked after Accept returns; calls tells
// a missing report from one with default values.
class Delegate : public PipeControlMessageHandlerDelegate {
 public:
  bool OnPeerAssociatedEndpointClosed(
      InterfaceId id,
      const base::Optional<tether::DisconnectReason>& reason) override {
    ++calls;
    last_id = id;
    last_reason = reason;
    return true;
  }

  int calls = 0;
  InterfaceId last_id = 0;
  base::Optional<tether::DisconnectReason> last_reason;
};

Message Write(const RunOrClosePipeMessageParamsPtr& params) {
  // The size has to be computed from the same params that are serialized next, as it decides how
  // much room the buffer has.
  tether::internal::MessageBuilder builder(kRunOrClosePipeMessageId, 0,
                                           internal::PrepareToSerialize(params), 0);
  internal::Serialize(params, builder.buffer());
  // Set on the builder's message before it is moved out, since the move leaves the builder without
  // it.
  builder.message()->set_interface_id(kInvalidInterfaceId);
  return std::move(*builder.message());
}

// Takes over the union; nullptr gives params whose required input is missing.
RunOrClosePipeMessageParamsPtr Params(RunOrClosePipeInputPtr input) {
  RunOrClosePipeMessageParamsPtr params = RunOrClosePipeMessageParams::New();
  params->input = std::move(input);
  return params;
}

TEST(PipeControlValuesTest, ValuesRoundTrip) {
  PeerAssociatedEndpointClosedEventPtr event = PeerAssociatedEndpointClosedEvent::New();
  event->id = 3;
  event->disconnect_reason = DisconnectReason::New();
  event->disconnect_reason->custom_reason = 42;
  event->disconnect_reason->description = "gone";
  RunOrClosePipeInputPtr input = RunOrClosePipeInput::New();
  input->set_peer_associated_endpoint_closed_event(std::move(event));
  Message message = Write(Params(std::move(input)));
  // In order: params, event, reason, and the text "gone", whose 8-byte header and 4 characters are
  // padded to 16.
  EXPECT_EQ(24u + 24 + 24 + 16, message.payload_num_bytes());

  Delegate delegate;
  PipeControlMessageHandler handler(&delegate);
  ASSERT_TRUE(handler.Accept(&message));
  EXPECT_EQ(1, delegate.calls);
  EXPECT_EQ(3u, delegate.last_id);
  ASSERT_TRUE(delegate.last_reason);
  EXPECT_EQ(42u, delegate.last_reason->custom_reason);
  EXPECT_EQ("gone", delegate.last_reason->description);
}

// A required member left null is written as null with a warning, which the
// test observer takes instead of the fatal log; the receiver refuses it.
TEST(PipeControlValuesTest, NullMembersWarnAndAreRefused) {
  tether::internal::SerializationWarningObserverForTesting warnings;
  tether::internal::ValidationErrorObserverForTesting errors{base::Bind(&base::DoNothing)};
  Delegate delegate;
  PipeControlMessageHandler handler(&delegate);

  RunOrClosePipeMessageParamsPtr cases[2];
  // The union itself is missing, so its 16 bytes are zero and the check on the params refuses it.
  cases[0] = Params(nullptr);
  // The union is there with size 16 and tag 0, but its event is null, so the refusal comes from
  // the union's own check.
  cases[1] = Params(RunOrClosePipeInput::New());
  for (const RunOrClosePipeMessageParamsPtr& params : cases) {
    // Both observers keep the last value they saw; without this reset the second case could pass
    // on the first one's error.
    warnings.set_last_warning(tether::internal::VALIDATION_ERROR_NONE);
    errors.set_last_error(tether::internal::VALIDATION_ERROR_NONE);
    Message message = Write(params);
    EXPECT_EQ(tether::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, warnings.last_warning());
    EXPECT_FALSE(handler.Accept(&message));
    EXPECT_EQ(tether::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, errors.last_error());
  }
  // Neither refused message may reach the delegate.
  EXPECT_EQ(0, delegate.calls);
}

}  // namespace
}  // namespace pipe_control
}  // namespace tether

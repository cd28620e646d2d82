/*
 * Serves two control messages: a version query, which is answered, and a version requirement,
 * which is only accepted or refused. Accept and AcceptWithResponder validate the message first,
 * and only then do RunOrClosePipe and Run deserialize its payload. Both work from the
 * interface_version_ fixed at construction and share context_ for serialization.
 */
#include "tether/public/cpp/bindings/lib/control_message_handler.h"

#include <utility>

#include "base/logging.h"
#include "tether/public/cpp/bindings/lib/message_builder.h"
#include "tether/public/cpp/bindings/lib/validation_context.h"
#include "tether/public/cpp/bindings/lib/validation_util.h"
#include "tether/public/interfaces/bindings/interface_control_messages.h"

namespace tether {
namespace internal {

namespace {

namespace ic = interface_control;

// The name is compared before Params::Validate reads the payload, because the two messages have
// different parameter structs.
template <typename Params>
bool ValidateControlRequest(Message* message, bool expects_response, uint32_t name) {
  ValidationContext validation_context(message->payload(), message->payload_num_bytes(), 0, 0,
                                       message, "ControlRequestValidator");
  const bool flags_ok =
      expects_response
          ? ValidateMessageIsRequestExpectingResponse(message, &validation_context)
          : ValidateMessageIsRequestWithoutResponse(message, &validation_context);
  if (!flags_ok)
    return false;
  // Flags alone do not settle which message this is: one named kRunMessageId but flagged as
  // needing no response passes the flag test in Accept and is refused here.
  if (message->header()->name != name)
    return false;
  return Params::Validate(message->payload(), &validation_context);
}

}  // namespace

// static
bool ControlMessageHandler::IsControlMessage(const Message* message) {
  return message->header()->name == ic::kRunMessageId ||
         message->header()->name == ic::kRunOrClosePipeMessageId;
}

ControlMessageHandler::ControlMessageHandler(uint32_t interface_version)
    : interface_version_(interface_version) {}

ControlMessageHandler::~ControlMessageHandler() = default;

bool ControlMessageHandler::Accept(Message* message) {
  if (!ValidateControlRequest<ic::internal::RunOrClosePipeMessageParams_Data>(
          message, false, ic::kRunOrClosePipeMessageId)) {
    return false;
  }
  return RunOrClosePipe(message);
}

bool ControlMessageHandler::AcceptWithResponder(
    Message* message,
    std::unique_ptr<MessageReceiverWithStatus> responder) {
  if (!ValidateControlRequest<ic::internal::RunMessageParams_Data>(message, true,
                                                                   ic::kRunMessageId)) {
    return false;
  }
  return Run(message, std::move(responder));
}

bool ControlMessageHandler::Run(Message* message,
                                std::unique_ptr<MessageReceiverWithStatus> responder) {
  ic::RunMessageParams params;
  // Validation has fixed the shape; the result adds nothing.
  ic::internal::Deserialize(
      reinterpret_cast<const ic::internal::RunMessageParams_Data*>(message->payload()), &params,
      &context_);

  ic::RunResponseMessageParams response;
  // Any other input leaves response.output null, and the response is sent all the same, so the
  // requester still gets a reply.
  if (params.input && params.input->is_query_version()) {
    response.output = ic::RunOutput::New();
    response.output->set_query_version_result(ic::QueryVersionResult::New(interface_version_));
  }

  // The buffer is sized from the response, so its output must be filled in before this point.
  MessageBuilder builder(ic::kRunMessageId, Message::kFlagIsResponse,
                         ic::internal::GetSerializedSize(response), 0);
  // Carries over the request's id so that the reply can be matched to it.
  builder.message()->set_request_id(message->request_id());
  ic::internal::RunResponseMessageParams_Data* data = nullptr;
  ic::internal::Serialize(response, builder.buffer(), &data, &context_);

  // The responder's result is dropped: returning true means the request was acceptable, not that
  // the reply got through.
  responder->Accept(builder.message());
  return true;
}

bool ControlMessageHandler::RunOrClosePipe(Message* message) {
  ic::RunOrClosePipeMessageParams params;
  ic::internal::Deserialize(
      reinterpret_cast<const ic::internal::RunOrClosePipeMessageParams_Data*>(message->payload()),
      &params, &context_);
  // Anything but a version requirement with its contents present is refused, with the same result
  // as a version that is too high.
  if (!params.input || !params.input->is_require_version() ||
      !params.input->get_require_version()) {
    return false;
  }
  // At interface version 3, a required version of 2 or 3 is accepted and 4 is refused.
  return interface_version_ >= params.input->get_require_version()->version;
}

}  // namespace internal
}  // namespace tether

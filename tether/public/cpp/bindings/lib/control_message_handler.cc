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
  const auto* params =
      reinterpret_cast<const ic::internal::RunMessageParams_Data*>(message->payload());
  const bool query_version =
      params->input.tag == ic::internal::RunMessageParams_Data::QUERY_VERSION;

  const size_t payload_size = sizeof(ic::internal::RunResponseMessageParams_Data) +
                              (query_version ? sizeof(ic::internal::QueryVersionResult_Data) : 0);
  MessageBuilder builder(ic::kRunMessageId, Message::kFlagIsResponse, payload_size, 0);
  builder.message()->set_request_id(message->request_id());

  auto* response = static_cast<ic::internal::RunResponseMessageParams_Data*>(
      builder.buffer()->Allocate(sizeof(ic::internal::RunResponseMessageParams_Data)));
  response->header = {sizeof(ic::internal::RunResponseMessageParams_Data), 0};
  if (query_version) {
    auto* result = static_cast<ic::internal::QueryVersionResult_Data*>(
        builder.buffer()->Allocate(sizeof(ic::internal::QueryVersionResult_Data)));
    result->header = {sizeof(ic::internal::QueryVersionResult_Data), 0};
    result->version = interface_version_;
    response->output.size = sizeof(ic::internal::Union_Data);
    response->output.tag = ic::internal::RunResponseMessageParams_Data::QUERY_VERSION_RESULT;
    response->output.data.Set(result);
  }

  responder->Accept(builder.message());
  return true;
}

bool ControlMessageHandler::RunOrClosePipe(Message* message) {
  const auto* params =
      reinterpret_cast<const ic::internal::RunOrClosePipeMessageParams_Data*>(message->payload());
  if (params->input.tag != ic::internal::RunOrClosePipeMessageParams_Data::REQUIRE_VERSION)
    return false;
  const auto* require = static_cast<const ic::internal::RequireVersion_Data*>(
      params->input.data.Get());
  return interface_version_ >= require->version;
}

}  // namespace internal
}  // namespace tether

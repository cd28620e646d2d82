#include "media/remoting/rpc_broker.h"

#include <utility>

#include "base/logging.h"

namespace media {
namespace remoting {

RpcBroker::RpcBroker(const SendMessageCallback& send_message_callback)
    : next_handle_(1), send_message_callback_(send_message_callback), weak_factory_(this) {
  // The generated classes need a runtime at least as new as the compiler
  // that made them.
  GOOGLE_PROTOBUF_VERIFY_VERSION;
}

RpcBroker::~RpcBroker() {
  DCHECK(thread_checker_.CalledOnValidThread());
  receive_callbacks_.clear();
  weak_factory_.InvalidateWeakPtrs();
}

int RpcBroker::GetUniqueHandle() {
  DCHECK(thread_checker_.CalledOnValidThread());
  return next_handle_++;
}

void RpcBroker::RegisterMessageReceiverCallback(int handle,
                                                const ReceiveMessageCallback& callback) {
  VLOG(2) << __func__ << " handle=" << handle;
  DCHECK(thread_checker_.CalledOnValidThread());
  // Handles come from GetUniqueHandle(): a second receiver is our own bug.
  CHECK(receive_callbacks_.find(handle) == receive_callbacks_.end());
  receive_callbacks_[handle] = callback;
}

void RpcBroker::UnregisterMessageReceiverCallback(int handle) {
  VLOG(2) << __func__ << " handle=" << handle;
  DCHECK(thread_checker_.CalledOnValidThread());
  receive_callbacks_.erase(handle);
}

void RpcBroker::ProcessMessageFromRemote(std::unique_ptr<pb::RpcMessage> message) {
  CHECK(message);
  DCHECK(thread_checker_.CalledOnValidThread());
  VLOG(3) << __func__ << ": " << *message;
  auto entry = receive_callbacks_.find(message->handle());
  if (entry == receive_callbacks_.end()) {
    VLOG(1) << "unregistered handle: " << message->handle();
    return;
  }
  // A running callback keeps its bound state, so a receiver may unregister
  // itself while it runs.
  entry->second.Run(std::move(message));
}

void RpcBroker::SendMessageToRemote(std::unique_ptr<pb::RpcMessage> message) {
  DCHECK(thread_checker_.CalledOnValidThread());
  CHECK(message);
  VLOG(3) << __func__ << ": " << *message;
  std::unique_ptr<std::vector<uint8_t>> serialized_message(
      new std::vector<uint8_t>(message->ByteSizeLong()));
  // No field is required, so a message of exactly its size always fits.
  CHECK(message->SerializeToArray(serialized_message->data(), serialized_message->size()));
  send_message_callback_.Run(std::move(serialized_message));
}

base::WeakPtr<RpcBroker> RpcBroker::GetWeakPtr() {
  return weak_factory_.GetWeakPtr();
}

void RpcBroker::SetMessageCallbackForTesting(const SendMessageCallback& send_message_callback) {
  DCHECK(thread_checker_.CalledOnValidThread());
  send_message_callback_ = send_message_callback;
}

namespace pb {

std::ostream& operator<<(std::ostream& out, const RpcMessage& message) {
  out << "handle=" << message.handle() << ", proc=" << message.proc();
  switch (message.rpc_oneof_case()) {
    case RpcMessage::kIntegerValue:
      return out << ", integer_value=" << message.integer_value();
    case RpcMessage::kInteger64Value:
      return out << ", integer64_value=" << message.integer64_value();
    case RpcMessage::kDoubleValue:
      return out << ", double_value=" << message.double_value();
    case RpcMessage::kBooleanValue:
      return out << ", boolean_value=" << message.boolean_value();
    case RpcMessage::kStringValue:
      return out << ", string_value=" << message.string_value();
    default:
      return out << ", rpc_oneof=" << message.rpc_oneof_case();
  }
}

}  // namespace pb
}  // namespace remoting
}  // namespace media

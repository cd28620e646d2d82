/*
 * Matches responses to requests for one interface endpoint and routes what arrives. An outgoing
 * message has its associated handles serialized, gets a request id if it expects a response, and
 * goes to the endpoint controller; its responder then waits in a map, or the caller blocks in
 * SyncWatch for a sync call. An incoming message passes the filter chain and reaches
 * HandleValidatedMessage, which picks the stub, the waiting responder or the control handler by
 * its flags. The controller is attached only once the handle is associated, so nothing may be sent
 * before that. The maps and the error flag have no lock and belong to one thread.
 */
#include "tether/public/cpp/bindings/interface_endpoint_client.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "tether/public/cpp/bindings/associated_group_controller.h"
#include "tether/public/cpp/bindings/sync_call_restrictions.h"

namespace tether {

namespace {

// What a request that expects a response is handed to the stub with.
class ResponderThunk : public MessageReceiverWithStatus {
 public:
  ResponderThunk(const base::WeakPtr<InterfaceEndpointClient>& endpoint_client,
                 scoped_refptr<base::SingleThreadTaskRunner> runner)
      : endpoint_client_(endpoint_client), task_runner_(std::move(runner)) {}
  ResponderThunk(const ResponderThunk&) = delete;
  ResponderThunk& operator=(const ResponderThunk&) = delete;

  ~ResponderThunk() override {
    if (accept_was_invoked_)
      return;
    // The implementation dropped its reply: break the connection so the
    // caller stops waiting.
    if (task_runner_->RunsTasksOnCurrentThread()) {
      if (endpoint_client_)
        endpoint_client_->RaiseError();
    } else {
      // A weak pointer may be tested only on its own thread, so the test is left to the posted
      // task, which does nothing if the client is gone by then.
      task_runner_->PostTask(FROM_HERE,
                             base::Bind(&InterfaceEndpointClient::RaiseError, endpoint_client_));
    }
  }

  bool Accept(Message* message) override {
    DCHECK(task_runner_->RunsTasksOnCurrentThread());
    // Set before the client is tested: a reply that comes too late, or that fails to send, still
    // counts as given, and the destructor raises no error for it.
    accept_was_invoked_ = true;
    DCHECK(message->has_flag(Message::kFlagIsResponse));
    if (!endpoint_client_)
      return false;
    return endpoint_client_->Accept(message);
  }

  bool IsValid() override {
    DCHECK(task_runner_->RunsTasksOnCurrentThread());
    return endpoint_client_ && !endpoint_client_->encountered_error();
  }

  void DCheckInvalid(const std::string& message) override {
    if (task_runner_->RunsTasksOnCurrentThread()) {
      DCheckIfInvalid(endpoint_client_, message);
    } else {
      // Bound to a static function because this responder may be destroyed before the task runs.
      // The weak pointer is a plain argument here, so the task runs even when the client is gone.
      task_runner_->PostTask(FROM_HERE,
                             base::Bind(&ResponderThunk::DCheckIfInvalid, endpoint_client_,
                                        message));
    }
  }

 private:
  static void DCheckIfInvalid(const base::WeakPtr<InterfaceEndpointClient>& client,
                              const std::string& message) {
    // A client that is gone or has failed counts as invalid, so the check fires only while a reply
    // could still have been sent.
    bool is_valid = client && !client->encountered_error();
    DCHECK(!is_valid) << message;
  }

  base::WeakPtr<InterfaceEndpointClient> endpoint_client_;
  bool accept_was_invoked_ = false;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
};

}  // namespace

InterfaceEndpointClient::InterfaceEndpointClient(
    ScopedInterfaceEndpointHandle handle,
    MessageReceiverWithResponderStatus* receiver,
    std::unique_ptr<MessageReceiver> payload_validator,
    bool expect_sync_requests,
    scoped_refptr<base::SingleThreadTaskRunner> runner,
    uint32_t interface_version)
    : expect_sync_requests_(expect_sync_requests),
      handle_(std::move(handle)),
      incoming_receiver_(receiver),
      thunk_(this),
      filters_(&thunk_),
      task_runner_(std::move(runner)),
      control_message_proxy_(this),
      control_message_handler_(interface_version),
      weak_ptr_factory_(this) {
  DCHECK(handle_.is_valid());
  weak_self_ = weak_ptr_factory_.GetWeakPtr();

  if (payload_validator)
    filters_.Append(std::move(payload_validator));

  // A pending handle has no group controller to attach to yet, so attaching waits for the
  // association event.
  if (handle_.pending_association()) {
    handle_.SetAssociationEventHandler(base::Bind(
        &InterfaceEndpointClient::OnAssociationEvent, weak_ptr_factory_.GetWeakPtr()));
  } else {
    InitControllerIfNecessary();
  }
}

// The weak pointer factory is the last member and so is destroyed first: responders destroyed with
// the maps after it already find their weak pointers to this client null.
InterfaceEndpointClient::~InterfaceEndpointClient() {
  DCHECK(thread_checker_.CalledOnValidThread());
  associated_group_.reset();
  // Null if this client never attached, or if PassHandle has already detached it and moved the
  // handle away.
  if (controller_)
    handle_.group_controller()->DetachEndpointClient(handle_);
}

AssociatedGroup* InterfaceEndpointClient::associated_group() {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (!associated_group_) {
    // Bound weakly because copies of the group may outlive this client; GroupControllerOf then
    // receives a null client and returns null.
    associated_group_ = std::make_unique<AssociatedGroup>(
        base::Bind(&InterfaceEndpointClient::GroupControllerOf, weak_ptr_factory_.GetWeakPtr()));
  }
  return associated_group_.get();
}

// static
AssociatedGroupController* InterfaceEndpointClient::GroupControllerOf(
    const base::WeakPtr<InterfaceEndpointClient>& client) {
  // A pending handle has no controller yet; the group asks again later.
  return client ? client->handle_.group_controller() : nullptr;
}

ScopedInterfaceEndpointHandle InterfaceEndpointClient::PassHandle() {
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(!has_pending_responders());

  if (!handle_.is_valid())
    return ScopedInterfaceEndpointHandle();

  // Cleared so that an association made after the handle has moved to another owner does not
  // attach this client.
  handle_.SetAssociationEventHandler(ScopedInterfaceEndpointHandle::AssociationEventCallback());

  if (controller_) {
    // Nulled so that the destructor does not detach a second time through a handle it no longer
    // holds.
    controller_ = nullptr;
    handle_.group_controller()->DetachEndpointClient(handle_);
  }
  return std::move(handle_);
}

void InterfaceEndpointClient::RaiseError() {
  DCHECK(thread_checker_.CalledOnValidThread());
  // A pending handle has no controller to tell, so the call is then dropped.
  if (!handle_.pending_association())
    handle_.group_controller()->RaiseError();
}

void InterfaceEndpointClient::CloseWithReason(uint32_t custom_reason,
                                              const std::string& description) {
  DCHECK(thread_checker_.CalledOnValidThread());
  // Detaching comes first, and PassHandle requires that no responders are pending. The reason then
  // travels with the reset of the local handle.
  auto handle = PassHandle();
  handle.ResetWithReason(custom_reason, description);
}

// Sends messages that await no reply, which includes the responses ResponderThunk passes on.
bool InterfaceEndpointClient::Accept(Message* message) {
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(!message->has_flag(Message::kFlagExpectsResponse));
  DCHECK(!handle_.pending_association());

  // Serialized first: an error below still gives the handles up properly.
  if (!message->associated_endpoint_handles()->empty())
    message->SerializeAssociatedEndpointHandles(handle_.group_controller());

  if (encountered_error_)
    return false;

  InitControllerIfNecessary();
  return controller_->SendMessage(message);
}

bool InterfaceEndpointClient::AcceptWithResponder(Message* message,
                                                  std::unique_ptr<MessageReceiver> responder) {
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(message->has_flag(Message::kFlagExpectsResponse));
  DCHECK(!handle_.pending_association());

  if (!message->associated_endpoint_handles()->empty())
    message->SerializeAssociatedEndpointHandles(handle_.group_controller());

  if (encountered_error_)
    return false;

  InitControllerIfNecessary();

  // Request id 0 is never used.
  uint64_t request_id = next_request_id_++;
  // Ids start at 1. After 2^64 - 1 the counter wraps to 0; that value is drawn and skipped, so the
  // request gets 1 and the counter moves on to 2.
  if (request_id == 0)
    request_id = next_request_id_++;
  message->set_request_id(request_id);

  // Read before the send, so that nothing below depends on what SendMessage leaves in the message.
  const bool is_sync = message->has_flag(Message::kFlagIsSync);
  const uint32_t name = message->name();
  // On failure nothing has been registered yet, and the responder is destroyed without being run.
  if (!controller_->SendMessage(message))
    return false;

  if (!is_sync) {
    async_responders_[request_id] = PendingResponder{name, std::move(responder)};
    return true;
  }

  SyncCallRestrictions::AssertSyncCallAllowed();

  // Lives on this stack frame: HandleValidatedMessage sets it through the pointer kept in the map
  // entry, which is erased below before the frame ends.
  bool response_received = false;
  sync_responses_.insert(
      std::make_pair(request_id, std::unique_ptr<SyncResponseInfo>(
                                     new SyncResponseInfo(name, &response_received))));

  // Copied to the stack because messages dispatched during the wait may destroy this client, and
  // the member weak_self_ with it.
  base::WeakPtr<InterfaceEndpointClient> weak_self = weak_self_;
  controller_->SyncWatch(&response_received);
  // This client may be gone now.
  if (weak_self) {
    auto iter = sync_responses_.find(request_id);
    DCHECK(iter != sync_responses_.end());
    DCHECK_EQ(&response_received, iter->second->response_received);
    // Still false if the wait ended without a response; the responder is then dropped without
    // being run.
    if (response_received)
      ignore_result(responder->Accept(&iter->second->response));
    sync_responses_.erase(iter);
  }
  // True says that the request was sent, not that a response came.
  return true;
}

bool InterfaceEndpointClient::HandleIncomingMessage(Message* message) {
  DCHECK(thread_checker_.CalledOnValidThread());
  return filters_.Accept(message);
}

void InterfaceEndpointClient::NotifyError(const base::Optional<DisconnectReason>& reason) {
  DCHECK(thread_checker_.CalledOnValidThread());

  if (encountered_error_)
    return;
  // Set before any handler runs, so a handler that calls back in cannot cause a second report, and
  // its sends are refused.
  encountered_error_ = true;

  // Destroyed on return, after the handlers have run: a responder's
  // destruction may call back into this client.
  std::map<uint64_t, PendingResponder> responders;
  responders.swap(async_responders_);

  control_message_proxy_.OnConnectionError();

  if (!error_handler_.is_null()) {
    // Run from a local copy, since the handler may replace itself or destroy this client. No
    // member is touched after it returns.
    base::Closure error_handler = error_handler_;
    error_handler.Run();
  } else if (!error_with_reason_handler_.is_null()) {
    ConnectionErrorWithReasonCallback error_with_reason_handler = error_with_reason_handler_;
    // A missing reason is reported as 0 with an empty string, which the handler cannot tell from a
    // peer that gave exactly those values.
    if (reason)
      error_with_reason_handler.Run(reason->custom_reason, reason->description);
    else
      error_with_reason_handler.Run(0, std::string());
  }
}

void InterfaceEndpointClient::InitControllerIfNecessary() {
  // Does nothing once attached or while the association is pending, so the send methods can call
  // it every time.
  if (controller_ || handle_.pending_association())
    return;

  controller_ =
      handle_.group_controller()->AttachEndpointClient(handle_, this, task_runner_);
  if (expect_sync_requests_)
    controller_->AllowWokenUpBySyncWatchOnSameThread();
}

void InterfaceEndpointClient::OnAssociationEvent(
    ScopedInterfaceEndpointHandle::AssociationEvent event) {
  if (event == ScopedInterfaceEndpointHandle::ASSOCIATED) {
    InitControllerIfNecessary();
  } else if (event == ScopedInterfaceEndpointHandle::PEER_CLOSED_BEFORE_ASSOCIATION) {
    // Posted so that the error handlers do not run inside the handle's event callback; the weak
    // pointer drops the report if the client goes first.
    task_runner_->PostTask(FROM_HERE,
                           base::Bind(&InterfaceEndpointClient::NotifyError,
                                      weak_ptr_factory_.GetWeakPtr(),
                                      handle_.disconnect_reason()));
  }
}

bool InterfaceEndpointClient::HandleValidatedMessage(Message* message) {
  DCHECK_EQ(handle_.id(), message->interface_id());
  DCHECK(!encountered_error_);

  if (message->has_flag(Message::kFlagExpectsResponse)) {
    // Made before a receiver is chosen, so a request refused for want of a stub destroys its
    // responder unanswered, and that raises a connection error.
    std::unique_ptr<MessageReceiverWithStatus> responder(
        new ResponderThunk(weak_self_, task_runner_));
    if (internal::ControlMessageHandler::IsControlMessage(message))
      return control_message_handler_.AcceptWithResponder(message, std::move(responder));
    if (!incoming_receiver_)
      return false;
    return incoming_receiver_->AcceptWithResponder(message, std::move(responder));
  }

  if (message->has_flag(Message::kFlagIsResponse)) {
    const uint64_t request_id = message->request_id();

    // A sync response is only stored here. Its responder runs in AcceptWithResponder, once
    // SyncWatch has returned to the blocked caller.
    if (message->has_flag(Message::kFlagIsSync)) {
      auto it = sync_responses_.find(request_id);
      if (it == sync_responses_.end() || it->second->name != message->name())
        return false;
      it->second->response = std::move(*message);
      *it->second->response_received = true;
      return true;
    }

    auto it = async_responders_.find(request_id);
    if (it == async_responders_.end() || it->second.name != message->name())
      return false;
    // Taken out and erased before it runs, because the responder may destroy this client. If
    // request 7 is answered twice, the second response finds no entry and is refused.
    std::unique_ptr<MessageReceiver> responder = std::move(it->second.responder);
    async_responders_.erase(it);
    return responder->Accept(message);
  }

  if (internal::ControlMessageHandler::IsControlMessage(message))
    return control_message_handler_.Accept(message);
  if (!incoming_receiver_)
    return false;
  return incoming_receiver_->Accept(message);
}

}  // namespace tether

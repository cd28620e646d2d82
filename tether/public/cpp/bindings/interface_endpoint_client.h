#ifndef TETHER_PUBLIC_CPP_BINDINGS_INTERFACE_ENDPOINT_CLIENT_H_
#define TETHER_PUBLIC_CPP_BINDINGS_INTERFACE_ENDPOINT_CLIENT_H_

#include <stdint.h>

#include <map>
#include <memory>
#include <string>

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/optional.h"
#include "base/single_thread_task_runner.h"
#include "base/threading/thread_checker.h"
#include "tether/public/cpp/bindings/associated_group.h"
#include "tether/public/cpp/bindings/disconnect_reason.h"
#include "tether/public/cpp/bindings/filter_chain.h"
#include "tether/public/cpp/bindings/lib/control_message_handler.h"
#include "tether/public/cpp/bindings/lib/control_message_proxy.h"
#include "tether/public/cpp/bindings/message.h"
#include "tether/public/cpp/bindings/scoped_interface_endpoint_handle.h"

namespace tether {

class EndpointController;

// The per-interface end of a connection: numbers requests and keeps their
// responders, waits for sync responses, wraps incoming requests in
// responders, answers control messages, and reports the end of the
// connection once.
class InterfaceEndpointClient : public MessageReceiverWithResponder {
 public:
  using ConnectionErrorWithReasonCallback =
      base::Callback<void(uint32_t custom_reason, const std::string& description)>;

  // |receiver| (the stub) may be null on a pure client; |payload_validator|
  // may be null.
  InterfaceEndpointClient(ScopedInterfaceEndpointHandle handle,
                          MessageReceiverWithResponderStatus* receiver,
                          std::unique_ptr<MessageReceiver> payload_validator,
                          bool expect_sync_requests,
                          scoped_refptr<base::SingleThreadTaskRunner> runner,
                          uint32_t interface_version);
  InterfaceEndpointClient(const InterfaceEndpointClient&) = delete;
  InterfaceEndpointClient& operator=(const InterfaceEndpointClient&) = delete;
  ~InterfaceEndpointClient() override;

  // Each replaces the other.
  void set_connection_error_handler(const base::Closure& error_handler) {
    DCHECK(thread_checker_.CalledOnValidThread());
    error_handler_ = error_handler;
    error_with_reason_handler_.Reset();
  }
  void set_connection_error_with_reason_handler(
      const ConnectionErrorWithReasonCallback& error_handler) {
    DCHECK(thread_checker_.CalledOnValidThread());
    error_with_reason_handler_ = error_handler;
    error_handler_.Reset();
  }

  bool encountered_error() const {
    DCHECK(thread_checker_.CalledOnValidThread());
    return encountered_error_;
  }

  bool has_pending_responders() const {
    DCHECK(thread_checker_.CalledOnValidThread());
    return !async_responders_.empty() || !sync_responses_.empty();
  }

  // The client is unusable afterwards.
  ScopedInterfaceEndpointHandle PassHandle();

  // The group of this endpoint's pipe, made on first use and owned by the
  // client. Copies may outlive it; one whose controller was never asked for
  // while the client lived has none. Ask on the client's thread.
  AssociatedGroup* associated_group();

  void RaiseError();
  void CloseWithReason(uint32_t custom_reason, const std::string& description);

  // MessageReceiverWithResponder:
  bool Accept(Message* message) override;
  bool AcceptWithResponder(Message* message,
                           std::unique_ptr<MessageReceiver> responder) override;

  // From the router, outside its lock; the header is valid.
  bool HandleIncomingMessage(Message* message);
  void NotifyError(const base::Optional<DisconnectReason>& reason);

 private:
  // Sends validated messages on to HandleValidatedMessage.
  class HandleIncomingMessageThunk : public MessageReceiver {
   public:
    explicit HandleIncomingMessageThunk(InterfaceEndpointClient* owner) : owner_(owner) {}
    bool Accept(Message* message) override { return owner_->HandleValidatedMessage(message); }

   private:
    InterfaceEndpointClient* const owner_;
  };

  struct SyncResponseInfo {
    SyncResponseInfo(uint32_t in_name, bool* in_response_received)
        : name(in_name), response_received(in_response_received) {}

    // The request's method: a response naming another is refused.
    uint32_t name;
    Message response;
    // On the caller's stack.
    bool* response_received;
  };

  static AssociatedGroupController* GroupControllerOf(
      const base::WeakPtr<InterfaceEndpointClient>& client);

  void InitControllerIfNecessary();
  void OnAssociationEvent(ScopedInterfaceEndpointHandle::AssociationEvent event);
  bool HandleValidatedMessage(Message* message);

  const bool expect_sync_requests_;
  ScopedInterfaceEndpointHandle handle_;
  EndpointController* controller_ = nullptr;
  std::unique_ptr<AssociatedGroup> associated_group_;
  MessageReceiverWithResponderStatus* const incoming_receiver_;
  HandleIncomingMessageThunk thunk_;
  FilterChain filters_;
  // A response must name its request's method, or a peer could hand one
  // method's reply to another's reader.
  struct PendingResponder {
    uint32_t name;
    std::unique_ptr<MessageReceiver> responder;
  };
  std::map<uint64_t, PendingResponder> async_responders_;
  std::map<uint64_t, std::unique_ptr<SyncResponseInfo>> sync_responses_;
  uint64_t next_request_id_ = 1;
  base::Closure error_handler_;
  ConnectionErrorWithReasonCallback error_with_reason_handler_;
  bool encountered_error_ = false;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  internal::ControlMessageProxy control_message_proxy_;
  internal::ControlMessageHandler control_message_handler_;
  base::ThreadChecker thread_checker_;
  // Made once and copied into every responder: a factory with no pointer
  // out makes a new flag each time it is asked.
  base::WeakPtr<InterfaceEndpointClient> weak_self_;
  base::WeakPtrFactory<InterfaceEndpointClient> weak_ptr_factory_;
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_INTERFACE_ENDPOINT_CLIENT_H_

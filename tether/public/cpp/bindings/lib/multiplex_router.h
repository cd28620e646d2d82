#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_MULTIPLEX_ROUTER_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_MULTIPLEX_ROUTER_H_

#include <stdint.h>

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "base/memory/ref_counted.h"
#include "base/optional.h"
#include "base/single_thread_task_runner.h"
#include "base/synchronization/lock.h"
#include "base/threading/thread_checker.h"
#include "tether/public/cpp/bindings/associated_group_controller.h"
#include "tether/public/cpp/bindings/connector.h"
#include "tether/public/cpp/bindings/filter_chain.h"
#include "tether/public/cpp/bindings/interface_id.h"
#include "tether/public/cpp/bindings/message_header_validator.h"
#include "tether/public/cpp/bindings/pipe_control_message_handler.h"
#include "tether/public/cpp/bindings/pipe_control_message_handler_delegate.h"
#include "tether/public/cpp/bindings/pipe_control_message_proxy.h"
#include "tether/public/cpp/system/message_pipe.h"

namespace tether {
namespace internal {

// Stands between one message pipe and the endpoint clients of the
// interfaces sharing it: routes incoming messages by interface id, keeps
// them in arrival order, and delivers each endpoint's messages and errors
// on the endpoint's own thread. Only MULTI_INTERFACE has a lock and lets
// endpoints live on other threads.
class MultiplexRouter : public MessageReceiver,
                        public AssociatedGroupController,
                        public PipeControlMessageHandlerDelegate {
 public:
  enum Config {
    SINGLE_INTERFACE,
    SINGLE_INTERFACE_WITH_SYNC_METHODS,
    MULTI_INTERFACE,
  };

  // |set_interface_id_namespace_bit| is set on the interface-pointer side,
  // so that the two sides never allocate the same id.
  MultiplexRouter(ScopedMessagePipeHandle message_pipe,
                  Config config,
                  bool set_interface_id_namespace_bit,
                  scoped_refptr<base::SingleThreadTaskRunner> runner);

  void SetMasterInterfaceName(const char* name);

  // Lets tests reach the end of the id space without allocating all of it.
  void set_next_interface_id_value_for_testing(uint32_t value) {
    next_interface_id_value_ = value;
  }

  // AssociatedGroupController:
  InterfaceId AssociateInterface(ScopedInterfaceEndpointHandle handle_to_send) override;
  ScopedInterfaceEndpointHandle CreateLocalEndpointHandle(InterfaceId id) override;
  void CloseEndpointHandle(InterfaceId id,
                           const base::Optional<DisconnectReason>& reason) override;
  EndpointController* AttachEndpointClient(
      const ScopedInterfaceEndpointHandle& handle,
      InterfaceEndpointClient* endpoint_client,
      scoped_refptr<base::SingleThreadTaskRunner> runner) override;
  void DetachEndpointClient(const ScopedInterfaceEndpointHandle& handle) override;
  void RaiseError() override;

  // Closes the pipe and tells every endpoint.
  void CloseMessagePipe();
  ScopedMessagePipeHandle PassMessagePipe();
  bool HasAssociatedEndpoints() const;

  // MessageReceiver: incoming messages whose header passed validation.
  bool Accept(Message* message) override;

  // PipeControlMessageHandlerDelegate:
  bool OnPeerAssociatedEndpointClosed(InterfaceId id,
                                      const base::Optional<DisconnectReason>& reason) override;

 private:
  class InterfaceEndpoint;
  class MessageWrapper;
  struct Task;

  enum EndpointStateUpdateType { ENDPOINT_CLOSED, PEER_ENDPOINT_CLOSED };

  enum ClientCallBehavior {
    // Never call a client; post instead.
    NO_DIRECT_CLIENT_CALLS,
    // Call a client directly only for a sync message on its own thread.
    ALLOW_DIRECT_CLIENT_CALLS_FOR_SYNC_MESSAGES,
    // Call a client directly when its runner is the current one.
    ALLOW_DIRECT_CLIENT_CALLS,
  };

  ~MultiplexRouter() override;

  void OnPipeConnectionError();

  // Whether an arriving message's endpoint is open on both sides with its
  // handle already handed out, so that a client may still come for it.
  bool IsReachableOnArrivalLocked(const Message& message);

  // Lock held for all of these.
  void ProcessTasks(ClientCallBehavior client_call_behavior,
                    base::SingleThreadTaskRunner* current_task_runner);
  // True when the message is done with (delivered or dropped).
  bool ProcessIncomingMessage(MessageWrapper* message_wrapper,
                              ClientCallBehavior client_call_behavior,
                              base::SingleThreadTaskRunner* current_task_runner);
  bool ProcessNotifyErrorTask(Task* task,
                              ClientCallBehavior client_call_behavior,
                              base::SingleThreadTaskRunner* current_task_runner);
  // Whether more sync messages of |id| are queued.
  bool ProcessFirstSyncMessageForEndpoint(InterfaceId id);
  void MaybePostToProcessTasks(base::SingleThreadTaskRunner* task_runner);
  void LockAndCallProcessTasks();
  void UpdateEndpointStateMayRemove(InterfaceEndpoint* endpoint, EndpointStateUpdateType type);
  InterfaceEndpoint* FindOrInsertEndpoint(InterfaceId id, bool* inserted);
  InterfaceEndpoint* FindEndpoint(InterfaceId id);
  void AssertLockAcquired();

  const bool set_interface_id_namespace_bit_;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  MessageHeaderValidator* header_validator_ = nullptr;
  FilterChain filters_;
  Connector connector_;
  base::ThreadChecker thread_checker_;
  // Only in MULTI_INTERFACE; guards everything below.
  mutable std::unique_ptr<base::Lock> lock_;
  PipeControlMessageHandler control_message_handler_;
  PipeControlMessageProxy control_message_proxy_;
  std::map<InterfaceId, scoped_refptr<InterfaceEndpoint>> endpoints_;
  uint32_t next_interface_id_value_ = 1;
  std::deque<std::unique_ptr<Task>> tasks_;
  // The sync-message tasks of each id still in |tasks_|, in queue order.
  std::map<InterfaceId, std::deque<Task*>> sync_message_tasks_;
  bool posted_to_process_tasks_ = false;
  scoped_refptr<base::SingleThreadTaskRunner> posted_to_task_runner_;
  bool encountered_error_ = false;
};

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_MULTIPLEX_ROUTER_H_

#ifndef TETHER_PUBLIC_CPP_BINDINGS_ASSOCIATED_GROUP_CONTROLLER_H_
#define TETHER_PUBLIC_CPP_BINDINGS_ASSOCIATED_GROUP_CONTROLLER_H_

#include "base/memory/ref_counted.h"
#include "base/optional.h"
#include "base/single_thread_task_runner.h"
#include "tether/public/cpp/bindings/disconnect_reason.h"
#include "tether/public/cpp/bindings/interface_id.h"
#include "tether/public/cpp/bindings/scoped_interface_endpoint_handle.h"

namespace tether {

class InterfaceEndpointClient;
class Message;

// What an attached endpoint client sends through.
class EndpointController {
 public:
  virtual ~EndpointController() {}

  // Stamps the endpoint's id into |message| and writes it.
  virtual bool SendMessage(Message* message) = 0;
  // Lets this endpoint's sync messages wake sync waits on this thread.
  virtual void AllowWokenUpBySyncWatchOnSameThread() = 0;
  // Dispatches this endpoint's sync messages until |*should_stop| or failure.
  virtual bool SyncWatch(const bool* should_stop) = 0;
};

// The router of one pipe's interfaces, as endpoint handles and clients see it.
class AssociatedGroupController : public base::RefCountedThreadSafe<AssociatedGroupController> {
 public:
  // Gives |handle| (pending) a fresh id in this group; kInvalidInterfaceId
  // for a handle that is not pending.
  virtual InterfaceId AssociateInterface(ScopedInterfaceEndpointHandle handle) = 0;

  // Invalid for kInvalidInterfaceId or an id already handed out.
  virtual ScopedInterfaceEndpointHandle CreateLocalEndpointHandle(InterfaceId id) = 0;

  // Gives |id| up and tells the peer, with |reason|.
  virtual void CloseEndpointHandle(InterfaceId id,
                                   const base::Optional<DisconnectReason>& reason) = 0;

  // The client gets the endpoint's messages and errors on |runner| until
  // DetachEndpointClient.
  virtual EndpointController* AttachEndpointClient(
      const ScopedInterfaceEndpointHandle& handle,
      InterfaceEndpointClient* endpoint_client,
      scoped_refptr<base::SingleThreadTaskRunner> runner) = 0;
  virtual void DetachEndpointClient(const ScopedInterfaceEndpointHandle& handle) = 0;

  // Closes the whole pipe in error; any thread.
  virtual void RaiseError() = 0;

 protected:
  friend class base::RefCountedThreadSafe<AssociatedGroupController>;

  ScopedInterfaceEndpointHandle CreateScopedInterfaceEndpointHandle(InterfaceId id);
  bool NotifyAssociation(ScopedInterfaceEndpointHandle* handle_to_send, InterfaceId id);

  virtual ~AssociatedGroupController();
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_ASSOCIATED_GROUP_CONTROLLER_H_

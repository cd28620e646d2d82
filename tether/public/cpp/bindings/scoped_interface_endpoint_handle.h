#ifndef TETHER_PUBLIC_CPP_BINDINGS_SCOPED_INTERFACE_ENDPOINT_HANDLE_H_
#define TETHER_PUBLIC_CPP_BINDINGS_SCOPED_INTERFACE_ENDPOINT_HANDLE_H_

#include <string>

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/optional.h"
#include "tether/public/cpp/bindings/disconnect_reason.h"
#include "tether/public/cpp/bindings/interface_id.h"

namespace tether {

class AssociatedGroupController;

// Owns one interface endpoint: invalid, pending (one of a pair made before
// either end was sent) or associated (an id in a group). Closing it tells
// the group, or the pending peer.
class ScopedInterfaceEndpointHandle {
 public:
  enum AssociationEvent {
    ASSOCIATED = 0,
    PEER_CLOSED_BEFORE_ASSOCIATION = 1,
  };

  using AssociationEventCallback = base::OnceCallback<void(AssociationEvent)>;

  // Two handles pending association with each other.
  static void CreatePairPendingAssociation(ScopedInterfaceEndpointHandle* handle0,
                                           ScopedInterfaceEndpointHandle* handle1);

  ScopedInterfaceEndpointHandle();
  ScopedInterfaceEndpointHandle(ScopedInterfaceEndpointHandle&& other);
  ScopedInterfaceEndpointHandle& operator=(ScopedInterfaceEndpointHandle&& other);
  ScopedInterfaceEndpointHandle(const ScopedInterfaceEndpointHandle&) = delete;
  ScopedInterfaceEndpointHandle& operator=(const ScopedInterfaceEndpointHandle&) = delete;
  ~ScopedInterfaceEndpointHandle();

  bool is_valid() const;
  bool pending_association() const;
  InterfaceId id() const;
  AssociatedGroupController* group_controller() const;
  const base::Optional<DisconnectReason>& disconnect_reason() const;

  // Runs on this thread, never inside this call.
  void SetAssociationEventHandler(AssociationEventCallback handler);

  void reset() { ResetInternal(base::nullopt); }
  void ResetWithReason(uint32_t custom_reason, const std::string& description);

 private:
  friend class AssociatedGroupController;

  class State;

  // An associated handle; invalid for kInvalidInterfaceId.
  ScopedInterfaceEndpointHandle(InterfaceId id,
                                scoped_refptr<AssociatedGroupController> group_controller);

  // Associates this sent handle's pending peer with |id|.
  bool NotifyAssociation(InterfaceId id,
                         scoped_refptr<AssociatedGroupController> peer_group_controller);

  void ResetInternal(const base::Optional<DisconnectReason>& reason);

  scoped_refptr<State> state_;
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_SCOPED_INTERFACE_ENDPOINT_HANDLE_H_

/*
 * Lets group controllers create endpoint handles and associate pending ones, passing themselves as
 * the group the handle belongs to.
 */
#include "tether/public/cpp/bindings/associated_group_controller.h"

namespace tether {

AssociatedGroupController::~AssociatedGroupController() = default;

ScopedInterfaceEndpointHandle AssociatedGroupController::CreateScopedInterfaceEndpointHandle(
    InterfaceId id) {
  return ScopedInterfaceEndpointHandle(id, this);
}

// The handle decides the outcome; its result is returned unchanged.
bool AssociatedGroupController::NotifyAssociation(ScopedInterfaceEndpointHandle* handle_to_send,
                                                  InterfaceId id) {
  return handle_to_send->NotifyAssociation(id, this);
}

}  // namespace tether

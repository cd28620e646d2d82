/*
 * Ties a binding to an endpoint by creating an InterfaceEndpointClient for it, or leaves it
 * unbound when the handle is invalid. Binding again replaces the client, and a connection error
 * handler set on the old one is not carried over.
 */
#include "tether/public/cpp/bindings/associated_binding.h"

namespace tether {

AssociatedBindingBase::AssociatedBindingBase() = default;

AssociatedBindingBase::~AssociatedBindingBase() = default;

void AssociatedBindingBase::BindImpl(ScopedInterfaceEndpointHandle handle,
                                     MessageReceiverWithResponderStatus* receiver,
                                     std::unique_ptr<MessageReceiver> payload_validator,
                                     bool expect_sync_requests,
                                     scoped_refptr<base::SingleThreadTaskRunner> runner,
                                     uint32_t interface_version) {
  if (!handle.is_valid()) {
    endpoint_client_.reset();
    return;
  }
  // The old client goes after the new one exists.
  std::unique_ptr<InterfaceEndpointClient> client(new InterfaceEndpointClient(
      std::move(handle), receiver, std::move(payload_validator), expect_sync_requests,
      std::move(runner), interface_version));
  // After the swap |client| holds the old one, which is destroyed on return, when endpoint_client_
  // already points to its successor.
  endpoint_client_.swap(client);
}

}  // namespace tether

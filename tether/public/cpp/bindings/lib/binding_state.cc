/*
 * Builds and takes down the router and endpoint client behind a bound implementation. BindInternal
 * makes the router first, because the client needs an endpoint handle from it, and teardown goes
 * in reverse. A null router_ marks the unbound state, so Close() makes a new bind possible.
 */
#include "tether/public/cpp/bindings/lib/binding_state.h"

#include <utility>

namespace tether {
namespace internal {

BindingStateBase::BindingStateBase() = default;

BindingStateBase::~BindingStateBase() {
  endpoint_client_.reset();
  router_ = nullptr;
}

void BindingStateBase::Close() {
  // Unbound or already closed, so repeated calls do nothing.
  if (!router_)
    return;
  endpoint_client_.reset();
  router_->CloseMessagePipe();
  router_ = nullptr;
}

void BindingStateBase::CloseWithReason(uint32_t custom_reason, const std::string& description) {
  // The reason has to be given while the client still exists, as Close() destroys it.
  if (endpoint_client_)
    endpoint_client_->CloseWithReason(custom_reason, description);
  Close();
}

void BindingStateBase::BindInternal(ScopedMessagePipeHandle handle,
                                    scoped_refptr<base::SingleThreadTaskRunner> runner,
                                    const char* interface_name,
                                    std::unique_ptr<MessageReceiver> request_validator,
                                    bool passes_associated_kinds,
                                    bool has_sync_methods,
                                    MessageReceiverWithResponderStatus* stub,
                                    uint32_t interface_version) {
  DCHECK(!router_);

  // Associated kinds take precedence: an interface that also has sync methods still gets
  // MULTI_INTERFACE.
  MultiplexRouter::Config config =
      passes_associated_kinds
          ? MultiplexRouter::MULTI_INTERFACE
          : (has_sync_methods ? MultiplexRouter::SINGLE_INTERFACE_WITH_SYNC_METHODS
                              : MultiplexRouter::SINGLE_INTERFACE);
  // runner is copied here because the client below needs it too, and is moved only there.
  router_ = new MultiplexRouter(std::move(handle), config, false, runner);
  router_->SetMasterInterfaceName(interface_name);

  endpoint_client_.reset(new InterfaceEndpointClient(
      router_->CreateLocalEndpointHandle(kMasterInterfaceId), stub, std::move(request_validator),
      has_sync_methods, std::move(runner), interface_version));
}

}  // namespace internal
}  // namespace tether

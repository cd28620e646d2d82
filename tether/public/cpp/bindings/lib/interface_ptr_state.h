/*
 * Keeps the calling end empty, holding a raw pipe with its version and task runner, or configured
 * with a router, an endpoint client and a proxy. Bind goes from empty to holding, and the first
 * call to instance or to a handler setter configures the rest, after which the router owns the
 * pipe. PassInterface takes the pipe back out of either later stage and leaves the object empty,
 * ready for another Bind.
 */
#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_INTERFACE_PTR_STATE_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_INTERFACE_PTR_STATE_H_

#include <stdint.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "base/logging.h"
#include "base/memory/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "tether/public/cpp/bindings/interface_endpoint_client.h"
#include "tether/public/cpp/bindings/interface_id.h"
#include "tether/public/cpp/bindings/interface_ptr_info.h"
#include "tether/public/cpp/bindings/lib/multiplex_router.h"

namespace tether {
namespace internal {

// What a generated interface provides: Name_, Version_,
// PassesAssociatedKinds_, HasSyncMethods_, Proxy_ (sending through a
// MessageReceiverWithResponder), Stub_, RequestValidator_ and
// ResponseValidator_ (PassThroughFilter without reply methods).
template <typename Interface>
MultiplexRouter::Config RouterConfigFor() {
  // Associated kinds are tested first, so an interface that also has sync methods gets
  // MULTI_INTERFACE; the router turns on sync wake-ups for that value too.
  if (Interface::PassesAssociatedKinds_)
    return MultiplexRouter::MULTI_INTERFACE;
  if (Interface::HasSyncMethods_)
    return MultiplexRouter::SINGLE_INTERFACE_WITH_SYNC_METHODS;
  return MultiplexRouter::SINGLE_INTERFACE;
}

// The calling end of a pipe. The router, client and proxy are made on
// first use, so a pointer only passed along never makes them.
template <typename Interface>
class InterfacePtrState {
 public:
  using Proxy = typename Interface::Proxy_;

  InterfacePtrState() = default;
  InterfacePtrState(const InterfacePtrState&) = delete;
  InterfacePtrState& operator=(const InterfacePtrState&) = delete;

  ~InterfacePtrState() {
    // The client and proxy go first, so no handler runs as the pipe closes.
    endpoint_client_.reset();
    proxy_.reset();
    if (router_)
      router_->CloseMessagePipe();
  }

  Proxy* instance() {
    ConfigureProxyIfNecessary();
    // Null when unbound.
    return proxy_.get();
  }

  uint32_t version() const { return version_; }

  void Swap(InterfacePtrState* other) {
    using std::swap;
    swap(other->router_, router_);
    swap(other->endpoint_client_, endpoint_client_);
    swap(other->proxy_, proxy_);
    swap(other->handle_, handle_);
    swap(other->runner_, runner_);
    swap(other->version_, version_);
  }

  // Expects an empty state. The version must be 0 as well, which is why PassInterface resets it
  // along with the rest.
  void Bind(InterfacePtrInfo<Interface> info, scoped_refptr<base::SingleThreadTaskRunner> runner) {
    DCHECK(!router_);
    DCHECK(!endpoint_client_);
    DCHECK(!proxy_);
    DCHECK(!handle_.is_valid());
    DCHECK_EQ(0u, version_);
    DCHECK(info.is_valid());

    handle_ = info.PassHandle();
    version_ = info.version();
    runner_ = std::move(runner);
  }

  // Asks without configuring: before the router exists nothing can be associated, so the answer is
  // false.
  bool HasAssociatedInterfaces() const {
    return router_ ? router_->HasAssociatedEndpoints() : false;
  }

  bool has_pending_callbacks() const {
    return endpoint_client_ && endpoint_client_->has_pending_responders();
  }

  bool encountered_error() const {
    return endpoint_client_ ? endpoint_client_->encountered_error() : false;
  }

  // The handler is kept by the endpoint client, so setting one configures the pointer. An unbound
  // pointer gets no client and fails the DCHECK.
  void set_connection_error_handler(const base::Closure& error_handler) {
    ConfigureProxyIfNecessary();
    DCHECK(endpoint_client_);
    endpoint_client_->set_connection_error_handler(error_handler);
  }

  void set_connection_error_with_reason_handler(
      const InterfaceEndpointClient::ConnectionErrorWithReasonCallback& error_handler) {
    ConfigureProxyIfNecessary();
    DCHECK(endpoint_client_);
    endpoint_client_->set_connection_error_with_reason_handler(error_handler);
  }

  InterfacePtrInfo<Interface> PassInterface() {
    endpoint_client_.reset();
    proxy_.reset();
    // Once the router exists it owns the pipe and handle_ is empty; before that handle_ still has
    // it. The router's PassMessagePipe expects that no associated endpoints are left.
    ScopedMessagePipeHandle handle = router_ ? router_->PassMessagePipe() : std::move(handle_);
    router_ = nullptr;
    runner_ = nullptr;
    // Saved before the reset: a version of 3 leaves with the pipe, and the next Bind finds 0.
    const uint32_t version = version_;
    version_ = 0;
    return InterfacePtrInfo<Interface>(std::move(handle), version);
  }

  // Making the router empties handle_, so the client stands for the configured state.
  bool is_bound() const { return handle_.is_valid() || endpoint_client_; }

 private:
  // Does nothing when unbound, so proxy_ may still be null on return.
  void ConfigureProxyIfNecessary() {
    if (proxy_) {
      DCHECK(router_);
      DCHECK(endpoint_client_);
      return;
    }
    if (!handle_.is_valid())
      return;

    // The third argument makes ids created at this end carry the namespace bit, which keeps them
    // apart from those of a router built with false. runner_ is copied here and moved into the
    // client below, its last use.
    router_ = new MultiplexRouter(std::move(handle_), RouterConfigFor<Interface>(), true, runner_);
    router_->SetMasterInterfaceName(Interface::Name_);
    endpoint_client_.reset(new InterfaceEndpointClient(
        router_->CreateLocalEndpointHandle(kMasterInterfaceId), nullptr,
        std::unique_ptr<MessageReceiver>(new typename Interface::ResponseValidator_()), false,
        std::move(runner_), 0u));
    // The proxy sends through the client by raw pointer, so it must not be used once the client is
    // gone.
    proxy_.reset(new Proxy(endpoint_client_.get()));
  }

  scoped_refptr<MultiplexRouter> router_;
  std::unique_ptr<InterfaceEndpointClient> endpoint_client_;
  std::unique_ptr<Proxy> proxy_;
  // Held until the proxy is configured.
  ScopedMessagePipeHandle handle_;
  scoped_refptr<base::SingleThreadTaskRunner> runner_;
  uint32_t version_ = 0;
};

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_INTERFACE_PTR_STATE_H_

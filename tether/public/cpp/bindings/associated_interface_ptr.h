/*
 * Gives the calling side of an associated interface a pointer-like object. Bind consumes an
 * unbound endpoint and its version, builds an endpoint client on the endpoint and a proxy on top
 * of that client, and operator-> then hands out the proxy. The public class owns one state object
 * at a time and forwards to it. Rebinding never reuses a state: reset installs a fresh one first,
 * since a state accepts a single Bind.
 */
#ifndef TETHER_PUBLIC_CPP_BINDINGS_ASSOCIATED_INTERFACE_PTR_H_
#define TETHER_PUBLIC_CPP_BINDINGS_ASSOCIATED_INTERFACE_PTR_H_

#include <stdint.h>

#include <memory>
#include <utility>

#include "base/logging.h"
#include "base/threading/thread_task_runner_handle.h"
#include "tether/public/cpp/bindings/associated_interface_ptr_info.h"
#include "tether/public/cpp/bindings/interface_endpoint_client.h"

namespace tether {
namespace internal {

// The calling end of an associated interface; made at bind time.
template <typename Interface>
class AssociatedInterfacePtrState {
 public:
  using Proxy = typename Interface::Proxy_;

  AssociatedInterfacePtrState() = default;
  AssociatedInterfacePtrState(const AssociatedInterfacePtrState&) = delete;
  AssociatedInterfacePtrState& operator=(const AssociatedInterfacePtrState&) = delete;
  ~AssociatedInterfacePtrState() {
    // Members would otherwise go in reverse order, proxy first. Resetting by hand ends the
    // endpoint client while the proxy object still exists.
    endpoint_client_.reset();
    proxy_.reset();
  }

  void Bind(AssociatedInterfacePtrInfo<Interface> info,
            scoped_refptr<base::SingleThreadTaskRunner> runner) {
    // A state goes from empty to bound once; AssociatedInterfacePtr::Bind meets this by calling
    // reset() first.
    DCHECK(!endpoint_client_);
    DCHECK(!proxy_);
    DCHECK_EQ(0u, version_);
    DCHECK(info.is_valid());

    version_ = info.version();
    // The calling end passes no receiver for incoming requests, and what comes back is checked
    // with the interface's response validator.
    endpoint_client_.reset(new InterfaceEndpointClient(
        info.PassHandle(), nullptr,
        std::unique_ptr<MessageReceiver>(new typename Interface::ResponseValidator_()), false,
        std::move(runner), 0u));
    // The proxy gets a plain pointer to the client, so the client has to be created before it.
    proxy_.reset(new Proxy(endpoint_client_.get()));
  }

  Proxy* instance() { return proxy_.get(); }
  uint32_t version() const { return version_; }
  bool is_bound() const { return !!endpoint_client_; }

  void set_connection_error_handler(const base::Closure& error_handler) {
    DCHECK(endpoint_client_);
    endpoint_client_->set_connection_error_handler(error_handler);
  }

 private:
  std::unique_ptr<InterfaceEndpointClient> endpoint_client_;
  std::unique_ptr<Proxy> proxy_;
  uint32_t version_ = 0;
};

}  // namespace internal

// Calls an associated interface whose messages share the pipe of the
// interface it travelled on; used on one thread.
template <typename Interface>
class AssociatedInterfacePtr {
 public:
  using Proxy = typename Interface::Proxy_;

  AssociatedInterfacePtr() = default;
  AssociatedInterfacePtr(const AssociatedInterfacePtr&) = delete;
  AssociatedInterfacePtr& operator=(const AssociatedInterfacePtr&) = delete;

  // Drops any earlier endpoint first; an invalid |info| leaves this unbound.
  void Bind(AssociatedInterfacePtrInfo<Interface> info,
            scoped_refptr<base::SingleThreadTaskRunner> runner =
                base::ThreadTaskRunnerHandle::Get()) {
    // This runs before the validity check, so an invalid |info| still drops the old endpoint.
    reset();
    if (info.is_valid())
      state_->Bind(std::move(info), std::move(runner));
  }

  bool is_bound() const { return state_->is_bound(); }
  explicit operator bool() const { return is_bound(); }

  // Null until a valid Bind, and null again after reset(), so check is_bound() before using
  // operator->.
  Proxy* get() const { return state_->instance(); }
  Proxy* operator->() const { return get(); }

  void set_connection_error_handler(const base::Closure& error_handler) {
    state_->set_connection_error_handler(error_handler);
  }

  // Replaces the state rather than clearing it, so |state_| is never null and the forwarding
  // methods need no check.
  void reset() { state_.reset(new internal::AssociatedInterfacePtrState<Interface>()); }

 private:
  std::unique_ptr<internal::AssociatedInterfacePtrState<Interface>> state_{
      new internal::AssociatedInterfacePtrState<Interface>()};
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_ASSOCIATED_INTERFACE_PTR_H_

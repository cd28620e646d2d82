/*
 * Connects an implementation of an interface to an endpoint that shares its pipe with other
 * interfaces. The template supplies what depends on the interface (stub, validator, version) and
 * the base class owns the client, whose presence is what being bound means. Incoming requests go
 * from the client to the stub and on to the implementation.
 */
#ifndef TETHER_PUBLIC_CPP_BINDINGS_ASSOCIATED_BINDING_H_
#define TETHER_PUBLIC_CPP_BINDINGS_ASSOCIATED_BINDING_H_

#include <stdint.h>

#include <memory>
#include <utility>

#include "base/memory/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/threading/thread_task_runner_handle.h"
#include "tether/public/cpp/bindings/associated_interface_ptr_info.h"
#include "tether/public/cpp/bindings/interface_endpoint_client.h"
#include "tether/public/cpp/bindings/scoped_interface_endpoint_handle.h"

namespace tether {

// The non-template core of an associated binding.
class AssociatedBindingBase {
 public:
  AssociatedBindingBase();
  AssociatedBindingBase(const AssociatedBindingBase&) = delete;
  AssociatedBindingBase& operator=(const AssociatedBindingBase&) = delete;
  ~AssociatedBindingBase();

  bool is_bound() const { return !!endpoint_client_; }

  // Call this after each Bind: the handler belongs to the current client, and a later Bind or
  // Close drops it.
  void set_connection_error_handler(const base::Closure& error_handler) {
    DCHECK(is_bound());
    endpoint_client_->set_connection_error_handler(error_handler);
  }

  // Does nothing when already unbound, and Bind may be called again afterwards.
  void Close() { endpoint_client_.reset(); }

 protected:
  // An invalid |handle| leaves this unbound.
  void BindImpl(ScopedInterfaceEndpointHandle handle,
                MessageReceiverWithResponderStatus* receiver,
                std::unique_ptr<MessageReceiver> payload_validator,
                bool expect_sync_requests,
                scoped_refptr<base::SingleThreadTaskRunner> runner,
                uint32_t interface_version);

  std::unique_ptr<InterfaceEndpointClient> endpoint_client_;
};

template <typename Interface>
class AssociatedBinding : public AssociatedBindingBase {
 public:
  // The sink is set once, so binding again changes the endpoint but not the implementation.
  explicit AssociatedBinding(Interface* impl) { stub_.set_sink(impl); }

  // The default |runner| is evaluated at each call, so it is the calling thread's. An invalid
  // request leaves the binding unbound.
  void Bind(AssociatedInterfaceRequest<Interface> request,
            scoped_refptr<base::SingleThreadTaskRunner> runner =
                base::ThreadTaskRunnerHandle::Get()) {
    // The client is given the address of stub_, which is one reason a binding must stay where it
    // is; copying is deleted in the base class.
    BindImpl(request.PassHandle(), &stub_,
             std::unique_ptr<MessageReceiver>(new typename Interface::RequestValidator_()),
             Interface::HasSyncMethods_, std::move(runner), Interface::Version_);
  }

  void Bind(AssociatedInterfacePtrInfo<Interface>* ptr_info,
            scoped_refptr<base::SingleThreadTaskRunner> runner =
                base::ThreadTaskRunnerHandle::Get()) {
    Bind(MakeRequest(ptr_info), std::move(runner));
  }

 private:
  typename Interface::Stub_ stub_;
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_ASSOCIATED_BINDING_H_

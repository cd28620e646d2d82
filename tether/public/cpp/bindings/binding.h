/*
 * Connects an implementation to one end of a message pipe and forwards binding, closing and error
 * reporting to a shared binding state. A pipe can come from an existing request, or Bind can
 * create one and give its other end to an interface pointer. Error handlers live on the endpoint
 * client, which is why they are installed after binding.
 */
#ifndef TETHER_PUBLIC_CPP_BINDINGS_BINDING_H_
#define TETHER_PUBLIC_CPP_BINDINGS_BINDING_H_

#include <string>
#include <utility>

#include "base/callback.h"
#include "base/logging.h"
#include "base/threading/thread_task_runner_handle.h"
#include "tether/public/cpp/bindings/interface_ptr.h"
#include "tether/public/cpp/bindings/interface_request.h"
#include "tether/public/cpp/bindings/lib/binding_state.h"

namespace tether {

// Serves an implementation (held by plain pointer) on one pipe.
template <typename Interface>
class Binding {
 public:
  // Leaves the binding unbound until Bind is called. The implementation is not owned, so the
  // caller must keep it alive while messages can still reach it.
  explicit Binding(Interface* impl) : internal_state_(impl) {}
  Binding(Interface* impl,
          InterfaceRequest<Interface> request,
          scoped_refptr<base::SingleThreadTaskRunner> runner =
              base::ThreadTaskRunnerHandle::Get())
      : Binding(impl) {
    Bind(std::move(request), std::move(runner));
  }
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

  void Bind(InterfaceRequest<Interface> request,
            scoped_refptr<base::SingleThreadTaskRunner> runner =
                base::ThreadTaskRunnerHandle::Get()) {
    internal_state_.Bind(request.PassMessagePipe(), std::move(runner));
  }

  // A new pipe: |ptr| is bound to one end and this binding to the other.
  void Bind(InterfacePtr<Interface>* ptr,
            scoped_refptr<base::SingleThreadTaskRunner> runner =
                base::ThreadTaskRunnerHandle::Get()) {
    MessagePipe pipe;
    // |runner| is passed by copy here because the next line still needs it; moving it here would
    // leave the binding with a null runner.
    ptr->Bind(InterfacePtrInfo<Interface>(std::move(pipe.handle0), 0u), runner);
    internal_state_.Bind(std::move(pipe.handle1), std::move(runner));
  }

  void Close() { internal_state_.Close(); }
  // |custom_reason| and |description| are meant for the other end, which can read them with a
  // connection error handler that takes a reason.
  void CloseWithReason(uint32_t custom_reason, const std::string& description) {
    internal_state_.CloseWithReason(custom_reason, description);
  }

  void set_connection_error_handler(const base::Closure& error_handler) {
    // The handler is stored on the endpoint client rather than in this object, so it has to be set
    // after Bind.
    DCHECK(is_bound());
    internal_state_.endpoint_client()->set_connection_error_handler(error_handler);
  }
  void set_connection_error_with_reason_handler(
      const InterfaceEndpointClient::ConnectionErrorWithReasonCallback& error_handler) {
    DCHECK(is_bound());
    internal_state_.endpoint_client()->set_connection_error_with_reason_handler(error_handler);
  }

  bool is_bound() const { return internal_state_.is_bound(); }

 private:
  internal::BindingState<Interface> internal_state_;
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_BINDING_H_

/*
 * Ties an implementation's life to its connection: the binding is heap-allocated, and its creator
 * gets a weak pointer that goes null once the binding deletes itself. A connection error runs the
 * user's handler, if one is set, and then takes the same path as an explicit Close().
 */
#ifndef TETHER_PUBLIC_CPP_BINDINGS_STRONG_BINDING_H_
#define TETHER_PUBLIC_CPP_BINDINGS_STRONG_BINDING_H_

#include <memory>
#include <string>
#include <utility>

#include "base/bind.h"
#include "base/callback.h"
#include "base/memory/weak_ptr.h"
#include "tether/public/cpp/bindings/binding.h"
#include "tether/public/cpp/bindings/interface_request.h"

namespace tether {

// A binding that owns its implementation and deletes both when the
// connection fails or it is closed.
template <typename Interface>
class StrongBinding {
 public:
  static base::WeakPtr<StrongBinding> Create(std::unique_ptr<Interface> impl,
                                             InterfaceRequest<Interface> request) {
    // No owner is kept; the object lives until Close() deletes it. The private constructor keeps
    // it off the stack, where that delete would be invalid.
    StrongBinding* binding = new StrongBinding(std::move(impl), std::move(request));
    return binding->weak_factory_.GetWeakPtr();
  }

  StrongBinding(const StrongBinding&) = delete;
  StrongBinding& operator=(const StrongBinding&) = delete;

  void set_connection_error_handler(const base::Closure& error_handler) {
    connection_error_handler_ = error_handler;
    // Setting one handler clears the other, so only the latest one set can run.
    connection_error_with_reason_handler_.Reset();
  }
  void set_connection_error_with_reason_handler(
      const InterfaceEndpointClient::ConnectionErrorWithReasonCallback& error_handler) {
    connection_error_with_reason_handler_ = error_handler;
    connection_error_handler_.Reset();
  }

  Interface* impl() { return impl_.get(); }

  // Deletes this.
  void Close() {
    // Done before the delete, so code run by the members' destructors already sees null weak
    // pointers.
    weak_factory_.InvalidateWeakPtrs();
    delete this;
  }

 private:
  StrongBinding(std::unique_ptr<Interface> impl, InterfaceRequest<Interface> request)
      : impl_(std::move(impl)), binding_(impl_.get(), std::move(request)), weak_factory_(this) {
    // Unretained because binding_ is a member and is destroyed with this object.
    binding_.set_connection_error_with_reason_handler(
        base::Bind(&StrongBinding::OnConnectionError, base::Unretained(this)));
  }

  ~StrongBinding() = default;

  void OnConnectionError(uint32_t custom_reason, const std::string& description) {
    if (!connection_error_handler_.is_null())
      connection_error_handler_.Run();
    else if (!connection_error_with_reason_handler_.is_null())
      connection_error_with_reason_handler_.Run(custom_reason, description);
    // The handler ran while the implementation was still alive; both go only now.
    Close();
  }

  // Must be declared before binding_, which is given its raw pointer: it is then built first and
  // destroyed after the binding.
  std::unique_ptr<Interface> impl_;
  base::Closure connection_error_handler_;
  InterfaceEndpointClient::ConnectionErrorWithReasonCallback connection_error_with_reason_handler_;
  Binding<Interface> binding_;
  base::WeakPtrFactory<StrongBinding> weak_factory_;
};

template <typename Interface, typename Impl>
base::WeakPtr<StrongBinding<Interface>> MakeStrongBinding(std::unique_ptr<Impl> impl,
                                                          InterfaceRequest<Interface> request) {
  return StrongBinding<Interface>::Create(std::move(impl), std::move(request));
}

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_STRONG_BINDING_H_

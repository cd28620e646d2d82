/*
 * Holds the calling end of an interface pipe as an object that can be moved but not copied.
 * Everything it knows sits in one InterfacePtrState; moving, resetting and passing the interface
 * on all work by swapping that state with another. It must be bound, directly or through
 * MakeRequest, before calls are made through it.
 */
#ifndef TETHER_PUBLIC_CPP_BINDINGS_INTERFACE_PTR_H_
#define TETHER_PUBLIC_CPP_BINDINGS_INTERFACE_PTR_H_

#include <stdint.h>

#include <utility>

#include "base/callback.h"
#include "base/logging.h"
#include "base/threading/thread_task_runner_handle.h"
#include "tether/public/cpp/bindings/interface_ptr_info.h"
#include "tether/public/cpp/bindings/interface_request.h"
#include "tether/public/cpp/bindings/lib/interface_ptr_state.h"

namespace tether {

// Calls an interface through a pipe; used on one thread.
template <typename Interface>
class InterfacePtr {
 public:
  using Proxy = typename Interface::Proxy_;

  InterfacePtr() = default;
  InterfacePtr(InterfacePtr&& other) { internal_state_.Swap(&other.internal_state_); }
  InterfacePtr& operator=(InterfacePtr&& other) {
    // Resetting first means that the other pointer receives an empty state in the swap, not the
    // old pipe.
    reset();
    internal_state_.Swap(&other.internal_state_);
    return *this;
  }
  InterfacePtr(const InterfacePtr&) = delete;
  InterfacePtr& operator=(const InterfacePtr&) = delete;

  // Closes the old pipe first; an invalid |info| leaves this unbound.
  void Bind(InterfacePtrInfo<Interface> info,
            scoped_refptr<base::SingleThreadTaskRunner> runner =
                base::ThreadTaskRunnerHandle::Get()) {
    reset();
    if (info.is_valid())
      internal_state_.Bind(std::move(info), std::move(runner));
  }

  bool is_bound() const { return internal_state_.is_bound(); }
  explicit operator bool() const { return is_bound(); }

  Proxy* get() const { return internal_state_.instance(); }
  Proxy* operator->() const { return get(); }

  uint32_t version() const { return internal_state_.version(); }

  bool encountered_error() const { return internal_state_.encountered_error(); }

  // Kept with the current state, so reset and Bind discard it; set it again after each Bind.
  void set_connection_error_handler(const base::Closure& error_handler) {
    internal_state_.set_connection_error_handler(error_handler);
  }
  void set_connection_error_with_reason_handler(
      const InterfaceEndpointClient::ConnectionErrorWithReasonCallback& error_handler) {
    internal_state_.set_connection_error_with_reason_handler(error_handler);
  }

  // No associated endpoints and no replies may be outstanding.
  InterfacePtrInfo<Interface> PassInterface() {
    DCHECK(!internal_state_.HasAssociatedInterfaces());
    DCHECK(!internal_state_.has_pending_callbacks());
    // Swapped into a local, which leaves this pointer unbound and ready for another Bind.
    State state;
    internal_state_.Swap(&state);
    return state.PassInterface();
  }

  void reset() {
    // Swapped out before it is destroyed, so this pointer already reads as unbound while the old
    // state is torn down.
    State doomed;
    internal_state_.Swap(&doomed);
  }

 private:
  using State = internal::InterfacePtrState<Interface>;
  // Mutable lets const accessors such as get() call state methods that may modify it.
  mutable State internal_state_;
};

// A new pipe: |ptr| is bound to one end, the request keeps the other.
template <typename Interface>
InterfaceRequest<Interface> MakeRequest(InterfacePtr<Interface>* ptr,
                                        scoped_refptr<base::SingleThreadTaskRunner> runner =
                                            base::ThreadTaskRunnerHandle::Get()) {
  MessagePipe pipe;
  // Bind closes whatever pipe the pointer held before. The version is given as 0, since nothing is
  // known of the other end yet.
  ptr->Bind(InterfacePtrInfo<Interface>(std::move(pipe.handle0), 0u), std::move(runner));
  return InterfaceRequest<Interface>(std::move(pipe.handle1));
}

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_INTERFACE_PTR_H_

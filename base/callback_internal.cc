#include "base/callback_internal.h"

#include "base/logging.h"

namespace base {
namespace internal {

namespace {
bool ReturnFalse(const BindStateBase*) {
  return false;
}
}  // namespace

BindStateBase::BindStateBase(InvokeFuncStorage polymorphic_invoke,
                             void (*destructor)(const BindStateBase*))
    : BindStateBase(polymorphic_invoke, destructor, &ReturnFalse) {}

BindStateBase::BindStateBase(InvokeFuncStorage polymorphic_invoke,
                             void (*destructor)(const BindStateBase*),
                             bool (*is_cancelled)(const BindStateBase*))
    : invoke_fn_(polymorphic_invoke),
      ref_count_(0),
      destroy_fn_(destructor),
      is_cancelled_fn_(is_cancelled) {}

void CallbackBase<CopyMode::MoveOnly>::Reset() {
  // Empty the holder before the state goes, so that code run by the bound
  // arguments' destructors sees a null callback.
  scoped_refptr<BindStateBase> doomed;
  doomed.swap(bind_state_);
}

bool CallbackBase<CopyMode::MoveOnly>::IsCancelled() const {
  DCHECK(bind_state_);
  return bind_state_->IsCancelled();
}

bool CallbackBase<CopyMode::MoveOnly>::EqualsInternal(const CallbackBase& other) const {
  return bind_state_ == other.bind_state_;
}

CallbackBase<CopyMode::MoveOnly>::CallbackBase(BindStateBase* bind_state)
    : bind_state_(bind_state) {
  // A fresh state may be wrapped only once.
  DCHECK(!bind_state_.get() || bind_state_->ref_count_ == 1);
}

}  // namespace internal
}  // namespace base

#ifndef BASE_CANCELABLE_CALLBACK_H_
#define BASE_CANCELABLE_CALLBACK_H_

#include <utility>

#include "base/bind.h"
#include "base/callback.h"
#include "base/logging.h"
#include "base/macros.h"
#include "base/memory/weak_ptr.h"

namespace base {

// Wraps a callback so that it can be cancelled: callback() hands out a
// forwarder that runs the wrapped callback only while this object exists
// and has been neither reset nor cancelled since. A forwarder already bound
// into a posted task then does nothing, and the task runner sees it as
// cancelled. The wrapped callback may cancel or reset this object while it
// runs.
template <typename Signature>
class CancelableCallback;

template <typename... Args>
class CancelableCallback<void(Args...)> {
 public:
  using CallbackType = Callback<void(Args...)>;

  CancelableCallback() : weak_factory_(this) {}

  explicit CancelableCallback(const CallbackType& callback)
      : callback_(callback), weak_factory_(this) {
    DCHECK(!callback.is_null());
    InitializeForwarder();
  }

  // Invalidates the forwarders.
  ~CancelableCallback() {}

  // Drops the wrapped callback; every forwarder handed out does nothing.
  void Cancel() {
    weak_factory_.InvalidateWeakPtrs();
    forwarder_.Reset();
    callback_.Reset();
  }

  bool IsCancelled() const { return callback_.is_null(); }

  // Cancels what was wrapped and wraps `callback`.
  void Reset(const CallbackType& callback) {
    DCHECK(!callback.is_null());
    Cancel();
    InitializeForwarder();
    callback_ = callback;
  }

  // The forwarder to post; null while nothing is wrapped.
  const CallbackType& callback() const { return forwarder_; }

 private:
  void Forward(Args... args) {
    // A local reference: Cancel or Reset from inside must not destroy the
    // callback while it runs.
    CallbackType callback = callback_;
    callback.Run(std::forward<Args>(args)...);
  }

  void InitializeForwarder() {
    forwarder_ = Bind(&CancelableCallback::Forward, weak_factory_.GetWeakPtr());
  }

  CallbackType forwarder_;
  CallbackType callback_;
  WeakPtrFactory<CancelableCallback> weak_factory_;

  DISALLOW_COPY_AND_ASSIGN(CancelableCallback);
};

using CancelableClosure = CancelableCallback<void()>;

}  // namespace base

#endif  // BASE_CANCELABLE_CALLBACK_H_

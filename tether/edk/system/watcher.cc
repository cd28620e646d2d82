/*
 * Turns signal state changes into callback runs in two steps. A notification only queues a
 * finalizer on the current RequestContext, so one must be active on the thread; the callback runs
 * later through MaybeInvokeCallback, where the lock orders it against Cancel.
 */
#include "tether/edk/system/watcher.h"

#include "tether/edk/system/request_context.h"

namespace tether {
namespace edk {

Watcher::Watcher(TetherHandleSignals signals, const WatchCallback& callback)
    : signals_(signals), callback_(callback) {}

Watcher::~Watcher() = default;

void Watcher::NotifyForStateChange(const HandleSignalsState& state) {
  RequestContext* context = RequestContext::current();
  if (state.satisfies(signals_))
    context->AddWatchNotifyFinalizer(this, TETHER_RESULT_OK, state);
  else if (!state.can_satisfy(signals_))
    context->AddWatchNotifyFinalizer(this, TETHER_RESULT_FAILED_PRECONDITION, state);
}

void Watcher::NotifyClosed() {
  RequestContext::current()->AddWatchNotifyFinalizer(this, TETHER_RESULT_CANCELLED,
                                                     HandleSignalsState());
}

void Watcher::MaybeInvokeCallback(TetherResult result,
                                  const HandleSignalsState& state,
                                  TetherWatchNotificationFlags flags) {
  // Held across the callback, so once Cancel returns no callback is running or can start. The
  // callback must not call Cancel on this watcher itself, as the lock is not recursive.
  base::AutoLock lock(lock_);
  if (is_cancelled_)
    return;
  callback_.Run(result, state, flags);
}

void Watcher::Cancel() {
  base::AutoLock lock(lock_);
  is_cancelled_ = true;
}

}  // namespace edk
}  // namespace tether

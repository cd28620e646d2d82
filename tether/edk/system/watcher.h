#ifndef TETHER_EDK_SYSTEM_WATCHER_H_
#define TETHER_EDK_SYSTEM_WATCHER_H_

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "tether/edk/system/handle_signals_state.h"
#include "tether/public/c/system/types.h"

namespace tether {
namespace edk {

// One TetherWatch registration. Its notifications are queued on the current
// request context and run when that context ends, never under the watched
// dispatcher's lock.
class Watcher : public base::RefCountedThreadSafe<Watcher> {
 public:
  using WatchCallback = base::Callback<void(TetherResult,
                                            const HandleSignalsState&,
                                            TetherWatchNotificationFlags)>;

  Watcher(TetherHandleSignals signals, const WatchCallback& callback);
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;

  // Queues OK when |state| satisfies the signals, FAILED_PRECONDITION when it
  // never can, nothing otherwise.
  void NotifyForStateChange(const HandleSignalsState& state);
  void NotifyClosed();

  // Runs the callback, with the watcher's lock held, unless cancelled.
  void MaybeInvokeCallback(TetherResult result,
                           const HandleSignalsState& state,
                           TetherWatchNotificationFlags flags);
  void Cancel();

 private:
  friend class base::RefCountedThreadSafe<Watcher>;
  ~Watcher();

  const TetherHandleSignals signals_;
  const WatchCallback callback_;
  base::Lock lock_;
  bool is_cancelled_ = false;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_WATCHER_H_

#ifndef TETHER_EDK_SYSTEM_WATCHER_SET_H_
#define TETHER_EDK_SYSTEM_WATCHER_SET_H_

#include <stdint.h>

#include <unordered_map>

#include "base/memory/ref_counted.h"
#include "tether/edk/system/handle_signals_state.h"
#include "tether/edk/system/watcher.h"

namespace tether {
namespace edk {

// The watches of one dispatcher, keyed by the caller's context. Used under
// that dispatcher's lock.
class WatcherSet {
 public:
  WatcherSet();
  WatcherSet(const WatcherSet&) = delete;
  WatcherSet& operator=(const WatcherSet&) = delete;
  ~WatcherSet();

  // ALREADY_EXISTS for a context in use, FAILED_PRECONDITION when |current|
  // can never satisfy |signals|. A new watch is notified of |current| at once.
  TetherResult Add(TetherHandleSignals signals,
                   const Watcher::WatchCallback& callback,
                   uintptr_t context,
                   const HandleSignalsState& current);
  // INVALID_ARGUMENT for an unknown context.
  TetherResult Remove(uintptr_t context);

  void NotifyForStateChange(const HandleSignalsState& state);
  void NotifyClosed();

  bool empty() const { return watchers_.empty(); }

 private:
  std::unordered_map<uintptr_t, scoped_refptr<Watcher>> watchers_;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_WATCHER_SET_H_

#ifndef TETHER_EDK_SYSTEM_AWAKABLE_LIST_H_
#define TETHER_EDK_SYSTEM_AWAKABLE_LIST_H_

#include <stdint.h>

#include <vector>

#include "tether/edk/system/handle_signals_state.h"
#include "tether/edk/system/watcher_set.h"

namespace tether {
namespace edk {

class Awakable;

// The waiters and watches of one waitable dispatcher. Used under that
// dispatcher's lock.
class AwakableList {
 public:
  AwakableList();
  AwakableList(const AwakableList&) = delete;
  AwakableList& operator=(const AwakableList&) = delete;
  ~AwakableList();

  void AwakeForStateChange(const HandleSignalsState& state);
  // Wakes everything with CANCELLED and forgets it; watches hear of the close.
  void CancelAll();
  void Add(Awakable* awakable, TetherHandleSignals signals, uintptr_t context);
  void Remove(Awakable* awakable);

  TetherResult AddWatcher(TetherHandleSignals signals,
                          const Watcher::WatchCallback& callback,
                          uintptr_t context,
                          const HandleSignalsState& current_state);
  TetherResult RemoveWatcher(uintptr_t context);

  // Nobody waits or watches: a state change has no one to tell.
  bool empty() const { return awakables_.empty() && watchers_.empty(); }

  // Whether a state change could reach anyone: a watcher, or an awakable
  // not yet woken. One already woken keeps its registration but takes no
  // later wake (see Awakable).
  bool HasAnyoneToWake() const { return num_unwoken_ > 0 || !watchers_.empty(); }

 private:
  struct AwakeInfo {
    Awakable* awakable;
    TetherHandleSignals signals;
    uintptr_t context;
    bool woken;
  };

  std::vector<AwakeInfo> awakables_;
  // Registrations in |awakables_| whose Awake has not been called.
  size_t num_unwoken_ = 0;
  WatcherSet watchers_;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_AWAKABLE_LIST_H_

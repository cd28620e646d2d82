/*
 * Keeps watches by context and passes a state change or close on to each of them. Callbacks are
 * queued on the current RequestContext instead of run here, so none can change the map during a
 * walk over it.
 */
#include "tether/edk/system/watcher_set.h"

#include "tether/edk/system/request_context.h"

namespace tether {
namespace edk {

WatcherSet::WatcherSet() = default;

WatcherSet::~WatcherSet() = default;

TetherResult WatcherSet::Add(TetherHandleSignals signals,
                             const Watcher::WatchCallback& callback,
                             uintptr_t context,
                             const HandleSignalsState& current) {
  // Checked first, so a context in use gives ALREADY_EXISTS even when the new signals could never
  // be satisfied.
  if (watchers_.count(context))
    return TETHER_RESULT_ALREADY_EXISTS;
  if (!current.can_satisfy(signals))
    return TETHER_RESULT_FAILED_PRECONDITION;

  scoped_refptr<Watcher> watcher(new Watcher(signals, callback));
  watchers_.emplace(context, watcher);
  watcher->NotifyForStateChange(current);
  return TETHER_RESULT_OK;
}

TetherResult WatcherSet::Remove(uintptr_t context) {
  auto it = watchers_.find(context);
  if (it == watchers_.end())
    return TETHER_RESULT_INVALID_ARGUMENT;
  // Has to come before the erase, which invalidates |it| and drops the map's reference.
  RequestContext::current()->AddWatchCancelFinalizer(it->second);
  watchers_.erase(it);
  return TETHER_RESULT_OK;
}

void WatcherSet::NotifyForStateChange(const HandleSignalsState& state) {
  for (const auto& entry : watchers_)
    entry.second->NotifyForStateChange(state);
}

void WatcherSet::NotifyClosed() {
  for (const auto& entry : watchers_)
    entry.second->NotifyClosed();
}

}  // namespace edk
}  // namespace tether

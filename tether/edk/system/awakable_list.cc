/*
 * Keeps who is waiting on a dispatcher's state and tells them when it changes or ends. A state
 * change goes first to the registered awakables, which may ask to be dropped, and then to the
 * watchers; cancelling follows the same order and forgets the awakables. Alongside runs a count of
 * registrations not yet woken, raised by Add and lowered by waking, removal or cancelling.
 */
#include "tether/edk/system/awakable_list.h"

#include <algorithm>

#include "base/logging.h"
#include "tether/edk/system/awakable.h"

namespace tether {
namespace edk {

AwakableList::AwakableList() = default;

AwakableList::~AwakableList() {
  CHECK(awakables_.empty());
}

void AwakableList::AwakeForStateChange(const HandleSignalsState& state) {
  // A dropped registration is swapped with the last live one, which is then
  // examined at the same position.
  auto last = awakables_.end();
  for (auto it = awakables_.begin(); it < last;) {
    bool keep = true;
    bool called = true;
    if (state.satisfies(it->signals))
      keep = it->awakable->Awake(TETHER_RESULT_OK, it->context);
    else if (!state.can_satisfy(it->signals))
      keep = it->awakable->Awake(TETHER_RESULT_FAILED_PRECONDITION, it->context);
    else
      called = false;
    // A kept registration can be called again by later changes but leaves the count only once;
    // taking it off twice would wrap the unsigned total.
    if (called && !it->woken) {
      it->woken = true;
      --num_unwoken_;
    }

    if (!keep) {
      --last;
      std::swap(*it, *last);
    } else {
      ++it;
    }
  }
  awakables_.erase(last, awakables_.end());
  watchers_.NotifyForStateChange(state);
}

void AwakableList::CancelAll() {
  for (const AwakeInfo& info : awakables_)
    info.awakable->Awake(TETHER_RESULT_CANCELLED, info.context);
  awakables_.clear();
  num_unwoken_ = 0;
  watchers_.NotifyClosed();
}

void AwakableList::Add(Awakable* awakable, TetherHandleSignals signals, uintptr_t context) {
  awakables_.push_back({awakable, signals, context, false});
  ++num_unwoken_;
}

void AwakableList::Remove(Awakable* awakable) {
  awakables_.erase(std::remove_if(awakables_.begin(), awakables_.end(),
                                  [this, awakable](const AwakeInfo& info) {
                                    if (info.awakable != awakable)
                                      return false;
                                    // A woken registration already left the count in
                                    // AwakeForStateChange. An awakable added several times loses
                                    // all its entries here, each settled on its own.
                                    if (!info.woken)
                                      --num_unwoken_;
                                    return true;
                                  }),
                   awakables_.end());
}

TetherResult AwakableList::AddWatcher(TetherHandleSignals signals,
                                      const Watcher::WatchCallback& callback,
                                      uintptr_t context,
                                      const HandleSignalsState& current_state) {
  return watchers_.Add(signals, callback, context, current_state);
}

TetherResult AwakableList::RemoveWatcher(uintptr_t context) {
  return watchers_.Remove(context);
}

}  // namespace edk
}  // namespace tether

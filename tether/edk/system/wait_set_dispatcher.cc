/*
 * Collects wake-ups from many dispatchers into one queue and hands them out in batches. A
 * registration fires once: Waiter passes it to WakeDispatcher, which queues the key and wakes
 * whoever waits on the set itself. GetReadyDispatchers moves queued keys to the processed list and
 * registers them again on its next call, so a dispatcher that stays ready keeps being reported.
 * Calls into other dispatchers are made without the two inner locks, because a wake-up arrives
 * while its sender may hold its own lock.
 */
#include "tether/edk/system/wait_set_dispatcher.h"

#include <algorithm>

#include "base/logging.h"

namespace tether {
namespace edk {

// |context| is the dispatcher's key in the map, not the caller's context. Returning false gives up
// the registration, which GetReadyDispatchers later renews.
bool WaitSetDispatcher::Waiter::Awake(TetherResult result, uintptr_t context) {
  wait_set_->WakeDispatcher(result, context);
  return false;
}

WaitSetDispatcher::WaitSetDispatcher() : waiter_(new Waiter(this)) {}

// Close empties these containers, so a set that still has members must be closed before its last
// reference goes.
WaitSetDispatcher::~WaitSetDispatcher() {
  CHECK(waiting_dispatchers_.empty());
  CHECK(awoken_queue_.empty());
  CHECK(processed_dispatchers_.empty());
}

Dispatcher::Type WaitSetDispatcher::GetType() const {
  return Type::WAIT_SET;
}

TetherResult WaitSetDispatcher::Close() {
  base::AutoLock lock(lock_);
  if (is_closed_)
    return TETHER_RESULT_INVALID_ARGUMENT;
  is_closed_ = true;

  {
    // Released before the loop below. A member being signalled can hold its own lock and wait for
    // this one in WakeDispatcher, while RemoveAwakable waits for the member's lock; holding both
    // would deadlock.
    base::AutoLock awakable_locker(awakable_lock_);
    awakable_list_.CancelAll();
  }
  for (const auto& entry : waiting_dispatchers_)
    entry.second.dispatcher->RemoveAwakable(waiter_.get(), nullptr);
  waiting_dispatchers_.clear();

  // Cleared last, because a member can still queue a wake-up until its RemoveAwakable has
  // returned.
  base::AutoLock awoken_locker(awoken_lock_);
  awoken_queue_.clear();
  processed_dispatchers_.clear();
  return TETHER_RESULT_OK;
}

TetherResult WaitSetDispatcher::AddWaitingDispatcher(const scoped_refptr<Dispatcher>& dispatcher,
                                                     TetherHandleSignals signals,
                                                     uintptr_t context) {
  // Adding the set to itself would call its own AddAwakable with |lock_| already held.
  if (dispatcher.get() == this)
    return TETHER_RESULT_INVALID_ARGUMENT;

  base::AutoLock lock(lock_);
  if (is_closed_)
    return TETHER_RESULT_INVALID_ARGUMENT;
  // The map entry holds a reference, so the address cannot be reused by another dispatcher while
  // the key is present.
  const uintptr_t key = reinterpret_cast<uintptr_t>(dispatcher.get());
  if (waiting_dispatchers_.count(key))
    return TETHER_RESULT_ALREADY_EXISTS;

  // From here the member may wake the set on another thread, before its map entry exists. Holding
  // |lock_| keeps GetReadyDispatchers from meeting that key too early.
  const TetherResult result = dispatcher->AddAwakable(waiter_.get(), signals, key, nullptr);
  if (result == TETHER_RESULT_INVALID_ARGUMENT)
    return result;
  // Already ready and never able to be ready both count as news: the key is queued at once, and
  // adding still succeeds.
  if (result != TETHER_RESULT_OK)
    WakeDispatcher(result, key);

  const bool inserted =
      waiting_dispatchers_.emplace(key, WaitState{dispatcher, signals, context}).second;
  CHECK(inserted);
  return TETHER_RESULT_OK;
}

TetherResult WaitSetDispatcher::RemoveWaitingDispatcher(
    const scoped_refptr<Dispatcher>& dispatcher) {
  const uintptr_t key = reinterpret_cast<uintptr_t>(dispatcher.get());

  base::AutoLock lock(lock_);
  if (is_closed_)
    return TETHER_RESULT_INVALID_ARGUMENT;
  auto it = waiting_dispatchers_.find(key);
  if (it == waiting_dispatchers_.end())
    return TETHER_RESULT_NOT_FOUND;

  // Unregistering comes first, so that no new entry for this key can appear after the queues are
  // purged.
  dispatcher->RemoveAwakable(waiter_.get(), nullptr);
  waiting_dispatchers_.erase(it);

  base::AutoLock awoken_locker(awoken_lock_);
  const auto old_end = awoken_queue_.end();
  const auto new_end = std::remove_if(
      awoken_queue_.begin(), old_end,
      [key](const std::pair<uintptr_t, TetherResult>& entry) { return entry.first == key; });
  const auto num_erased = std::distance(new_end, old_end);
  // A key is registered again only after its entry has left the queue, so it cannot be queued
  // twice.
  CHECK(num_erased <= 1);
  awoken_queue_.erase(new_end, old_end);
  // A key left here would fail the CHECK when the next GetReadyDispatchers looks it up.
  processed_dispatchers_.erase(
      std::remove(processed_dispatchers_.begin(), processed_dispatchers_.end(), key),
      processed_dispatchers_.end());
  return TETHER_RESULT_OK;
}

// |*count| is the capacity on entry and the number filled on return; |results|, and |contexts|
// unless null, need that much room.
TetherResult WaitSetDispatcher::GetReadyDispatchers(uint32_t* count,
                                                    DispatcherVector* dispatchers,
                                                    TetherResult* results,
                                                    uintptr_t* contexts) {
  base::AutoLock lock(lock_);
  if (is_closed_)
    return TETHER_RESULT_INVALID_ARGUMENT;
  dispatchers->clear();

  // Re-arm what was handed out last time; it is reported again if still
  // ready, behind what is already waiting.
  std::deque<uintptr_t> pending;
  {
    base::AutoLock awoken_locker(awoken_lock_);
    // Swapped out so that the loop runs without |awoken_lock_|, which WakeDispatcher takes for a
    // member that is still ready.
    std::swap(pending, processed_dispatchers_);
  }
  for (uintptr_t key : pending) {
    auto it = waiting_dispatchers_.find(key);
    CHECK(it != waiting_dispatchers_.end());
    const TetherResult result =
        it->second.dispatcher->AddAwakable(waiter_.get(), it->second.signals, key, nullptr);
    // The member refuses registration, as a closed one does, so it is dropped without a result.
    if (result == TETHER_RESULT_INVALID_ARGUMENT)
      waiting_dispatchers_.erase(it);
    else if (result != TETHER_RESULT_OK)
      WakeDispatcher(result, key);
  }

  uint32_t num_ready = 0;
  {
    base::AutoLock awoken_locker(awoken_lock_);
    // With keys 1, 2, 3 queued and a capacity of 2, this call returns 1 and 2. If both are still
    // ready, the next call queues them behind 3 and returns 3 and 1.
    while (num_ready < *count && !awoken_queue_.empty()) {
      const std::pair<uintptr_t, TetherResult> entry = awoken_queue_.front();
      awoken_queue_.pop_front();
      auto it = waiting_dispatchers_.find(entry.first);
      CHECK(it != waiting_dispatchers_.end());

      results[num_ready] = entry.second;
      dispatchers->push_back(it->second.dispatcher);
      if (contexts)
        contexts[num_ready] = it->second.context;

      // A cancelled member is reported this once and then forgotten. The erase follows the copies
      // above, since it destroys the entry they read.
      if (entry.second == TETHER_RESULT_CANCELLED)
        waiting_dispatchers_.erase(it);
      else
        processed_dispatchers_.push_back(entry.first);
      ++num_ready;
    }
  }

  *count = num_ready;
  // A capacity of 0 also ends in TETHER_RESULT_SHOULD_WAIT, even with entries queued.
  return num_ready ? TETHER_RESULT_OK : TETHER_RESULT_SHOULD_WAIT;
}

HandleSignalsState WaitSetDispatcher::GetHandleSignalsState() const {
  base::AutoLock lock(lock_);
  return GetHandleSignalsStateNoLock();
}

HandleSignalsState WaitSetDispatcher::GetHandleSignalsStateNoLock() const {
  HandleSignalsState state;
  if (is_closed_)
    return state;
  // Readable stays possible for an empty set, since members can still be added. A wait for another
  // signal fails at once.
  state.satisfiable_signals = TETHER_HANDLE_SIGNAL_READABLE;

  base::AutoLock awoken_locker(awoken_lock_);
  // Processed keys count as ready because nobody has asked them again yet. The set may therefore
  // look readable when the next GetReadyDispatchers finds nothing.
  if (!awoken_queue_.empty() || !processed_dispatchers_.empty())
    state.satisfied_signals = TETHER_HANDLE_SIGNAL_READABLE;
  return state;
}

TetherResult WaitSetDispatcher::AddAwakable(Awakable* awakable,
                                            TetherHandleSignals signals,
                                            uintptr_t context,
                                            HandleSignalsState* signals_state) {
  base::AutoLock lock(lock_);
  // Taken before the state is read. WakeDispatcher queues first and takes this lock second, so its
  // entry is either seen here or its wake-up comes after the Add; none is lost in between.
  base::AutoLock awakable_locker(awakable_lock_);
  const HandleSignalsState state = GetHandleSignalsStateNoLock();
  if (state.satisfies(signals)) {
    if (signals_state)
      *signals_state = state;
    return TETHER_RESULT_ALREADY_EXISTS;
  }
  if (!state.can_satisfy(signals)) {
    if (signals_state)
      *signals_state = state;
    return TETHER_RESULT_FAILED_PRECONDITION;
  }
  awakable_list_.Add(awakable, signals, context);
  return TETHER_RESULT_OK;
}

void WaitSetDispatcher::RemoveAwakable(Awakable* awakable, HandleSignalsState* signals_state) {
  {
    // Released before GetHandleSignalsState, which takes |lock_|, the outer lock in the order.
    base::AutoLock awakable_locker(awakable_lock_);
    awakable_list_.Remove(awakable);
  }
  if (signals_state)
    *signals_state = GetHandleSignalsState();
}

bool WaitSetDispatcher::BeginTransit() {
  // A wait set never leaves its process.
  return false;
}

// Does not take |lock_|, since AddWaitingDispatcher and GetReadyDispatchers call it with that lock
// held. The inner locks are taken one after the other, never nested, as AddAwakable nests them the
// opposite way.
void WaitSetDispatcher::WakeDispatcher(TetherResult result, uintptr_t context) {
  {
    base::AutoLock awoken_locker(awoken_lock_);
    if (result == TETHER_RESULT_ALREADY_EXISTS)
      result = TETHER_RESULT_OK;
    awoken_queue_.push_back(std::make_pair(context, result));
  }

  base::AutoLock awakable_locker(awakable_lock_);
  // A fixed state, true because an entry was just queued; computing it would require |lock_|.
  const HandleSignalsState signals_state(TETHER_HANDLE_SIGNAL_READABLE,
                                         TETHER_HANDLE_SIGNAL_READABLE);
  awakable_list_.AwakeForStateChange(signals_state);
}

}  // namespace edk
}  // namespace tether

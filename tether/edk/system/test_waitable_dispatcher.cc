/*
 * Keeps a signal state under one lock and drives waiters and watchers from it. SetState replaces
 * the state and wakes what it affects, while AddAwakable answers at once when the current state
 * already decides the wait. Close empties the state and cancels the registrations, after which new
 * waits and watches are refused.
 */
#include "tether/edk/system/test_waitable_dispatcher.h"

#include "tether/edk/system/request_context.h"

namespace tether {
namespace edk {

TestWaitableDispatcher::TestWaitableDispatcher(const HandleSignalsState& state) : state_(state) {}

TestWaitableDispatcher::~TestWaitableDispatcher() = default;

void TestWaitableDispatcher::SetState(const HandleSignalsState& state) {
  // Declared before the lock and so destroyed after it: notifications queued on this context
  // outlast the locked section.
  RequestContext request_context;
  base::AutoLock lock(lock_);
  state_ = state;
  awakables_.AwakeForStateChange(state_);
}

Dispatcher::Type TestWaitableDispatcher::GetType() const {
  return Type::MESSAGE_PIPE;
}

TetherResult TestWaitableDispatcher::Close() {
  base::AutoLock lock(lock_);
  if (closed_)
    return TETHER_RESULT_INVALID_ARGUMENT;
  closed_ = true;
  // Cleared before cancelling, so the closed handle no longer shows its old signals.
  state_ = HandleSignalsState();
  awakables_.CancelAll();
  return TETHER_RESULT_OK;
}

TetherResult TestWaitableDispatcher::Watch(TetherHandleSignals signals,
                                           const Watcher::WatchCallback& callback,
                                           uintptr_t context) {
  base::AutoLock lock(lock_);
  if (closed_)
    return TETHER_RESULT_INVALID_ARGUMENT;
  return awakables_.AddWatcher(signals, callback, context, state_);
}

TetherResult TestWaitableDispatcher::CancelWatch(uintptr_t context) {
  base::AutoLock lock(lock_);
  if (closed_)
    return TETHER_RESULT_INVALID_ARGUMENT;
  return awakables_.RemoveWatcher(context);
}

HandleSignalsState TestWaitableDispatcher::GetHandleSignalsState() const {
  base::AutoLock lock(lock_);
  return state_;
}

TetherResult TestWaitableDispatcher::AddAwakable(Awakable* awakable,
                                                 TetherHandleSignals signals,
                                                 uintptr_t context,
                                                 HandleSignalsState* signals_state) {
  base::AutoLock lock(lock_);
  if (closed_) {
    if (signals_state)
      *signals_state = HandleSignalsState();
    return TETHER_RESULT_INVALID_ARGUMENT;
  }
  // Satisfied is tested before impossible, and only an undecided wait is queued. With READABLE
  // already set, a wait for READABLE returns TETHER_RESULT_ALREADY_EXISTS and leaves nothing to
  // remove.
  if (state_.satisfies(signals)) {
    if (signals_state)
      *signals_state = state_;
    return TETHER_RESULT_ALREADY_EXISTS;
  }
  if (!state_.can_satisfy(signals)) {
    if (signals_state)
      *signals_state = state_;
    return TETHER_RESULT_FAILED_PRECONDITION;
  }
  awakables_.Add(awakable, signals, context);
  return TETHER_RESULT_OK;
}

// Works after Close too, so a cancelled waiter can still clean up; it then reads an empty state.
void TestWaitableDispatcher::RemoveAwakable(Awakable* awakable,
                                            HandleSignalsState* signals_state) {
  base::AutoLock lock(lock_);
  awakables_.Remove(awakable);
  if (signals_state)
    *signals_state = state_;
}

}  // namespace edk
}  // namespace tether

/*
 * Declares a dispatcher that waits on other dispatchers on behalf of its owner and can itself be
 * waited on. Members are added with a signal mask and a context, and GetReadyDispatchers returns
 * those that have fired. Three locks separate the membership, the queues of fired members and the
 * list of outside waiters, so that a member can report in while the membership is locked.
 */
#ifndef TETHER_EDK_SYSTEM_WAIT_SET_DISPATCHER_H_
#define TETHER_EDK_SYSTEM_WAIT_SET_DISPATCHER_H_

#include <stdint.h>

#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>

#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "tether/edk/system/awakable.h"
#include "tether/edk/system/awakable_list.h"
#include "tether/edk/system/dispatcher.h"

namespace tether {
namespace edk {

// A handle that watches many others and is readable while any is ready.
// Lock order: |lock_|, then |awakable_lock_|, then |awoken_lock_|.
class WaitSetDispatcher final : public Dispatcher {
 public:
  WaitSetDispatcher();

  // Dispatcher:
  Type GetType() const override;
  TetherResult Close() override;
  // |context| is handed back with the member's result. The same dispatcher cannot be in the set
  // twice, even with other signals.
  TetherResult AddWaitingDispatcher(const scoped_refptr<Dispatcher>& dispatcher,
                                    TetherHandleSignals signals,
                                    uintptr_t context) override;
  TetherResult RemoveWaitingDispatcher(const scoped_refptr<Dispatcher>& dispatcher) override;
  TetherResult GetReadyDispatchers(uint32_t* count,
                                   DispatcherVector* dispatchers,
                                   TetherResult* results,
                                   uintptr_t* contexts) override;
  HandleSignalsState GetHandleSignalsState() const override;
  TetherResult AddAwakable(Awakable* awakable,
                           TetherHandleSignals signals,
                           uintptr_t context,
                           HandleSignalsState* signals_state) override;
  void RemoveAwakable(Awakable* awakable, HandleSignalsState* signals_state) override;
  bool BeginTransit() override;

 private:
  // Registered with every waited dispatcher; each registration fires once.
  class Waiter : public Awakable {
   public:
    // The pointer holds no reference, as one would form a cycle: the set owns its waiter.
    explicit Waiter(WaitSetDispatcher* dispatcher) : wait_set_(dispatcher) {}
    bool Awake(TetherResult result, uintptr_t context) override;

   private:
    WaitSetDispatcher* const wait_set_;
  };

  // The reference keeps the member alive while it is in the set, and |signals| is kept to register
  // it again.
  struct WaitState {
    scoped_refptr<Dispatcher> dispatcher;
    TetherHandleSignals signals;
    uintptr_t context;
  };

  ~WaitSetDispatcher() override;

  // The caller must hold |lock_|; this takes |awoken_lock_| itself.
  HandleSignalsState GetHandleSignalsStateNoLock() const;
  // Call without |awoken_lock_| or |awakable_lock_| held, since it takes both.
  void WakeDispatcher(TetherResult result, uintptr_t context);

  mutable base::Lock lock_;
  bool is_closed_ = false;
  // Keyed by dispatcher address.
  std::unordered_map<uintptr_t, WaitState> waiting_dispatchers_;

  // Guards the two deques below.
  mutable base::Lock awoken_lock_;
  std::deque<std::pair<uintptr_t, TetherResult>> awoken_queue_;
  // Handed out and not yet re-armed.
  std::deque<uintptr_t> processed_dispatchers_;

  // Guards the waiters on the set itself, not the members it waits for.
  base::Lock awakable_lock_;
  AwakableList awakable_list_;

  std::unique_ptr<Waiter> waiter_;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_WAIT_SET_DISPATCHER_H_

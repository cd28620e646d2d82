#ifndef TETHER_EDK_SYSTEM_TEST_WAITABLE_DISPATCHER_H_
#define TETHER_EDK_SYSTEM_TEST_WAITABLE_DISPATCHER_H_

#include "base/synchronization/lock.h"
#include "tether/edk/system/awakable_list.h"
#include "tether/edk/system/dispatcher.h"

namespace tether {
namespace edk {

// A waitable, watchable handle whose signals a test sets by hand, so the
// waiting machinery can be exercised without pipes.
class TestWaitableDispatcher final : public Dispatcher {
 public:
  explicit TestWaitableDispatcher(const HandleSignalsState& state);

  // Wakes waiters and queues watch notifications on the current request
  // context (opening one when none is current).
  void SetState(const HandleSignalsState& state);

  Type GetType() const override;
  TetherResult Close() override;
  TetherResult Watch(TetherHandleSignals signals,
                     const Watcher::WatchCallback& callback,
                     uintptr_t context) override;
  TetherResult CancelWatch(uintptr_t context) override;
  HandleSignalsState GetHandleSignalsState() const override;
  TetherResult AddAwakable(Awakable* awakable,
                           TetherHandleSignals signals,
                           uintptr_t context,
                           HandleSignalsState* signals_state) override;
  void RemoveAwakable(Awakable* awakable, HandleSignalsState* signals_state) override;

 private:
  ~TestWaitableDispatcher() override;

  mutable base::Lock lock_;
  bool closed_ = false;
  HandleSignalsState state_;
  AwakableList awakables_;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_TEST_WAITABLE_DISPATCHER_H_

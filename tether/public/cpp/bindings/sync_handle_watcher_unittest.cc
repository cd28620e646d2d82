/*
 * Drives SyncHandleWatcher over dispatchers whose signals the tests set by hand, reached through
 * handles added to the core. The cases cover the ways a watch ends (flag raised, registration
 * refused, watcher destroyed), the remaking of a thread's registry, and the fatal path of
 * SyncCallRestrictions. In the watcher tests the handle is declared before its watchers, so they
 * unregister it before it closes.
 */
#include "tether/public/cpp/bindings/sync_handle_watcher.h"

#include <memory>
#include <thread>

#include "base/bind.h"
#include "tether/edk/embedder/entrypoints.h"
#include "tether/edk/system/core.h"
#include "tether/edk/system/test_waitable_dispatcher.h"
#include "tether/public/c/system/thunks.h"
#include "tether/public/cpp/bindings/sync_call_restrictions.h"
#include "gtest/gtest.h"

namespace tether {
namespace {

// Not readable now but able to become so, which makes a wait on it block instead of fail.
const edk::HandleSignalsState kIdle(0, TETHER_HANDLE_SIGNAL_READABLE);
const edk::HandleSignalsState kReadable(TETHER_HANDLE_SIGNAL_READABLE,
                                        TETHER_HANDLE_SIGNAL_READABLE);

class SyncHandleWatcherTest : public testing::Test {
 protected:
  // Hands back the dispatcher along with the handle, so a test can change the signals while the
  // handle is being watched.
  ScopedHandle Add(const edk::HandleSignalsState& state,
                   scoped_refptr<edk::TestWaitableDispatcher>* dispatcher) {
    *dispatcher = new edk::TestWaitableDispatcher(state);
    return ScopedHandle(Handle(edk::internal::g_core->AddDispatcher(*dispatcher)));
  }
};

TEST_F(SyncHandleWatcherTest, StopFlagAlreadySetReturnsAtOnce) {
  scoped_refptr<edk::TestWaitableDispatcher> dispatcher;
  ScopedHandle handle = Add(kIdle, &dispatcher);
  int calls = 0;
  SyncHandleWatcher watcher(handle.get(), TETHER_HANDLE_SIGNAL_READABLE,
                            base::Bind([](int* calls, TetherResult) { ++*calls; }, &calls));
  const bool stop = true;
  // The handle is idle, so this returns only because the flag is read before the wait; waiting
  // first would hang.
  EXPECT_TRUE(watcher.SyncWatch(&stop));
  EXPECT_EQ(0, calls);
  // Not left registered: a second watcher on the handle can watch it.
  SyncHandleWatcher second(handle.get(), TETHER_HANDLE_SIGNAL_READABLE,
                           base::Bind([](TetherResult) {}));
  EXPECT_TRUE(second.SyncWatch(&stop));
}

TEST_F(SyncHandleWatcherTest, RunsCallbacksUntilTheFlagIsRaised) {
  scoped_refptr<edk::TestWaitableDispatcher> dispatcher;
  ScopedHandle handle = Add(kReadable, &dispatcher);
  struct State {
    bool stop = false;
    int calls = 0;
    edk::TestWaitableDispatcher* dispatcher;
  } state;
  state.dispatcher = dispatcher.get();
  SyncHandleWatcher watcher(handle.get(), TETHER_HANDLE_SIGNAL_READABLE,
                            base::Bind(
                                [](State* state, TetherResult result) {
                                  EXPECT_EQ(TETHER_RESULT_OK, result);
                                  // The signal stays up after the first two calls, so later passes
                                  // run the callback again. The third call lowers it and raises
                                  // the flag, and the next pass returns before it would block.
                                  if (++state->calls == 3) {
                                    state->dispatcher->SetState(kIdle);
                                    state->stop = true;
                                  }
                                },
                                &state));
  EXPECT_TRUE(watcher.SyncWatch(&state.stop));
  EXPECT_EQ(3, state.calls);
}

TEST_F(SyncHandleWatcherTest, SecondRegistrationOfAHandleFails) {
  scoped_refptr<edk::TestWaitableDispatcher> dispatcher;
  ScopedHandle handle = Add(kIdle, &dispatcher);
  SyncHandleWatcher first(handle.get(), TETHER_HANDLE_SIGNAL_READABLE,
                          base::Bind([](TetherResult) {}));
  first.AllowWokenUpBySyncWatchOnSameThread();
  SyncHandleWatcher second(handle.get(), TETHER_HANDLE_SIGNAL_READABLE,
                           base::Bind([](TetherResult) {}));
  const bool stop = false;
  // The flag is false and the handle idle, so the refusal has to come back without any wait.
  EXPECT_FALSE(second.SyncWatch(&stop));

  SyncHandleWatcher invalid(Handle(), TETHER_HANDLE_SIGNAL_READABLE,
                            base::Bind([](TetherResult) {}));
  // An empty handle is not in the map, so here the refusal comes from the wait set.
  EXPECT_FALSE(invalid.SyncWatch(&stop));
}

TEST_F(SyncHandleWatcherTest, CallbackDestroyingItsWatcherEndsTheWatch) {
  scoped_refptr<edk::TestWaitableDispatcher> dispatcher;
  ScopedHandle handle = Add(kReadable, &dispatcher);
  std::unique_ptr<SyncHandleWatcher> watcher;
  watcher.reset(new SyncHandleWatcher(
      handle.get(), TETHER_HANDLE_SIGNAL_READABLE,
      base::Bind([](std::unique_ptr<SyncHandleWatcher>* watcher,
                    TetherResult) { watcher->reset(); },
                 &watcher)));
  const bool stop = false;
  // |stop| stays false, so the loop ends on the watcher's own destroyed flag; the registry returns
  // true for that and SyncWatch turns it into false.
  EXPECT_FALSE(watcher->SyncWatch(&stop));
  EXPECT_FALSE(watcher);
}

TEST_F(SyncHandleWatcherTest, RegistryIsRemadeAfterTheLastUser) {
  scoped_refptr<SyncHandleRegistry> first = SyncHandleRegistry::current();
  EXPECT_EQ(first, SyncHandleRegistry::current());
  // Drops the only reference, which deletes the registry and clears the thread's slot.
  first = nullptr;
  // A fresh registry, with its own wait set, serves the thread.
  scoped_refptr<SyncHandleRegistry> second = SyncHandleRegistry::current();
  scoped_refptr<edk::TestWaitableDispatcher> dispatcher;
  ScopedHandle handle = Add(kIdle, &dispatcher);
  // Registering shows that the new registry works; comparing pointers would not, as the allocator
  // may reuse the address.
  EXPECT_TRUE(second->RegisterHandle(handle.get(), TETHER_HANDLE_SIGNAL_READABLE,
                                     base::Bind([](TetherResult) {})));
  second->UnregisterHandle(handle.get());
}

TEST(SyncCallRestrictionsDeathTest, ADisallowingPropertyIsFatalAtTheFirstSyncCall) {
  // The statement runs in a child process, so the replaced thunks do not reach the other tests.
  EXPECT_DEATH(
      {
        TetherSystemThunks thunks = edk::MakeSystemThunks();
        thunks.GetProperty = [](TetherPropertyType, void* value) {
          *static_cast<bool*>(value) = false;
          // Success is needed here: any other result would trip the CHECK on the query and die
          // with a different message.
          return TETHER_RESULT_OK;
        };
        TetherEmbedderSetSystemThunks(&thunks);
        // A fresh thread reads the property anew.
        std::thread([] { SyncCallRestrictions::AssertSyncCallAllowed(); }).join();
      },
      "Tether sync calls are not allowed in this process because they can lead to jank and "
      "deadlock");
}

}  // namespace
}  // namespace tether

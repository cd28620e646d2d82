/*
 * Checks when watch callbacks run relative to the RequestContext that collects them, and how
 * AwakableList and Waiter keep track of wake-ups. The watch tests add dispatchers to
 * internal::g_core, change their state or close them, and compare the strings that Record appends
 * to the log behind g_log. An explicit outer context holds several changes back until its scope
 * closes; without one, the callback has run by the time the call that caused it returns. The
 * waiter tests work on lists and waiters directly, without the core.
 */
#include "tether/edk/system/request_context.h"

#include <memory>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/threading/simple_thread.h"
#include "tether/edk/embedder/entrypoints.h"
#include "tether/edk/system/awakable_list.h"
#include "tether/edk/system/core.h"
#include "tether/edk/system/test_waitable_dispatcher.h"
#include "tether/edk/system/waiter.h"
#include "tether/public/c/system/functions.h"
#include "gtest/gtest.h"

namespace tether {
namespace edk {
namespace {

// The first mask is what is satisfied now, the second what can still be satisfied. kIdle may yet
// become readable, whereas a default HandleSignalsState can satisfy nothing and so ends the hope
// of a pending watch.
const HandleSignalsState kIdle(0, TETHER_HANDLE_SIGNAL_READABLE);
const HandleSignalsState kReadable(TETHER_HANDLE_SIGNAL_READABLE, TETHER_HANDLE_SIGNAL_READABLE);

// Records every notification as "<context>:<result>"; a context's action
// runs inside its callback.
struct Log {
  std::vector<std::string> entries;
  TetherHandle close_on_first_callback = TETHER_HANDLE_INVALID;
};
// The callback receives just a number as its context, so Record finds the current test's log
// through this pointer.
Log* g_log = nullptr;

void Record(uintptr_t context,
            TetherResult result,
            TetherHandleSignalsState state,
            TetherWatchNotificationFlags flags) {
  g_log->entries.push_back(base::SizeTToString(context) + ":" + base::UintToString(result));
  if (result == TETHER_RESULT_CANCELLED) {
    EXPECT_EQ(0u, state.satisfied_signals | state.satisfiable_signals);
  }
  // Every context in these tests is a local API call, so the FROM_SYSTEM flag must not appear.
  EXPECT_EQ(TETHER_WATCH_NOTIFICATION_FLAG_NONE, flags);
  if (g_log->close_on_first_callback != TETHER_HANDLE_INVALID) {
    const TetherHandle handle = g_log->close_on_first_callback;
    // Cleared because the close may itself cause a callback, which comes back through Record and
    // must not close the same handle again.
    g_log->close_on_first_callback = TETHER_HANDLE_INVALID;
    EXPECT_EQ(TETHER_RESULT_OK, TetherClose(handle));
  }
}

class WatchTest : public testing::Test {
 protected:
  WatchTest() { g_log = &log_; }
  ~WatchTest() override { g_log = nullptr; }

  // The local reference ends with this call, so *out relies on the one the core holds for the
  // handle. The tests use the pointer only before they close the handle.
  TetherHandle Add(const HandleSignalsState& state, TestWaitableDispatcher** out = nullptr) {
    scoped_refptr<TestWaitableDispatcher> dispatcher = new TestWaitableDispatcher(state);
    if (out)
      *out = dispatcher.get();
    return internal::g_core->AddDispatcher(dispatcher);
  }

  Log log_;
};

TEST_F(WatchTest, AlreadySatisfiedFiresOnceWhenTheCallReturns) {
  const TetherHandle handle = Add(kReadable);
  EXPECT_EQ(TETHER_RESULT_OK, TetherWatch(handle, TETHER_HANDLE_SIGNAL_READABLE, &Record, 1));
  EXPECT_EQ(std::vector<std::string>{"1:0"}, log_.entries);
  EXPECT_EQ(TETHER_RESULT_ALREADY_EXISTS,
            TetherWatch(handle, TETHER_HANDLE_SIGNAL_READABLE, &Record, 1));
  // kReadable lists nothing but READABLE as satisfiable, so a watch for PEER_CLOSED could never
  // fire and is refused at once.
  EXPECT_EQ(TETHER_RESULT_FAILED_PRECONDITION,
            TetherWatch(handle, TETHER_HANDLE_SIGNAL_PEER_CLOSED, &Record, 2));
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, TetherCancelWatch(handle, 3));
  EXPECT_EQ(TETHER_RESULT_OK, TetherCancelWatch(handle, 1));
  EXPECT_EQ(TETHER_RESULT_OK, TetherClose(handle));
  // The watch was cancelled before the close, so the close adds no entry.
  EXPECT_EQ(std::vector<std::string>{"1:0"}, log_.entries);
}

TEST_F(WatchTest, StateChangesAndCloseNotify) {
  TestWaitableDispatcher* dispatcher;
  const TetherHandle handle = Add(kIdle, &dispatcher);
  EXPECT_EQ(TETHER_RESULT_OK, TetherWatch(handle, TETHER_HANDLE_SIGNAL_READABLE, &Record, 5));
  EXPECT_TRUE(log_.entries.empty());
  dispatcher->SetState(kReadable);
  dispatcher->SetState(kReadable);
  dispatcher->SetState(HandleSignalsState());
  EXPECT_EQ(TETHER_RESULT_OK, TetherClose(handle));
  // One entry for each step: the second kReadable notifies again although nothing changed, the
  // empty state gives 9 because READABLE has become impossible, and the close gives 1.
  EXPECT_EQ((std::vector<std::string>{"5:0", "5:0", "5:9", "5:1"}), log_.entries);
}

TEST_F(WatchTest, CancellingInTheSameContextSuppressesAQueuedNotification) {
  TestWaitableDispatcher* dispatcher;
  const TetherHandle handle = Add(kIdle, &dispatcher);
  EXPECT_EQ(TETHER_RESULT_OK, TetherWatch(handle, TETHER_HANDLE_SIGNAL_READABLE, &Record, 1));
  {
    // The contexts opened by the calls below are nested in this one and collect nothing, so the
    // notification and the cancellation both wait here. At the closing brace the cancellation runs
    // first and the notification finds its watcher cancelled.
    RequestContext outer;
    dispatcher->SetState(kReadable);
    EXPECT_EQ(TETHER_RESULT_OK, TetherCancelWatch(handle, 1));
  }
  EXPECT_TRUE(log_.entries.empty());
  EXPECT_EQ(TETHER_RESULT_OK, TetherClose(handle));
}

TEST_F(WatchTest, WorkACallbackCausesRunsBeforeTheNextQueuedCallback) {
  TestWaitableDispatcher* a;
  TestWaitableDispatcher* b;
  const TetherHandle ha = Add(kIdle, &a);
  const TetherHandle hb = Add(kIdle, &b);
  const TetherHandle hc = Add(kIdle);
  EXPECT_EQ(TETHER_RESULT_OK, TetherWatch(ha, TETHER_HANDLE_SIGNAL_READABLE, &Record, 1));
  EXPECT_EQ(TETHER_RESULT_OK, TetherWatch(hb, TETHER_HANDLE_SIGNAL_READABLE, &Record, 2));
  EXPECT_EQ(TETHER_RESULT_OK, TetherWatch(hc, TETHER_HANDLE_SIGNAL_READABLE, &Record, 3));
  log_.close_on_first_callback = hc;
  {
    RequestContext outer;
    a->SetState(kReadable);
    b->SetState(kReadable);
  }
  // The callback for 1 closes hc inside the inner context made for that callback. The resulting
  // 3:1 runs when that inner context ends, ahead of 2:0, which was already queued in the outer
  // one.
  EXPECT_EQ((std::vector<std::string>{"1:0", "3:1", "2:0"}), log_.entries);
  EXPECT_EQ(TETHER_RESULT_OK, TetherClose(ha));
  EXPECT_EQ(TETHER_RESULT_OK, TetherClose(hb));
}

// More notifications and cancellations than a context keeps inline: all
// run, cancellations first, each kind in order of addition.
TEST_F(WatchTest, ManyFinalizersInOneContextRunInOrder) {
  // Ten watches queue 20 notifications and 5 cancellations, so both lists go past their four
  // inline slots into the overflow vector.
  constexpr int kWatches = 10;
  std::vector<TestWaitableDispatcher*> dispatchers(kWatches);
  std::vector<TetherHandle> handles(kWatches);
  for (int i = 0; i < kWatches; ++i) {
    handles[i] = Add(kIdle, &dispatchers[i]);
    ASSERT_EQ(TETHER_RESULT_OK, TetherWatch(handles[i], TETHER_HANDLE_SIGNAL_READABLE, &Record,
                                            static_cast<uintptr_t>(i)));
  }
  {
    RequestContext outer;
    for (int i = 0; i < kWatches; ++i)
      dispatchers[i]->SetState(kReadable);
    // Runs backwards so that the expected log can tell order of addition from order of watch
    // number.
    for (int i = kWatches - 1; i >= 0; --i)
      dispatchers[i]->SetState(HandleSignalsState());
    // Cancelled in the same context: neither of their notifications runs.
    for (int i = 0; i < kWatches; i += 2)
      EXPECT_EQ(TETHER_RESULT_OK, TetherCancelWatch(handles[i], static_cast<uintptr_t>(i)));
  }
  // Five odd watches with two notifications each leave ten entries: the readable ones in rising
  // order, then the impossible ones in falling order.
  EXPECT_EQ((std::vector<std::string>{"1:0", "3:0", "5:0", "7:0", "9:0", "9:9", "7:9", "5:9",
                                      "3:9", "1:9"}),
            log_.entries);
  for (TetherHandle handle : handles)
    EXPECT_EQ(TETHER_RESULT_OK, TetherClose(handle));
}

// A woken waiter keeps its first result, and its registration until the
// waiting call removes it.
TEST(WaiterTest, StaysRegisteredOnceWoken) {
  AwakableList list;
  Waiter waiter;
  waiter.Init();
  list.Add(&waiter, TETHER_HANDLE_SIGNAL_READABLE, 7);
  list.AwakeForStateChange(kReadable);
  EXPECT_FALSE(list.empty());
  // An empty state rules READABLE out and would mean a failure, yet the Wait below still reports
  // OK and context 7 from the first change.
  list.AwakeForStateChange(HandleSignalsState());
  EXPECT_FALSE(list.empty());
  uintptr_t context = 0;
  // A zero deadline is enough, since the wake-up came before the wait.
  EXPECT_EQ(TETHER_RESULT_OK, waiter.Wait(0, &context));
  EXPECT_EQ(7u, context);
  list.Remove(&waiter);
  EXPECT_TRUE(list.empty());
}

// A state change can reach a registration only until its first wake; the
// list tells its dispatcher whether anyone is left to reach.
TEST(AwakableListTest, AnyoneToWakeIsARegistrationNotYetWoken) {
  constexpr TetherHandleSignals kReadableSignal = TETHER_HANDLE_SIGNAL_READABLE;
  constexpr TetherHandleSignals kWritableSignal = TETHER_HANDLE_SIGNAL_WRITABLE;
  constexpr TetherHandleSignals kEither = kReadableSignal | kWritableSignal;
  // WRITABLE stays satisfiable here, so a waiter for it goes on waiting. With kReadable it would
  // be woken too, because that state makes WRITABLE impossible.
  const HandleSignalsState kReadableOnly(kReadableSignal, kEither);
  const HandleSignalsState kWritable(kWritableSignal, kEither);
  // Each step adds a waiter for its signals, or (signals 0) delivers |state|,
  // or (signals 0, remove set) removes waiter |remove|.
  struct Step {
    TetherHandleSignals signals;
    HandleSignalsState state;
    int remove;
  };
  // In the last case kReadable wakes waiter 0, and waiter 1 is added afterwards and has seen no
  // change; removing waiter 0 therefore still leaves one to wake.
  const struct {
    const char* name;
    std::vector<Step> steps;
    bool anyone_to_wake;
  } kCases[] = {
      {"nobody", {}, false},
      {"a waiter", {{kReadableSignal, {}, -1}}, true},
      {"a waiter its state change leaves waiting", {{kReadableSignal, {}, -1}, {0, kIdle, -1}},
       true},
      {"a woken waiter", {{kReadableSignal, {}, -1}, {0, kReadable, -1}}, false},
      {"a waiter woken by an impossible state",
       {{kReadableSignal, {}, -1}, {0, HandleSignalsState(), -1}},
       false},
      {"a woken waiter beside one still waiting",
       {{kReadableSignal, {}, -1}, {kWritableSignal, {}, -1}, {0, kReadableOnly, -1}},
       true},
      {"two waiters woken by two changes",
       {{kReadableSignal, {}, -1}, {kWritableSignal, {}, -1}, {0, kReadableOnly, -1},
        {0, kWritable, -1}},
       false},
      {"a waiter removed unwoken", {{kReadableSignal, {}, -1}, {0, {}, 0}}, false},
      {"a waiter added after one was woken",
       {{kReadableSignal, {}, -1}, {0, kReadable, -1}, {kReadableSignal, {}, -1}},
       true},
      {"the woken one of two removed",
       {{kReadableSignal, {}, -1}, {0, kReadable, -1}, {kReadableSignal, {}, -1}, {0, {}, 0}},
       true},
  };
  for (const auto& c : kCases) {
    AwakableList list;
    // Held by pointer so that a waiter's address, which the list keeps, does not move when the
    // vector grows.
    std::vector<std::unique_ptr<Waiter>> waiters;
    for (const Step& step : c.steps) {
      if (step.signals) {
        waiters.push_back(std::make_unique<Waiter>());
        waiters.back()->Init();
        list.Add(waiters.back().get(), step.signals, waiters.size());
      } else if (step.remove >= 0) {
        list.Remove(waiters[step.remove].get());
      } else {
        list.AwakeForStateChange(step.state);
      }
    }
    EXPECT_EQ(c.anyone_to_wake, list.HasAnyoneToWake()) << c.name;
    // The waiters are destroyed before the list, which was declared first, so they are taken out
    // of it here. This includes any that a step removed already, so Remove has to accept a waiter
    // that is no longer registered.
    for (const auto& waiter : waiters)
      list.Remove(waiter.get());
    EXPECT_FALSE(list.HasAnyoneToWake()) << c.name;
  }
}

TEST(WaiterTest, DeadlinesAndWakeUps) {
  Waiter waiter;
  waiter.Init();
  uintptr_t context = 5;
  EXPECT_EQ(TETHER_RESULT_DEADLINE_EXCEEDED, waiter.Wait(0, &context));
  // A timeout leaves the caller's context untouched.
  EXPECT_EQ(5u, context);

  // 2^63 is past the signed range: no limit, so only the wake-up ends it.
  const TetherDeadline deadlines[] = {TETHER_DEADLINE_INDEFINITE, 1ull << 63};
  for (TetherDeadline deadline : deadlines) {
    // Prepares the waiter for another round. It has to come before the thread starts, since Awake
    // may run before Wait is reached and its result must not be wiped.
    waiter.Init();
    class Waker : public base::DelegateSimpleThread::Delegate {
     public:
      explicit Waker(Waiter* waiter) : waiter_(waiter) {}
      void Run() override { waiter_->Awake(TETHER_RESULT_OK, 9); }

     private:
      Waiter* waiter_;
    } waker(&waiter);
    base::DelegateSimpleThread thread(&waker, "waker");
    thread.Start();
    EXPECT_EQ(TETHER_RESULT_OK, waiter.Wait(deadline, &context));
    // The thread uses waker, a local of this iteration, so it must have finished before the scope
    // ends.
    thread.Join();
    EXPECT_EQ(9u, context);
  }
}

}  // namespace
}  // namespace edk
}  // namespace tether

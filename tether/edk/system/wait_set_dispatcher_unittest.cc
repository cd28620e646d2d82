/*
 * Pins down what a wait set reports and when, mostly through the C entry points on a set that the
 * fixture creates before each test and closes after it. Its members are dispatchers whose signal
 * state a test sets by hand; Ready then collects handles and results for comparison, order
 * included. The last test leaves the fixture aside and drives the dispatcher and a Waiter
 * directly, which lets it call the set again after Close. The core in internal::g_core must exist
 * before the fixture's tests run.
 */
#include "tether/edk/system/wait_set_dispatcher.h"

#include "base/threading/simple_thread.h"
#include "tether/edk/embedder/entrypoints.h"
#include "tether/edk/system/core.h"
#include "tether/edk/system/test_waitable_dispatcher.h"
#include "tether/edk/system/waiter.h"
#include "tether/public/c/system/functions.h"
#include "gtest/gtest.h"

namespace tether {
namespace edk {
namespace {

// Not readable now but able to become so, which leaves a member waiting instead of reported. A
// default HandleSignalsState can never be satisfied and is reported with an error.
const HandleSignalsState kIdle(0, TETHER_HANDLE_SIGNAL_READABLE);
const HandleSignalsState kReadable(TETHER_HANDLE_SIGNAL_READABLE, TETHER_HANDLE_SIGNAL_READABLE);

class WaitSetTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(TETHER_RESULT_OK, TetherCreateWaitSet(&wait_set_)); }
  void TearDown() override {
    EXPECT_EQ(TETHER_RESULT_OK, TetherClose(wait_set_));
    // Results go unchecked because a test may have closed a handle itself, as
    // ClosedHandleIsReportedCancelledOnce does.
    for (TetherHandle handle : handles_)
      TetherClose(handle);
  }

  // |out| gets a bare pointer that holds no reference, so it is usable only as long as the handle
  // added to the core keeps the dispatcher alive.
  TetherHandle AddWaitable(TestWaitableDispatcher** out, const HandleSignalsState& state) {
    scoped_refptr<TestWaitableDispatcher> dispatcher = new TestWaitableDispatcher(state);
    *out = dispatcher.get();
    const TetherHandle handle = internal::g_core->AddDispatcher(dispatcher);
    handles_.push_back(handle);
    EXPECT_EQ(TETHER_RESULT_OK, TetherAddHandle(wait_set_, handle, TETHER_HANDLE_SIGNAL_READABLE));
    return handle;
  }

  // The ready handles of one call, at most |max| of them.
  std::vector<std::pair<TetherHandle, TetherResult>> Ready(uint32_t max) {
    std::vector<TetherHandle> handles(max);
    std::vector<TetherResult> results(max);
    // Capacity going in, number of entries filled coming out; only that many leading elements of
    // the two vectors are read afterwards.
    uint32_t count = max;
    std::vector<std::pair<TetherHandle, TetherResult>> ready;
    const TetherResult result =
        TetherGetReadyHandles(wait_set_, &count, handles.data(), results.data(), nullptr);
    if (result == TETHER_RESULT_SHOULD_WAIT) {
      EXPECT_EQ(0u, count);
      return ready;
    }
    EXPECT_EQ(TETHER_RESULT_OK, result);
    for (uint32_t i = 0; i < count; ++i)
      ready.emplace_back(handles[i], results[i]);
    return ready;
  }

  using Ready_t = std::vector<std::pair<TetherHandle, TetherResult>>;

  TetherHandle wait_set_ = TETHER_HANDLE_INVALID;
  std::vector<TetherHandle> handles_;
};

TEST_F(WaitSetTest, EmptySetShouldWait) {
  EXPECT_TRUE(Ready(4).empty());
  // A deadline of 0 polls: the call returns at once instead of blocking.
  EXPECT_EQ(TETHER_RESULT_DEADLINE_EXCEEDED,
            TetherWait(wait_set_, TETHER_HANDLE_SIGNAL_READABLE, 0, nullptr));
}

TEST_F(WaitSetTest, ReadyHandleIsReportedWhileItStaysReady) {
  TestWaitableDispatcher* dispatcher;
  const TetherHandle handle = AddWaitable(&dispatcher, kReadable);
  EXPECT_EQ(TETHER_RESULT_OK, TetherWait(wait_set_, TETHER_HANDLE_SIGNAL_READABLE, 0, nullptr));
  // The extra parentheses keep the commas of the braced list from splitting the macro's arguments.
  EXPECT_EQ((Ready_t{{handle, TETHER_RESULT_OK}}), Ready(4));
  EXPECT_EQ((Ready_t{{handle, TETHER_RESULT_OK}}), Ready(4));  // re-armed, still ready
  dispatcher->SetState(kIdle);
  EXPECT_TRUE(Ready(4).empty());
}

TEST_F(WaitSetTest, MembershipErrors) {
  TestWaitableDispatcher* dispatcher;
  const TetherHandle handle = AddWaitable(&dispatcher, kIdle);
  EXPECT_EQ(TETHER_RESULT_ALREADY_EXISTS,
            TetherAddHandle(wait_set_, handle, TETHER_HANDLE_SIGNAL_READABLE));
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT,
            TetherAddHandle(wait_set_, wait_set_, TETHER_HANDLE_SIGNAL_READABLE));

  TetherHandle buffer = TETHER_HANDLE_INVALID;
  ASSERT_EQ(TETHER_RESULT_OK, TetherCreateSharedBuffer(nullptr, 8, &buffer));
  // A shared buffer is refused as a member, so the removal that follows finds nothing.
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT,
            TetherAddHandle(wait_set_, buffer, TETHER_HANDLE_SIGNAL_READABLE));
  EXPECT_EQ(TETHER_RESULT_NOT_FOUND, TetherRemoveHandle(wait_set_, buffer));
  EXPECT_EQ(TETHER_RESULT_OK, TetherClose(buffer));

  EXPECT_EQ(TETHER_RESULT_OK, TetherRemoveHandle(wait_set_, handle));
  EXPECT_EQ(TETHER_RESULT_NOT_FOUND, TetherRemoveHandle(wait_set_, handle));
}

TEST_F(WaitSetTest, ClosedHandleIsReportedCancelledOnce) {
  TestWaitableDispatcher* dispatcher;
  const TetherHandle handle = AddWaitable(&dispatcher, kIdle);
  EXPECT_EQ(TETHER_RESULT_OK, TetherClose(handle));
  // The number of the closed handle is still reported, so a caller can tell which member went. One
  // report uses it up, hence the empty result next.
  EXPECT_EQ((Ready_t{{handle, TETHER_RESULT_CANCELLED}}), Ready(4));
  EXPECT_TRUE(Ready(4).empty());
}

TEST_F(WaitSetTest, ReArmedHandlesQueueBehindWaitingOnes) {
  TestWaitableDispatcher* a;
  TestWaitableDispatcher* b;
  TestWaitableDispatcher* c;
  const TetherHandle ha = AddWaitable(&a, kIdle);
  const TetherHandle hb = AddWaitable(&b, kIdle);
  const TetherHandle hc = AddWaitable(&c, kIdle);
  b->SetState(kReadable);
  a->SetState(kReadable);
  c->SetState(kReadable);
  // The order of becoming ready counts, not the order of adding: the queue is b, a, c. Taking two
  // leaves c in front, b and a rejoin behind it, and the next two are c and b.
  EXPECT_EQ((Ready_t{{hb, TETHER_RESULT_OK}, {ha, TETHER_RESULT_OK}}), Ready(2));
  EXPECT_EQ((Ready_t{{hc, TETHER_RESULT_OK}, {hb, TETHER_RESULT_OK}}), Ready(2));
}

TEST_F(WaitSetTest, UnsatisfiableHandleIsReportedUntilRemoved) {
  TestWaitableDispatcher* dispatcher;
  const TetherHandle handle = AddWaitable(&dispatcher, HandleSignalsState());
  // Unlike a closed handle, one that can never be satisfied comes back on each call.
  EXPECT_EQ((Ready_t{{handle, TETHER_RESULT_FAILED_PRECONDITION}}), Ready(4));
  EXPECT_EQ((Ready_t{{handle, TETHER_RESULT_FAILED_PRECONDITION}}), Ready(4));
  EXPECT_EQ(TETHER_RESULT_OK, TetherRemoveHandle(wait_set_, handle));
  EXPECT_TRUE(Ready(4).empty());
}

TEST_F(WaitSetTest, WaitEndsWhenAnotherThreadMakesAHandleReady) {
  TestWaitableDispatcher* dispatcher;
  const TetherHandle handle = AddWaitable(&dispatcher, kIdle);
  class Signaller : public base::DelegateSimpleThread::Delegate {
   public:
    explicit Signaller(TestWaitableDispatcher* dispatcher) : dispatcher_(dispatcher) {}
    void Run() override { dispatcher_->SetState(kReadable); }

   private:
    TestWaitableDispatcher* dispatcher_;
  } signaller(dispatcher);
  base::DelegateSimpleThread thread(&signaller, "signaller");
  // The thread may signal before or after the wait below begins; the wait has to return OK either
  // way.
  thread.Start();
  EXPECT_EQ(TETHER_RESULT_OK, TetherWait(wait_set_, TETHER_HANDLE_SIGNAL_READABLE,
                                         TETHER_DEADLINE_INDEFINITE, nullptr));
  // The thread uses |signaller|, which lives on this stack, so it must end before the test
  // returns.
  thread.Join();
  EXPECT_EQ((Ready_t{{handle, TETHER_RESULT_OK}}), Ready(1));
}

TEST(WaitSetCloseTest, ClosingTheSetCancelsItsWaiters) {
  scoped_refptr<WaitSetDispatcher> wait_set = new WaitSetDispatcher();
  Waiter waiter;
  waiter.Init();
  ASSERT_EQ(TETHER_RESULT_OK,
            wait_set->AddAwakable(&waiter, TETHER_HANDLE_SIGNAL_READABLE, 7, nullptr));
  EXPECT_EQ(TETHER_RESULT_OK, wait_set->Close());
  uintptr_t context = 0;
  // Close has already woken the waiter, so even an indefinite wait returns without blocking; 7 is
  // the context given at registration.
  EXPECT_EQ(TETHER_RESULT_CANCELLED, waiter.Wait(TETHER_DEADLINE_INDEFINITE, &context));
  EXPECT_EQ(7u, context);
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, wait_set->Close());
  uint32_t count = 1;
  DispatcherVector dispatchers;
  TetherResult result;
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT,
            wait_set->GetReadyDispatchers(&count, &dispatchers, &result, nullptr));
}

}  // namespace
}  // namespace edk
}  // namespace tether

/*
 * Drives a watcher with a dispatcher whose signals the test sets by hand, then checks the scoped
 * handle and shared buffer wrappers. The fixture's callback appends results to results_, and
 * running the loop until idle delivers the posted ones, so the vector shows both what arrived and
 * in which order.
 */
#include "tether/public/cpp/system/watcher.h"

#include <vector>

#include "base/bind.h"
#include "base/run_loop.h"
#include "base/test/test_message_loop.h"
#include "tether/edk/embedder/entrypoints.h"
#include "tether/edk/system/core.h"
#include "tether/edk/system/test_waitable_dispatcher.h"
#include "tether/public/cpp/system/buffer.h"
#include "gtest/gtest.h"

namespace tether {
namespace {

// The first argument is what is satisfied now, the second what can ever be. Idle can still become
// readable, so Start accepts it; the default state used in the first test can't, so Start refuses
// it.
const edk::HandleSignalsState kIdle(0, TETHER_HANDLE_SIGNAL_READABLE);
const edk::HandleSignalsState kReadable(TETHER_HANDLE_SIGNAL_READABLE,
                                        TETHER_HANDLE_SIGNAL_READABLE);

class WatcherTest : public testing::Test {
 protected:
  // The fixture keeps its own reference to the dispatcher, so a test can change the signals after
  // the handle is made. A second call replaces that reference.
  ScopedHandle Add(const edk::HandleSignalsState& state) {
    dispatcher_ = new edk::TestWaitableDispatcher(state);
    return ScopedHandle(Handle(edk::internal::g_core->AddDispatcher(dispatcher_)));
  }

  Watcher::ReadyCallback Recorder() {
    // Binds a plain pointer to results_, so the callback must not run after the fixture is gone;
    // the tests keep their watchers local.
    return base::Bind([](std::vector<TetherResult>* results,
                         TetherResult result) { results->push_back(result); },
                      &results_);
  }

  base::TestMessageLoop loop_;
  scoped_refptr<edk::TestWaitableDispatcher> dispatcher_;
  std::vector<TetherResult> results_;
};

TEST_F(WatcherTest, StartFailsAndStaysIdle) {
  Watcher watcher(FROM_HERE, loop_.task_runner());
  ScopedHandle handle = Add(edk::HandleSignalsState());
  EXPECT_EQ(TETHER_RESULT_FAILED_PRECONDITION,
            watcher.Start(handle.get(), TETHER_HANDLE_SIGNAL_READABLE, Recorder()));
  EXPECT_FALSE(watcher.IsWatching());
  // Reuses the same watcher: had the failed Start left it watching, the idle check in Start would
  // fire here.
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT,
            watcher.Start(Handle(), TETHER_HANDLE_SIGNAL_READABLE, Recorder()));
  EXPECT_FALSE(watcher.IsWatching());
}

TEST_F(WatcherTest, NotifiesOnTheRunnerUntilTheHandleCloses) {
  Watcher watcher(FROM_HERE, loop_.task_runner());
  ScopedHandle handle = Add(kIdle);
  ASSERT_EQ(TETHER_RESULT_OK,
            watcher.Start(handle.get(), TETHER_HANDLE_SIGNAL_READABLE, Recorder()));
  // The change comes from the test and not from the system, so it takes the posting path even on
  // the runner's own thread.
  dispatcher_->SetState(kReadable);
  EXPECT_TRUE(results_.empty());  // posted, not run inline
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(std::vector<TetherResult>{TETHER_RESULT_OK}, results_);

  // Closing the handle ends the watch without a call to Cancel, and its result arrives after the
  // earlier OK.
  handle.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ((std::vector<TetherResult>{TETHER_RESULT_OK, TETHER_RESULT_CANCELLED}), results_);
  EXPECT_FALSE(watcher.IsWatching());
}

TEST_F(WatcherTest, DestroyingDropsAPostedNotification) {
  ScopedHandle handle = Add(kIdle);
  {
    Watcher watcher(FROM_HERE, loop_.task_runner());
    ASSERT_EQ(TETHER_RESULT_OK,
              watcher.Start(handle.get(), TETHER_HANDLE_SIGNAL_READABLE, Recorder()));
    // The notification is now queued, and the watcher dies at the end of this scope before the
    // loop has run.
    dispatcher_->SetState(kReadable);
  }
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(results_.empty());
}

TEST(ScopedHandleTest, ClosesOnlyWhatItHolds) {
  { ScopedHandle empty; }
  TetherHandle raw = TETHER_HANDLE_INVALID;
  ASSERT_EQ(TETHER_RESULT_OK, TetherCreateSharedBuffer(nullptr, 8, &raw));
  { ScopedHandle owner{Handle(raw)}; }
  // Closing again fails, which shows that the scoped owner already closed the raw handle.
  EXPECT_EQ(TETHER_RESULT_INVALID_ARGUMENT, TetherClose(raw));
}

TEST(SharedBufferHandleTest, CloneAndMap) {
  EXPECT_FALSE(SharedBufferHandle().Clone().is_valid());

  ScopedSharedBufferHandle buffer = SharedBufferHandle::Create(64);
  ASSERT_TRUE(buffer.is_valid());
  ScopedSharedBufferHandle reader = buffer->Clone(SharedBufferHandle::AccessMode::READ_ONLY);
  ASSERT_TRUE(reader.is_valid());
  ScopedSharedBufferMapping writable = buffer->Map(64);
  ScopedSharedBufferMapping readable = reader->Map(64);
  ASSERT_TRUE(writable && readable);
  // A write through one mapping is read through the other, so the read-only clone shares the
  // buffer's memory and is no copy.
  static_cast<char*>(writable.get())[3] = 7;
  EXPECT_EQ(7, static_cast<const char*>(readable.get())[3]);
  // One byte more than the 64 created is refused, and so is a buffer of zero bytes.
  EXPECT_FALSE(buffer->Map(65));
  EXPECT_FALSE(SharedBufferHandle::Create(0).is_valid());
}

}  // namespace
}  // namespace tether

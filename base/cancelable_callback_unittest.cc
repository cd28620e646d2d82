/*
 * Checks that a forwarder from a CancelableCallback passes its arguments on, and does nothing once
 * the wrapper is cancelled or destroyed. The helpers write through raw pointers into locals of the
 * test, so a counter or sum shows whether and how the callback ran. One test cancels from inside
 * the running callback, another while the forwarder waits in a message loop.
 */
#include "base/cancelable_callback.h"

#include <memory>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "gtest/gtest.h"

namespace base {

namespace {

void Increment(int* count) {
  ++*count;
}

// Ten for true and one for false: a sum of 11 shows that both values arrived.
void Add(int* sum, bool value) {
  *sum += value ? 10 : 1;
}

TEST(CancelableCallbackTest, ForwardersDieWithCancelResetAndDestruction) {
  int count = 0;
  CancelableClosure cancelable(Bind(&Increment, &count));
  Closure before = cancelable.callback();
  before.Run();
  EXPECT_EQ(1, count);

  cancelable.Cancel();
  EXPECT_TRUE(cancelable.IsCancelled());
  EXPECT_TRUE(before.IsCancelled());
  before.Run();
  EXPECT_EQ(1, count);

  cancelable.Reset(Bind(&Increment, &count));
  Closure after = cancelable.callback();
  after.Run();
  EXPECT_EQ(2, count);

  // Held on the heap so that the wrapper can be destroyed while its forwarder lives on.
  auto owned = std::make_unique<CancelableClosure>(Bind(&Increment, &count));
  Closure orphan = owned->callback();
  owned.reset();
  orphan.Run();
  EXPECT_EQ(2, count);
}

TEST(CancelableCallbackTest, ForwardsArguments) {
  int sum = 0;
  CancelableCallback<void(bool)> cancelable(Bind(&Add, &sum));
  cancelable.callback().Run(true);
  cancelable.callback().Run(false);
  EXPECT_EQ(11, sum);
}

void CancelSelf(CancelableClosure* self, std::unique_ptr<int> owned, int* seen) {
  self->Cancel();
  // The bound arguments are still alive while the callback runs.
  *seen = *owned;
}

TEST(CancelableCallbackTest, MayBeCancelledFromInsideItsOwnRun) {
  int seen = 0;
  // Built empty first, because the callback bound below needs the address of this object.
  CancelableClosure cancelable;
  cancelable.Reset(Bind(&CancelSelf, Unretained(&cancelable),
                        Passed(std::make_unique<int>(7)), &seen));
  // Passed arguments can be taken once; run exactly once.
  cancelable.callback().Run();
  EXPECT_EQ(7, seen);
  EXPECT_TRUE(cancelable.IsCancelled());
}

TEST(CancelableCallbackTest, PostedForwarderDoesNothingOnceCancelled) {
  MessageLoop loop;
  int count = 0;
  CancelableClosure cancelable(Bind(&Increment, &count));
  loop.task_runner()->PostTask(FROM_HERE, cancelable.callback());
  cancelable.Cancel();
  RunLoop().RunUntilIdle();
  EXPECT_EQ(0, count);
}

}  // namespace

}  // namespace base

#include "base/synchronization/spinning_auto_lock.h"

#include "base/threading/test_function_thread.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Threads that meet on the lock all the time take it by a try and by
// blocking alike; either way one holds it at a time, and only for the scope.
TEST(SpinningAutoLockTest, HoldsTheLockForItsScopeAgainstOtherThreads) {
  Lock lock;
  int counter = 0;
  const int kIncrements = 20000;
  auto work = [&] {
    for (int i = 0; i < kIncrements; ++i) {
      SpinningAutoLock auto_lock(lock);
      lock.AssertAcquired();
      ++counter;
    }
  };
  { TestFunctionThread a(work), b(work), c(work); }
  EXPECT_EQ(3 * kIncrements, counter);

  bool acquired_elsewhere = false;
  {
    TestFunctionThread t([&] {
      acquired_elsewhere = lock.Try();
      if (acquired_elsewhere)
        lock.Release();
    });
  }
  EXPECT_TRUE(acquired_elsewhere);
}

}  // namespace
}  // namespace base

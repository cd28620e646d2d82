#include "base/synchronization/lock.h"

#include "base/synchronization/read_write_lock.h"
#include "base/synchronization/spinning_auto_lock.h"
#include "base/threading/platform_thread.h"
#include "base/threading/test_function_thread.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(LockTest, TryFailsWhileAnotherThreadHoldsTheLock) {
  Lock lock;
  lock.Acquire();
  bool acquired_elsewhere = true;
  {
    TestFunctionThread t([&] { acquired_elsewhere = lock.Try(); });
  }
  EXPECT_FALSE(acquired_elsewhere);
  lock.AssertAcquired();  // The owner is unchanged.
  lock.Release();

  {
    TestFunctionThread t([&] {
      acquired_elsewhere = lock.Try();
      if (acquired_elsewhere) {
        lock.AssertAcquired();
        lock.Release();
      }
    });
  }
  EXPECT_TRUE(acquired_elsewhere);
  EXPECT_TRUE(lock.Try());
  lock.Release();
}

#if defined(__GLIBC__)
// The hint a spinning guard reads before it tries again.
TEST(LockTest, LooksHeldWhileAnyThreadHoldsIt) {
  Lock lock;
  bool looks_held = false;
  { TestFunctionThread t([&] { looks_held = lock.LooksHeld(); }); }
  EXPECT_FALSE(looks_held);
  lock.Acquire();
  { TestFunctionThread t([&] { looks_held = lock.LooksHeld(); }); }
  EXPECT_TRUE(looks_held);
  lock.Release();
  { TestFunctionThread t([&] { looks_held = lock.LooksHeld(); }); }
  EXPECT_FALSE(looks_held);
}
#endif

// Threads meeting on the lock all the time each hold it alone, and only
// for the guard's scope; the spinning guard takes it by a try as often as
// by blocking.
template <typename Guard>
void ExpectGuardExcludesOtherThreads() {
  Lock lock;
  int counter = 0;
  const int kIncrements = 20000;
  auto work = [&] {
    for (int i = 0; i < kIncrements; ++i) {
      Guard guard(lock);
      lock.AssertAcquired();
      ++counter;
    }
  };
  { TestFunctionThread a(work), b(work), c(work); }
  EXPECT_EQ(3 * kIncrements, counter);
  EXPECT_TRUE(lock.Try());
  lock.Release();
}

TEST(LockTest, ExcludesOtherThreads) {
  ExpectGuardExcludesOtherThreads<AutoLock>();
}

TEST(LockTest, SpinningAutoLockExcludesOtherThreads) {
  ExpectGuardExcludesOtherThreads<SpinningAutoLock>();
}

TEST(LockTest, AutoUnlockReleasesForAScope) {
  Lock lock;
  AutoLock auto_lock(lock);
  {
    AutoUnlock auto_unlock(lock);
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
  lock.AssertAcquired();
}

using LockDeathTest = ::testing::Test;

TEST(LockDeathTest, OwnerChecks) {
  EXPECT_DEATH(
      {
        Lock lock;
        lock.AssertAcquired();
      },
      "Check failed: owning_thread_ref_ == PlatformThread::CurrentRef\\(\\). ");
  EXPECT_DEATH(
      {
        Lock lock;
        lock.Release();
      },
      "Check failed: owning_thread_ref_ == PlatformThread::CurrentRef\\(\\). ");
  EXPECT_DEATH(
      {
        Lock lock;
        lock.Acquire();
        TestFunctionThread t([&] { lock.AssertAcquired(); });
      },
      "Check failed: owning_thread_ref_ == PlatformThread::CurrentRef\\(\\). ");
  EXPECT_DEATH(
      {
        Lock* lock = new Lock;
        lock->Acquire();
        delete lock;
      },
      "Check failed: owning_thread_ref_.is_null\\(\\). ");
}

// A platform call that fails names the check and the system's error.
TEST(LockDeathTest, FailedMutexCallsNameTheirError) {
  EXPECT_DEATH(
      {
        internal::LockImpl impl;
        ASSERT_TRUE(impl.Try());
        // Held, but made to name another thread as its owner (glibc keeps
        // the owner's id in the futex word), the priority-inheriting mutex
        // refuses the unlock. Held as far as a race detector knows, too.
        impl.native_handle()->__data.__lock ^= 1;
        impl.Unlock();
      },
      "Check failed: rv == 0 \\(1 vs. 0\\).*Operation not permitted");
}

TEST(ReadWriteLockTest, ReadersShareWritersExclude) {
  subtle::ReadWriteLock rw_lock;
  rw_lock.ReadAcquire();
  // A second reader gets in while the first still reads.
  {
    TestFunctionThread reader([&] {
      rw_lock.ReadAcquire();
      rw_lock.ReadRelease();
    });
  }

  Lock state_lock;
  bool writer_done = false;
  {
    TestFunctionThread writer([&] {
      rw_lock.WriteAcquire();
      {
        AutoLock auto_lock(state_lock);
        writer_done = true;
      }
      rw_lock.WriteRelease();
    });
    // Give the writer a chance to (wrongly) get in.
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(20));
    {
      AutoLock auto_lock(state_lock);
      EXPECT_FALSE(writer_done);
    }
    rw_lock.ReadRelease();
  }
  EXPECT_TRUE(writer_done);
}

}  // namespace
}  // namespace base

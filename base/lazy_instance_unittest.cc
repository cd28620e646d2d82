/*
 * Tests LazyInstance for creation on first use, destruction at exit, leaking, racing first calls,
 * alignment and thread restrictions. Global counters record constructions and destructions, and
 * since the tests share them, a test resets those it reads. A ShadowingAtExitManager in an inner
 * scope stands in for process exit: leaving the scope runs the callbacks registered within it.
 */
#include "base/lazy_instance.h"

#include <atomic>
#include <thread>
#include <vector>

#include "base/at_exit.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread_restrictions.h"
#include "gtest/gtest.h"

namespace base {
namespace {

std::atomic<int> g_constructions{0};
std::atomic<int> g_destructions{0};

class Counted {
 public:
  Counted() { ++g_constructions; }
  ~Counted() { ++g_destructions; }
  int value = 7;
};

// Holds its constructor back until every racing thread has arrived at the
// instance, so they all contend for the one creation.
std::atomic<int> g_arrived{0};
// Both the number of threads and the count the constructor waits for; with fewer threads than this
// the constructor would spin forever.
const int kRacers = 8;

class SlowToBuild {
 public:
  SlowToBuild() {
    ++g_constructions;
    while (g_arrived.load() < kRacers)
      PlatformThread::YieldCurrentThread();
  }
};

struct alignas(64) OverAligned {
  char data[3];
};

LazyInstance<Counted>::DestructorAtExit g_destroyed_at_exit = LAZY_INSTANCE_INITIALIZER;
LazyInstance<Counted>::Leaky g_leaky = LAZY_INSTANCE_INITIALIZER;
LazyInstance<OverAligned>::Leaky g_aligned = LAZY_INSTANCE_INITIALIZER;

TEST(LazyInstanceTest, CreatedOnFirstUseDestroyedAtExit) {
  g_constructions = 0;
  g_destructions = 0;
  {
    ShadowingAtExitManager manager;
    EXPECT_FALSE(g_destroyed_at_exit.IsCreated());
    EXPECT_EQ(7, g_destroyed_at_exit.Get().value);
    EXPECT_EQ(g_destroyed_at_exit.Pointer(), &g_destroyed_at_exit.Get());
    EXPECT_TRUE(g_destroyed_at_exit.IsCreated());
    EXPECT_EQ(1, g_constructions);
    EXPECT_EQ(0, g_destructions);
  }
  EXPECT_EQ(1, g_destructions);
  // OnExit sets the state word back to 0, so the instance counts as not created.
  EXPECT_FALSE(g_destroyed_at_exit.IsCreated());
}

TEST(LazyInstanceTest, LeakyIsNeverDestroyed) {
  g_destructions = 0;
  Counted* first = nullptr;
  {
    ShadowingAtExitManager manager;
    first = g_leaky.Pointer();
  }
  EXPECT_EQ(0, g_destructions);
  EXPECT_TRUE(g_leaky.IsCreated());
  EXPECT_EQ(first, g_leaky.Pointer());
}

TEST(LazyInstanceTest, ConcurrentFirstUseCreatesOnce) {
  g_constructions = 0;
  g_arrived = 0;
  // A fresh instance per run; leaky, so it needs no static storage.
  LazyInstance<SlowToBuild>::Leaky raced = LAZY_INSTANCE_INITIALIZER;
  std::vector<SlowToBuild*> seen(kRacers, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < kRacers; ++i) {
    threads.emplace_back([&seen, &raced, i] {
      // Must come before Pointer(): the creating thread waits for all arrivals while the others
      // wait for it, so counting afterwards would deadlock.
      ++g_arrived;
      // Each thread writes its own slot, and the slots are read after the joins, so no lock is
      // needed.
      seen[i] = raced.Pointer();
    });
  }
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(1, g_constructions);
  for (SlowToBuild* p : seen)
    EXPECT_EQ(raced.Pointer(), p);
}

TEST(LazyInstanceTest, StorageIsAligned) {
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(g_aligned.Pointer()) % alignof(OverAligned));
}

// Used by no other test, as the restriction is checked on creation and an existing instance would
// be returned without dying.
LazyInstance<Counted>::DestructorAtExit g_forbidden = LAZY_INSTANCE_INITIALIZER;

TEST(LazyInstanceDeathTest, CreationRespectsThreadRestrictions) {
  EXPECT_DEATH(
      {
        ShadowingAtExitManager manager;
        ThreadRestrictions::SetSingletonAllowed(false);
        g_forbidden.Get();
      },
      "LazyInstance/Singleton is not allowed to be used on this thread");
}

}  // namespace
}  // namespace base

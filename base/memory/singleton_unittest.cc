/*
 * Checks how singletons are created and deleted, using counters that the test classes'
 * constructors and destructors raise. Each test puts a ShadowingAtExitManager on the stack, whose
 * destruction runs the callbacks registered during its life, so deletion at exit can be observed
 * without ending the process.
 */
#include "base/memory/singleton.h"

#include <atomic>
#include <thread>
#include <vector>

#include "base/at_exit.h"
#include "base/threading/platform_thread.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Shared by the classes below, so a test resets the counters it reads.
std::atomic<int> g_constructions{0};
std::atomic<int> g_destructions{0};

class DeletedAtExit {
 public:
  static DeletedAtExit* GetInstance() { return Singleton<DeletedAtExit>::get(); }

 private:
  friend struct DefaultSingletonTraits<DeletedAtExit>;
  DeletedAtExit() { ++g_constructions; }
  ~DeletedAtExit() { ++g_destructions; }
};

class Leaked {
 public:
  static Leaked* GetInstance() { return Singleton<Leaked, LeakySingletonTraits<Leaked>>::get(); }

 private:
  // LeakySingletonTraits inherits New() from the default traits, so those need the access to the
  // private constructor.
  friend struct DefaultSingletonTraits<Leaked>;
  Leaked() { ++g_constructions; }
  ~Leaked() { ++g_destructions; }
};

std::atomic<int> g_arrived{0};
const int kRacers = 8;

class Raced {
 public:
  // Deleted at exit, so every run of the test starts without an instance.
  static Raced* GetInstance() { return Singleton<Raced>::get(); }

 private:
  friend struct DefaultSingletonTraits<Raced>;
  // Waits for every racer, so they all contend for the one creation.
  Raced() {
    ++g_constructions;
    while (g_arrived.load() < kRacers)
      PlatformThread::YieldCurrentThread();
  }
};

TEST(SingletonTest, OneInstanceDeletedAtExit) {
  g_constructions = 0;
  g_destructions = 0;
  {
    ShadowingAtExitManager manager;
    DeletedAtExit* first = DeletedAtExit::GetInstance();
    EXPECT_EQ(first, DeletedAtExit::GetInstance());
    EXPECT_EQ(1, g_constructions);
  }
  // Read after the scope, since the manager's destruction is what deletes the object.
  EXPECT_EQ(1, g_destructions);
}

TEST(SingletonTest, LeakyIsNeverDeleted) {
  g_destructions = 0;
  Leaked* first = nullptr;
  {
    ShadowingAtExitManager manager;
    first = Leaked::GetInstance();
    EXPECT_EQ(first, Leaked::GetInstance());
  }
  EXPECT_EQ(0, g_destructions);
  EXPECT_EQ(first, Leaked::GetInstance());
}

TEST(SingletonTest, ConcurrentFirstUseCreatesOnce) {
  ShadowingAtExitManager manager;
  g_constructions = 0;
  // Reset before any thread starts; a leftover count would let the constructor finish without
  // waiting.
  g_arrived = 0;
  std::vector<Raced*> seen(kRacers, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < kRacers; ++i) {
    threads.emplace_back([&seen, i] {
      // Counted before the call: the creating thread is one of the eight its constructor waits
      // for, and would otherwise spin forever.
      ++g_arrived;
      seen[i] = Raced::GetInstance();
    });
  }
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(1, g_constructions);
  for (Raced* p : seen)
    EXPECT_EQ(Raced::GetInstance(), p);
}

}  // namespace
}  // namespace base

#include "base/barrier_closure.h"

#include <thread>
#include <vector>

#include "base/bind.h"
#include "base/callback.h"
#include "gtest/gtest.h"

namespace base {
namespace {

void Increment(int* count) {
  ++*count;
}

TEST(BarrierClosureTest, RunsDoneOnLastRunOnly) {
  const int kCounts[] = {1, 3};
  for (int n : kCounts) {
    int done_count = 0;
    Closure barrier = BarrierClosure(n, Bind(&Increment, &done_count));
    for (int i = 0; i < n - 1; ++i) {
      barrier.Run();
      EXPECT_EQ(0, done_count) << "count " << n << ", run " << i + 1;
    }
    barrier.Run();
    EXPECT_EQ(1, done_count) << "count " << n;
  }
}

TEST(BarrierClosureTest, ZeroCountRunsDoneImmediately) {
  int done_count = 0;
  Closure barrier = BarrierClosure(0, Bind(&Increment, &done_count));
  EXPECT_EQ(1, done_count);
  EXPECT_FALSE(barrier.is_null());
}

class DestructionFlag {
 public:
  explicit DestructionFlag(bool* destroyed) : destroyed_(destroyed) {}
  ~DestructionFlag() { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

void CheckNotDestroyed(bool* destroyed, DestructionFlag*) {
  EXPECT_FALSE(*destroyed);
}

// The done closure's bound state is released right after it runs, even
// though the barrier closure itself lives on.
TEST(BarrierClosureTest, ReleasesDoneClosureAfterRunning) {
  bool destroyed = false;
  Closure barrier =
      BarrierClosure(1, Bind(&CheckNotDestroyed, &destroyed, Owned(new DestructionFlag(&destroyed))));
  barrier.Run();
  EXPECT_TRUE(destroyed);
}

void RunManyTimes(const Closure* barrier, int times) {
  for (int i = 0; i < times; ++i)
    barrier->Run();
}

TEST(BarrierClosureTest, RunsOnceAcrossThreads) {
  const int kThreads = 4;
  const int kRunsPerThread = 1000;
  int done_count = 0;
  const Closure barrier = BarrierClosure(kThreads * kRunsPerThread, Bind(&Increment, &done_count));
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back(&RunManyTimes, &barrier, kRunsPerThread);
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(1, done_count);
}

TEST(BarrierClosureDeathTest, NegativeCountFails) {
  EXPECT_DEATH(BarrierClosure(-1, Bind(&DoNothing)), "Check failed: num_callbacks_left >= 0");
}

TEST(BarrierClosureDeathTest, RunningTooOftenFails) {
  Closure barrier = BarrierClosure(1, Bind(&DoNothing));
  barrier.Run();
  EXPECT_DEATH(barrier.Run(),
               "Check failed: !base::AtomicRefCountIsZero\\(&num_callbacks_left_\\). ");
}

}  // namespace
}  // namespace base

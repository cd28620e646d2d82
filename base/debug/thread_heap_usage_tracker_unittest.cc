/*
 * Runs the tracking hooks through their dispatch table with a fake allocator behind them, so that
 * expected byte counts follow from a fixed size formula and not from the platform's heap. The
 * fixture turns tracking on if needed, points the hooks' next entry at the fake for the length of
 * a test, and puts the real one back afterwards. The tests call the hooks directly and read the
 * result after Stop. Two further tests do without the fixture and exercise the shim's chain order
 * and its unchecked allocation functions.
 */
#include "base/debug/thread_heap_usage_tracker.h"

#include <map>

#include "base/allocator/allocator_shim.h"
#include "gtest/gtest.h"

namespace base {
namespace debug {

namespace {

using base::allocator::AllocatorDispatch;

// Stands behind the hooks: hands out fake blocks whose size estimate is the
// request rounded up to 16 bytes, plus 16.
class FakeAllocator {
 public:
  static void* Alloc(const AllocatorDispatch*, size_t size, void*) { return Make(size); }
  static void* AllocZero(const AllocatorDispatch*, size_t n, size_t size, void*) {
    return Make(n * size);
  }
  static void* AllocAligned(const AllocatorDispatch*, size_t, size_t size, void*) {
    return Make(size);
  }
  static void* Realloc(const AllocatorDispatch*, void* address, size_t size, void*) {
    // The old record goes first and the new block gets a fresh address, so the old block's
    // estimate can only be read before this call. Size 0 acts as a plain free and returns null.
    sizes().erase(address);
    return size ? Make(size) : nullptr;
  }
  static void Free(const AllocatorDispatch*, void* address, void*) { sizes().erase(address); }
  static size_t Estimate(const AllocatorDispatch*, void* address, void*) {
    auto it = sizes().find(address);
    // An address with no record, such as null or a freed block, is estimated at 0.
    return it == sizes().end() ? 0 : it->second;
  }
  static unsigned BatchMalloc(const AllocatorDispatch*,
                              size_t size,
                              void** results,
                              unsigned count,
                              void*) {
    for (unsigned i = 0; i < count; ++i)
      results[i] = Make(size);
    return count;
  }
  static void BatchFree(const AllocatorDispatch*, void** blocks, unsigned count, void*) {
    for (unsigned i = 0; i < count; ++i)
      sizes().erase(blocks[i]);
  }
  static void FreeDefiniteSize(const AllocatorDispatch*, void* address, size_t, void*) {
    sizes().erase(address);
  }

 private:
  static void* Make(size_t size) {
    // The addresses are mere map keys and are never dereferenced. Stepping by 0x1000 from 0x10000
    // keeps them distinct, the first being 0x11000.
    static uintptr_t next = 0x10000;
    void* block = reinterpret_cast<void*>(next += 0x1000);
    // For 100 bytes: 115 / 16 * 16 = 112, plus 16 makes 128. Likewise 16 gives 32, and both 40 and
    // 48 give 64; the expectations below are built on these values.
    sizes()[block] = (size + 15) / 16 * 16 + 16;
    return block;
  }
  static std::map<void*, size_t>& sizes() {
    static std::map<void*, size_t> s;
    return s;
  }
};

// The initializers are positional, so their order must follow the fields of AllocatorDispatch. The
// fake answers every call itself and forwards to nothing.
AllocatorDispatch g_fake = {
    &FakeAllocator::Alloc,       &FakeAllocator::AllocZero, &FakeAllocator::AllocAligned,
    &FakeAllocator::Realloc,     &FakeAllocator::Free,      &FakeAllocator::Estimate,
    &FakeAllocator::BatchMalloc, &FakeAllocator::BatchFree, &FakeAllocator::FreeDefiniteSize,
    nullptr,
};

class ThreadHeapUsageTrackerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Enabling twice in one process is fatal, and tests may share a process, hence the check.
    if (!ThreadHeapUsageTracker::IsHeapTrackingEnabled())
      ThreadHeapUsageTracker::EnableHeapTracking();
    hooks_ = ThreadHeapUsageTracker::GetDispatchForTesting();
    // Route the hooks to the fake instead of the process allocator.
    real_next_ = hooks_->next;
    // The real successor has to be saved before this line, or TearDown would have nothing to
    // restore.
    hooks_->next = &g_fake;
  }
  void TearDown() override { hooks_->next = real_next_; }

  void* Alloc(size_t size) { return hooks_->alloc_function(hooks_, size, nullptr); }
  void Free(void* p) { hooks_->free_function(hooks_, p, nullptr); }

  AllocatorDispatch* hooks_ = nullptr;
  const AllocatorDispatch* real_next_ = nullptr;
};

TEST_F(ThreadHeapUsageTrackerTest, CountsOneScope) {
  ThreadHeapUsageTracker tracker;
  tracker.Start();
  // The block is gone before Stop, yet the peak stays at 128. Overhead is 128 - 100 = 28.
  Free(Alloc(100));  // estimate 128
  tracker.Stop(false);
  const ThreadHeapUsage& u = tracker.usage();
  EXPECT_EQ(1u, u.alloc_ops);
  EXPECT_EQ(128u, u.alloc_bytes);
  EXPECT_EQ(28u, u.alloc_overhead_bytes);
  EXPECT_EQ(1u, u.free_ops);
  EXPECT_EQ(128u, u.free_bytes);
  EXPECT_EQ(128u, u.max_allocated_bytes);
}

// The outer scope allocates 32 bytes and the inner one 64, by estimate. An exclusive inner scope
// leaves the outer at 1 operation and 32 bytes; otherwise it ends with 2 operations and 32 + 64 =
// 96 bytes, which is also its peak because the first block is still held.
TEST_F(ThreadHeapUsageTrackerTest, NestedScopesHideOrAddTheirUsage) {
  for (bool exclusive : {true, false}) {
    ThreadHeapUsageTracker outer;
    outer.Start();
    void* kept = Alloc(16);  // estimate 32
    {
      ThreadHeapUsageTracker inner;
      inner.Start();
      Free(Alloc(48));  // estimate 64
      inner.Stop(exclusive);
      // The peak is 64 and not 96: the inner scope starts from zero and does not see the block
      // held outside.
      EXPECT_EQ(64u, inner.usage().max_allocated_bytes);
    }
    outer.Stop(false);
    const ThreadHeapUsage& u = outer.usage();
    EXPECT_EQ(exclusive ? 1u : 2u, u.alloc_ops) << exclusive;
    EXPECT_EQ(exclusive ? 32u : 96u, u.alloc_bytes) << exclusive;
    EXPECT_EQ(exclusive ? 32u : 96u, u.max_allocated_bytes) << exclusive;
    // Freed after Stop, so it does not enter the counts checked above.
    Free(kept);
  }
}

TEST_F(ThreadHeapUsageTrackerTest, ReallocCountsAFreeAndAnAllocation) {
  ThreadHeapUsageTracker tracker;
  tracker.Start();
  void* p = Alloc(16);
  // Counts as freeing the 32-byte estimate and allocating one of 64 for the 40 requested bytes.
  // With the final Free that makes two operations of each kind and 96 bytes freed.
  p = hooks_->realloc_function(hooks_, p, 40, nullptr);
  Free(p);
  tracker.Stop(false);
  EXPECT_EQ(2u, tracker.usage().alloc_ops);
  EXPECT_EQ(2u, tracker.usage().free_ops);
  EXPECT_EQ(32u + 64u, tracker.usage().free_bytes);
}

TEST_F(ThreadHeapUsageTrackerTest, EnablingTwiceFails) {
  // SetUp has already enabled tracking, so this one call is the second. The death is confined to a
  // child process.
  EXPECT_DEATH(ThreadHeapUsageTracker::EnableHeapTracking(), "No double-enabling.");
}

TEST(AllocatorShimTest, InsertedDispatchesLeadTheChain) {
  // Static because the chain keeps the addresses of both after the test body returns.
  static AllocatorDispatch a = g_fake, b = g_fake;
  const AllocatorDispatch* before = base::allocator::GetAllocatorDispatchChainHeadForTesting();
  base::allocator::InsertAllocatorDispatch(&a);
  base::allocator::InsertAllocatorDispatch(&b);
  // The latest insertion becomes the head, giving b, then a, then the former head.
  EXPECT_EQ(&b, base::allocator::GetAllocatorDispatchChainHeadForTesting());
  EXPECT_EQ(&a, b.next);
  EXPECT_EQ(before, a.next);
}

TEST(AllocatorShimTest, UncheckedAllocationsReportFailure) {
  void* p = nullptr;
  // Half the address space cannot be granted, so the call has to report failure by its result and
  // leave the pointer null.
  EXPECT_FALSE(base::UncheckedMalloc(static_cast<size_t>(-1) / 2, &p));
  EXPECT_EQ(nullptr, p);
  // 16 * 4 = 64 bytes, each of which must read as zero.
  ASSERT_TRUE(base::UncheckedCalloc(16, 4, &p));
  for (int i = 0; i < 64; ++i)
    EXPECT_EQ(0, static_cast<unsigned char*>(p)[i]);
  free(p);
}

}  // namespace

}  // namespace debug
}  // namespace base

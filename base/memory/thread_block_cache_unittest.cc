#include "base/memory/thread_block_cache.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include "base/synchronization/waitable_event.h"
#include "base/threading/simple_thread.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Runs |function| on a thread of its own, to its end.
template <typename Function>
void OnAnotherThread(Function function) {
  class Runner : public DelegateSimpleThread::Delegate {
   public:
    explicit Runner(Function* function) : function_(function) {}
    void Run() override { (*function_)(); }

   private:
    Function* function_;
  } runner(&function);
  DelegateSimpleThread thread(&runner, "block_cache");
  thread.Start();
  thread.Join();
}

// Every size, from below the smallest kept block to past the largest, is
// aligned for any use and whole, wherever it is freed.
TEST(ThreadBlockCacheTest, BlocksOfEverySizeAreAlignedAndWhole) {
  const size_t kSizes[] = {0, 1, 100, 128, 129, 1000, 4096, 8192, 8193, 65536};
  std::vector<void*> blocks;
  for (size_t size : kSizes) {
    void* block = AllocateCachedBlock(size);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16) << size;
    memset(block, 0xa5, size);
    blocks.push_back(block);
  }
  for (size_t i = 0; i < blocks.size(); i += 2)
    FreeCachedBlock(blocks[i]);
  OnAnotherThread([&blocks] {
    for (size_t i = 1; i < blocks.size(); i += 2)
      FreeCachedBlock(blocks[i]);
  });
  FreeCachedBlock(nullptr);
}

// Blocks freed here and blocks given back by another thread go out again,
// but never one still held: every held block keeps its own bytes.
TEST(ThreadBlockCacheTest, AHeldBlockIsNeverHandedOutTwice) {
  const size_t kSizes[] = {1, 128, 129, 1000, 2048, 8192, 8193};
  constexpr size_t kHeldPerSize = 100;
  struct Held {
    unsigned char* bytes;
    size_t size;
    unsigned char stamp;
  };
  std::vector<Held> held;
  unsigned char next_stamp = 0;
  auto fill = [&held, &next_stamp](size_t size) {
    Held block{static_cast<unsigned char*>(AllocateCachedBlock(size)), size, ++next_stamp};
    memset(block.bytes, block.stamp, size);
    held.push_back(block);
  };
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    for (size_t size : kSizes) {
      while (std::count_if(held.begin(), held.end(),
                           [size](const Held& block) { return block.size == size; }) <
             static_cast<ptrdiff_t>(kHeldPerSize)) {
        fill(size);
      }
    }
    std::set<unsigned char*> distinct;
    for (const Held& block : held) {
      ASSERT_TRUE(distinct.insert(block.bytes).second) << block.size;
      for (size_t i = 0; i < block.size; ++i)
        ASSERT_EQ(block.stamp, block.bytes[i]) << block.size;
    }
    // Half go, some freed here and some by another thread.
    std::vector<Held> kept, freed_elsewhere;
    for (size_t i = 0; i < held.size(); ++i) {
      if (i % 2)
        kept.push_back(held[i]);
      else if (i % 4)
        FreeCachedBlock(held[i].bytes);
      else
        freed_elsewhere.push_back(held[i]);
    }
    OnAnotherThread([&freed_elsewhere] {
      for (const Held& block : freed_elsewhere)
        FreeCachedBlock(block.bytes);
    });
    held.swap(kept);
  }
  for (const Held& block : held)
    FreeCachedBlock(block.bytes);
}

// Blocks made by a thread that has ended, and blocks a thread frees as it
// goes, are still given out whole.
TEST(ThreadBlockCacheTest, BlocksOutliveTheThreadsThatMadeThem) {
  constexpr size_t kBlocks = 2000;
  constexpr size_t kSize = 200;
  std::vector<void*> made_elsewhere;
  OnAnotherThread([&made_elsewhere] {
    for (size_t i = 0; i < kBlocks; ++i) {
      void* block = AllocateCachedBlock(kSize);
      memset(block, static_cast<int>(i), kSize);
      made_elsewhere.push_back(block);
    }
  });
  for (size_t i = 0; i < kBlocks; ++i) {
    const unsigned char* bytes = static_cast<const unsigned char*>(made_elsewhere[i]);
    ASSERT_EQ(static_cast<unsigned char>(i), bytes[kSize - 1]);
    FreeCachedBlock(made_elsewhere[i]);
  }

  std::vector<void*> made_here;
  for (size_t i = 0; i < kBlocks; ++i)
    made_here.push_back(AllocateCachedBlock(kSize));
  OnAnotherThread([&made_here] {
    for (void* block : made_here)
      FreeCachedBlock(block);
    // A thread that made blocks of its own and ends with them in use.
    made_here.assign(1, AllocateCachedBlock(kSize));
  });
  // Given back to this thread, the blocks come out again whole, and so
  // does memory for a later thread.
  std::vector<void*> again;
  for (size_t i = 0; i < kBlocks; ++i) {
    again.push_back(AllocateCachedBlock(kSize));
    memset(again.back(), 0, kSize);
  }
  for (void* block : again)
    FreeCachedBlock(block);
  FreeCachedBlock(made_here[0]);
  OnAnotherThread([] { FreeCachedBlock(AllocateCachedBlock(kSize)); });
}

// What a thread holds at most of a class: 256 KiB, or 64 blocks of the
// largest class.
size_t LimitFor(size_t size) {
  size_t class_size = 128;
  while (class_size < size)
    class_size *= 2;
  return std::max<size_t>(256 * 1024, 64 * class_size);
}

// A burst far past what a thread keeps, freed by another thread: the
// owner takes back no more than its limit.
TEST(ThreadBlockCacheTest, BlocksGivenBackAreKeptWithinTheLimit) {
  for (size_t size : {200, 1000, 8000}) {
    const size_t kLimit = LimitFor(size);
    std::vector<void*> burst(16 * kLimit / size);
    for (void*& block : burst)
      block = AllocateCachedBlock(size);
    OnAnotherThread([&burst] {
      for (void* block : burst)
        FreeCachedBlock(block);
    });
    void* block = AllocateCachedBlock(size);
    size_t cached = 0;
    if (CachedBlockBytesForTesting(size, &cached)) {
      EXPECT_LE(cached, kLimit) << size;
      // Nearly all that fits is kept for reuse.
      EXPECT_GE(cached, kLimit * 3 / 4) << size;
    }
    FreeCachedBlock(block);
  }
}

// Blocks freed by other threads for a thread that makes no more, whether
// it waits or has ended, are held within the same limit as those it frees
// itself; the rest goes back to the system.
TEST(ThreadBlockCacheTest, ABurstGivenBackToAnIdleOrEndedThreadIsHeldWithinTheLimit) {
  // Each case a class of its own, so that none starts with what another
  // left.
  const struct {
    bool writer_ends;
    size_t size;
  } kCases[] = {{false, 4000}, {true, 2000}, {false, 8000}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.writer_ends ? "ended" : "idle");
    SCOPED_TRACE(c.size);
    const size_t kLimit = LimitFor(c.size);
    size_t pooled_before = 0;
    const bool cached = PooledCachedBlockBytesForTesting(c.size, &pooled_before);
    std::vector<void*> burst(16 * kLimit / c.size);
    WaitableEvent made(WaitableEvent::ResetPolicy::MANUAL,
                       WaitableEvent::InitialState::NOT_SIGNALED);
    WaitableEvent freed(WaitableEvent::ResetPolicy::MANUAL,
                        WaitableEvent::InitialState::NOT_SIGNALED);
    size_t held_by_writer = 0;
    std::thread writer([&] {
      for (void*& block : burst)
        block = AllocateCachedBlock(c.size);
      made.Signal();
      if (c.writer_ends)
        return;
      freed.Wait();
      CachedBlockBytesForTesting(c.size, &held_by_writer);
    });
    made.Wait();
    if (c.writer_ends)
      writer.join();
    // The reader frees them all and ends, which gives back its last batch.
    OnAnotherThread([&burst] {
      for (void* block : burst)
        FreeCachedBlock(block);
    });
    freed.Signal();
    if (!c.writer_ends)
      writer.join();
    size_t pooled_after = 0;
    if (cached) {
      PooledCachedBlockBytesForTesting(c.size, &pooled_after);
      EXPECT_LE(held_by_writer, kLimit);
      EXPECT_LE(pooled_after, pooled_before + kLimit);
    }
  }
}

// A thread that frees others' blocks and never makes one gives back those
// it had not handed on yet when it ends.
TEST(ThreadBlockCacheTest, AThreadThatOnlyFreesGivesBackWhatItHeldWhenItEnds) {
  constexpr size_t kSize = 1000;
  constexpr size_t kBlocks = 10;
  std::vector<void*> blocks(kBlocks);
  for (void*& block : blocks)
    block = AllocateCachedBlock(kSize);
  size_t before = 0;
  const bool cached = CachedBlockBytesForTesting(kSize, &before);
  OnAnotherThread([&blocks] {
    for (void* block : blocks)
      FreeCachedBlock(block);
  });
  size_t after = 0;
  if (cached) {
    CachedBlockBytesForTesting(kSize, &after);
    EXPECT_EQ(before + kBlocks * 1024, after);
  }
}

// A thread that reads blocks and then writes a batch of its own gives the
// blocks it read back to their owner, though it goes on living.
TEST(ThreadBlockCacheTest, AThreadThatWritesGivesBackWhatItRead) {
  constexpr size_t kSize = 1000;
  constexpr size_t kBlocks = 10;
  std::vector<void*> blocks(kBlocks);
  for (void*& block : blocks)
    block = AllocateCachedBlock(kSize);
  size_t before = 0;
  const bool cached = CachedBlockBytesForTesting(kSize, &before);

  WaitableEvent written(WaitableEvent::ResetPolicy::MANUAL,
                        WaitableEvent::InitialState::NOT_SIGNALED);
  WaitableEvent checked(WaitableEvent::ResetPolicy::MANUAL,
                        WaitableEvent::InitialState::NOT_SIGNALED);
  class Reader : public DelegateSimpleThread::Delegate {
   public:
    Reader(std::vector<void*>* blocks, WaitableEvent* written, WaitableEvent* checked)
        : blocks_(blocks), written_(written), checked_(checked) {}
    void Run() override {
      for (void* block : *blocks_)
        FreeCachedBlock(block);
      for (int i = 0; i < 32; ++i)
        FreeCachedBlock(AllocateCachedBlock(64));
      written_->Signal();
      checked_->Wait();
    }

   private:
    std::vector<void*>* const blocks_;
    WaitableEvent* const written_;
    WaitableEvent* const checked_;
  } reader(&blocks, &written, &checked);
  DelegateSimpleThread thread(&reader, "reader");
  thread.Start();
  written.Wait();
  size_t after = 0;
  if (cached) {
    CachedBlockBytesForTesting(kSize, &after);
    EXPECT_GE(after, before + kBlocks * kSize);
  }
  checked.Signal();
  thread.Join();
}

}  // namespace
}  // namespace base

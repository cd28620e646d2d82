#include "tether/edk/system/message_memory.h"

#include <stdint.h>
#include <string.h>

#include <vector>

#include "base/synchronization/waitable_event.h"
#include "base/threading/simple_thread.h"
#include "gtest/gtest.h"

namespace tether {
namespace edk {
namespace {

// Runs |function| on a thread of its own, to its end.
template <typename Function>
void OnAnotherThread(Function function) {
  class Runner : public base::DelegateSimpleThread::Delegate {
   public:
    explicit Runner(Function* function) : function_(function) {}
    void Run() override { (*function_)(); }

   private:
    Function* function_;
  } runner(&function);
  base::DelegateSimpleThread thread(&runner, "message_memory");
  thread.Start();
  thread.Join();
}

// Every size, from below the smallest kept block to past the largest, is
// aligned for any message and whole, wherever it is freed.
TEST(MessageMemoryTest, BlocksOfEverySizeAreAlignedAndWhole) {
  const size_t kSizes[] = {0, 1, 100, 128, 129, 1000, 4096, 8192, 8193, 65536};
  std::vector<void*> blocks;
  for (size_t size : kSizes) {
    void* block = AllocateMessageMemory(size);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16) << size;
    memset(block, 0xa5, size);
    blocks.push_back(block);
  }
  for (size_t i = 0; i < blocks.size(); i += 2)
    FreeMessageMemory(blocks[i]);
  OnAnotherThread([&blocks] {
    for (size_t i = 1; i < blocks.size(); i += 2)
      FreeMessageMemory(blocks[i]);
  });
  FreeMessageMemory(nullptr);
}

// Blocks made by a thread that has ended, and blocks a thread frees as it
// goes, are still given out whole.
TEST(MessageMemoryTest, BlocksOutliveTheThreadsThatMadeThem) {
  constexpr size_t kBlocks = 2000;
  constexpr size_t kSize = 200;
  std::vector<void*> made_elsewhere;
  OnAnotherThread([&made_elsewhere] {
    for (size_t i = 0; i < kBlocks; ++i) {
      void* block = AllocateMessageMemory(kSize);
      memset(block, static_cast<int>(i), kSize);
      made_elsewhere.push_back(block);
    }
  });
  for (size_t i = 0; i < kBlocks; ++i) {
    const unsigned char* bytes = static_cast<const unsigned char*>(made_elsewhere[i]);
    ASSERT_EQ(static_cast<unsigned char>(i), bytes[kSize - 1]);
    FreeMessageMemory(made_elsewhere[i]);
  }

  std::vector<void*> made_here;
  for (size_t i = 0; i < kBlocks; ++i)
    made_here.push_back(AllocateMessageMemory(kSize));
  OnAnotherThread([&made_here] {
    for (void* block : made_here)
      FreeMessageMemory(block);
    // A thread that made blocks of its own and ends with them in use.
    made_here.assign(1, AllocateMessageMemory(kSize));
  });
  // Given back to this thread, the blocks come out again whole, and so
  // does memory for a later thread.
  std::vector<void*> again;
  for (size_t i = 0; i < kBlocks; ++i) {
    again.push_back(AllocateMessageMemory(kSize));
    memset(again.back(), 0, kSize);
  }
  for (void* block : again)
    FreeMessageMemory(block);
  FreeMessageMemory(made_here[0]);
  OnAnotherThread([] { FreeMessageMemory(AllocateMessageMemory(kSize)); });
}

// A burst far past what a thread keeps, freed by another thread: the
// owner takes back no more than its limit.
TEST(MessageMemoryTest, BlocksGivenBackAreKeptWithinTheLimit) {
  constexpr size_t kLimit = 256 * 1024;
  for (size_t size : {200, 1000, 8000}) {
    std::vector<void*> burst(16 * kLimit / size);
    for (void*& block : burst)
      block = AllocateMessageMemory(size);
    OnAnotherThread([&burst] {
      for (void* block : burst)
        FreeMessageMemory(block);
    });
    void* block = AllocateMessageMemory(size);
    size_t cached = 0;
    if (MessageMemoryCachedBytesForTesting(size, &cached)) {
      EXPECT_LE(cached, kLimit) << size;
      // What fits is kept for reuse.
      EXPECT_GE(cached, kLimit / 2) << size;
    }
    FreeMessageMemory(block);
  }
}

// A thread that reads blocks and then writes a batch of its own gives the
// blocks it read back to their owner, though it goes on living.
TEST(MessageMemoryTest, AThreadThatWritesGivesBackWhatItRead) {
  constexpr size_t kSize = 1000;
  constexpr size_t kBlocks = 10;
  std::vector<void*> blocks(kBlocks);
  for (void*& block : blocks)
    block = AllocateMessageMemory(kSize);
  size_t before = 0;
  const bool cached = MessageMemoryCachedBytesForTesting(kSize, &before);

  base::WaitableEvent written(base::WaitableEvent::ResetPolicy::MANUAL,
                              base::WaitableEvent::InitialState::NOT_SIGNALED);
  base::WaitableEvent checked(base::WaitableEvent::ResetPolicy::MANUAL,
                              base::WaitableEvent::InitialState::NOT_SIGNALED);
  class Reader : public base::DelegateSimpleThread::Delegate {
   public:
    Reader(std::vector<void*>* blocks, base::WaitableEvent* written,
           base::WaitableEvent* checked)
        : blocks_(blocks), written_(written), checked_(checked) {}
    void Run() override {
      for (void* block : *blocks_)
        FreeMessageMemory(block);
      for (int i = 0; i < 32; ++i)
        FreeMessageMemory(AllocateMessageMemory(64));
      written_->Signal();
      checked_->Wait();
    }

   private:
    std::vector<void*>* const blocks_;
    base::WaitableEvent* const written_;
    base::WaitableEvent* const checked_;
  } reader(&blocks, &written, &checked);
  base::DelegateSimpleThread thread(&reader, "reader");
  thread.Start();
  written.Wait();
  size_t after = 0;
  if (cached) {
    MessageMemoryCachedBytesForTesting(kSize, &after);
    EXPECT_GE(after, before + kBlocks * kSize);
  }
  checked.Signal();
  thread.Join();
}

}  // namespace
}  // namespace edk
}  // namespace tether

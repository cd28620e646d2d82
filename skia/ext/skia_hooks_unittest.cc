/*
 * Tests the support functions Skia relies on: allocation, image encoding, fatal debug output and
 * discardable memory. The discardable memory test swaps in a fake allocator whose purged flag is
 * shared by pointer with the blocks it hands out, so the test can simulate a purge between an
 * unlock and the next lock.
 */
#include <string.h>

#include <memory>

#include "base/memory/discardable_memory.h"
#include "base/memory/discardable_memory_allocator.h"
#include "gtest/gtest.h"
#include "skia/include/core/SkDiscardableMemory.h"
#include "skia/include/core/SkImageEncoder.h"
#include "skia/include/core/SkTypes.h"

namespace {

bool AllBytesAre(const void* block, size_t size, uint8_t value) {
  const uint8_t* bytes = static_cast<const uint8_t*>(block);
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] != value)
      return false;
  }
  return true;
}

TEST(SkiaHooksTest, AllocationsAreFilled) {
  const struct {
    void* (*allocate)(size_t);
    uint8_t fill;
  } kCases[] = {
      {[](size_t size) { return sk_malloc_flags(size, 0); }, 0x47},
      {[](size_t size) { return sk_malloc_flags(size, SK_MALLOC_THROW); }, 0x42},
      {&sk_malloc_throw, 0x42},
      {&sk_calloc, 0},
      {&sk_calloc_throw, 0},
  };
  for (const auto& c : kCases) {
    void* block = c.allocate(16);
    ASSERT_TRUE(block);
    EXPECT_TRUE(AllBytesAre(block, 16, c.fill)) << int{c.fill};
    sk_free(block);
  }
  // A zero-byte request is not an out-of-memory failure.
  sk_free(sk_malloc_throw(0));
  sk_free(nullptr);
  // The old block belongs to sk_realloc_throw from here on, so only |grown| is freed.
  void* grown = sk_realloc_throw(sk_malloc_throw(4), 64);
  EXPECT_TRUE(grown);
  sk_free(grown);
}

TEST(SkiaHooksTest, EncodingFailsWithoutAnEncoder) {
  for (SkEncodedImageFormat format :
       {SkEncodedImageFormat::kPNG, SkEncodedImageFormat::kJPEG,
        SkEncodedImageFormat::kWEBP}) {
    // A null stream is enough because SkEncodeImage tests for an encoder before it passes the
    // stream on.
    EXPECT_FALSE(SkEncodeImage(nullptr, SkPixmap(), format, 80));
  }
}

TEST(SkiaHooksDeathTest, FatalDebugPrintEndsTheProcess) {
  EXPECT_DEATH(SkDebugf_FileLine("file.cc", 12, true, "broken %d", 7),
               "broken 7");
}

// Discardable memory whose purge the test controls.
class FakeDiscardableMemory : public base::DiscardableMemory {
 public:
  explicit FakeDiscardableMemory(size_t size, const bool* purged)
      : data_(new uint8_t[size]), purged_(purged) {}
  bool Lock() override { return !*purged_; }
  void Unlock() override {}
  void* data() const override { return data_.get(); }
  base::trace_event::MemoryAllocatorDump* CreateMemoryAllocatorDump(
      const char*, base::trace_event::ProcessMemoryDump*) const override {
    return nullptr;
  }

 private:
  std::unique_ptr<uint8_t[]> data_;
  // Borrowed from the allocator, which must therefore outlive every block it creates.
  const bool* purged_;
};

class FakeDiscardableMemoryAllocator : public base::DiscardableMemoryAllocator {
 public:
  std::unique_ptr<base::DiscardableMemory> AllocateLockedDiscardableMemory(
      size_t size) override {
    last_size = size;
    return std::make_unique<FakeDiscardableMemory>(size, &purged);
  }
  size_t last_size = 0;
  bool purged = false;
};

TEST(SkiaHooksTest, DiscardableMemoryUsesTheInstalledAllocator) {
  FakeDiscardableMemoryAllocator allocator;
  // The test suite installs its own allocator for the whole run.
  base::DiscardableMemoryAllocator* suite_allocator =
      base::DiscardableMemoryAllocator::GetInstance();
  base::DiscardableMemoryAllocator::SetInstance(nullptr);
  base::DiscardableMemoryAllocator::SetInstance(&allocator);
  std::unique_ptr<SkDiscardableMemory> memory(SkDiscardableMemory::Create(100));
  // The suite's allocator goes back before the first assertion: a failing ASSERT_TRUE returns at
  // once and would otherwise leave the global pointer aimed at a destroyed local.
  base::DiscardableMemoryAllocator::SetInstance(nullptr);
  base::DiscardableMemoryAllocator::SetInstance(suite_allocator);
  ASSERT_TRUE(memory);
  EXPECT_EQ(100u, allocator.last_size);
  memset(memory->data(), 1, 100);  // starts locked
  memory->unlock();
  EXPECT_TRUE(memory->lock());
  memory->unlock();
  allocator.purged = true;
  // A failed lock leaves the memory unlocked, so no unlock follows.
  EXPECT_FALSE(memory->lock());
}

}  // namespace

/*
 * Exercises installing, replacing and misusing the global allocator. The fixture starts each test
 * with none installed and restores the suite's own one afterwards, so the rest of the run is
 * unaffected.
 */
#include "base/memory/discardable_memory_allocator.h"

#include <memory>

#include "base/memory/discardable_memory.h"
#include "gtest/gtest.h"

namespace base {

namespace {

// Gives tests a distinct address to install; its allocation method isn't called here.
class NullAllocator : public DiscardableMemoryAllocator {
 public:
  ~NullAllocator() override {}
  std::unique_ptr<DiscardableMemory> AllocateLockedDiscardableMemory(size_t) override {
    return nullptr;
  }
};

// The test suite installs an allocator for the whole run: take it out for
// the test and put it back after.
class DiscardableMemoryAllocatorTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = DiscardableMemoryAllocator::GetInstance();
    DiscardableMemoryAllocator::SetInstance(nullptr);
  }
  void TearDown() override {
    // Cleared first because installing over another allocator fails a check, should a test have
    // left one in place.
    DiscardableMemoryAllocator::SetInstance(nullptr);
    DiscardableMemoryAllocator::SetInstance(saved_);
  }

 private:
  DiscardableMemoryAllocator* saved_ = nullptr;
};

using DiscardableMemoryAllocatorDeathTest = DiscardableMemoryAllocatorTest;

}  // namespace

TEST_F(DiscardableMemoryAllocatorTest, InstallUninstallInstall) {
  NullAllocator a, b;
  DiscardableMemoryAllocator::SetInstance(&a);
  EXPECT_EQ(&a, DiscardableMemoryAllocator::GetInstance());
  DiscardableMemoryAllocator::SetInstance(nullptr);
  DiscardableMemoryAllocator::SetInstance(&b);
  EXPECT_EQ(&b, DiscardableMemoryAllocator::GetInstance());
  // Uninstalled while b still exists, so the global doesn't point to a dead object.
  DiscardableMemoryAllocator::SetInstance(nullptr);
}

TEST_F(DiscardableMemoryAllocatorDeathTest, MisuseIsAnError) {
  NullAllocator a, b;
  EXPECT_DEATH(DiscardableMemoryAllocator::GetInstance(), "Check failed: g_allocator. ");
  // Runs in a child process, so installing the first allocator there leaves this process with
  // none.
  EXPECT_DEATH(
      {
        DiscardableMemoryAllocator::SetInstance(&a);
        DiscardableMemoryAllocator::SetInstance(&b);
      },
      "Check failed: !allocator \\|\\| !g_allocator. ");
}

}  // namespace base

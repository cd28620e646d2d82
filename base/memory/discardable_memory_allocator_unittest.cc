#include "base/memory/discardable_memory_allocator.h"

#include <memory>

#include "base/memory/discardable_memory.h"
#include "gtest/gtest.h"

namespace base {

namespace {

class NullAllocator : public DiscardableMemoryAllocator {
 public:
  ~NullAllocator() override {}
  std::unique_ptr<DiscardableMemory> AllocateLockedDiscardableMemory(size_t) override {
    return nullptr;
  }
};

}  // namespace

TEST(DiscardableMemoryAllocatorTest, InstallUninstallInstall) {
  NullAllocator a, b;
  DiscardableMemoryAllocator::SetInstance(&a);
  EXPECT_EQ(&a, DiscardableMemoryAllocator::GetInstance());
  DiscardableMemoryAllocator::SetInstance(nullptr);
  DiscardableMemoryAllocator::SetInstance(&b);
  EXPECT_EQ(&b, DiscardableMemoryAllocator::GetInstance());
  DiscardableMemoryAllocator::SetInstance(nullptr);
}

TEST(DiscardableMemoryAllocatorDeathTest, MisuseIsAnError) {
  NullAllocator a, b;
  EXPECT_DEATH(DiscardableMemoryAllocator::GetInstance(), "Check failed: g_allocator. ");
  EXPECT_DEATH(
      {
        DiscardableMemoryAllocator::SetInstance(&a);
        DiscardableMemoryAllocator::SetInstance(&b);
      },
      "Check failed: !allocator \\|\\| !g_allocator. ");
}

}  // namespace base

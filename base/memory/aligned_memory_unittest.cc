/*
 * Checks that blocks come back aligned and writable, that the deleter fits unique_ptr, and that
 * bad arguments end the process.
 */
#include "base/memory/aligned_memory.h"

#include <stdint.h>
#include <string.h>

#include <memory>

#include "gtest/gtest.h"

namespace base {

TEST(AlignedMemoryTest, HonoursAlignment) {
  for (size_t alignment : {8u, 16u, 32u, 64u, 256u, 4096u}) {
    void* p = AlignedAlloc(100, alignment);
    ASSERT_TRUE(p);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % alignment) << alignment;
    memset(p, 0xAB, 100);  // the whole block is usable
    AlignedFree(p);
  }
}

TEST(AlignedMemoryTest, DeleterFreesBlock) {
  std::unique_ptr<float, AlignedFreeDeleter> p(
      static_cast<float*>(AlignedAlloc(8 * sizeof(float), 32)));
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p.get()) % 32);
}

TEST(AlignedMemoryDeathTest, RejectsBadArguments) {
  // 48 is a multiple of 8, but 48 & 47 is 32, so the power-of-two check fails.
  EXPECT_DEATH(AlignedAlloc(100, 48), "Check failed: alignment & \\(alignment - 1\\) == 0U");
  // 2 is a power of two but smaller than a pointer.
  EXPECT_DEATH(AlignedAlloc(100, 2), "Check failed: alignment % sizeof\\(void\\*\\) == 0U");
  EXPECT_DEATH(AlignedAlloc(0, 32), "Check failed: size > 0U");
}

}  // namespace base

#include "tether/edk/system/message_block.h"

#include <stdint.h>
#include <string.h>

#include <thread>

#include "gtest/gtest.h"

namespace tether {
namespace edk {
namespace {

bool IsAligned(const void* memory) {
  return reinterpret_cast<uintptr_t>(memory) % 16 == 0;
}

// Each part of a pair is usable on its own, and the block goes only when
// both are freed, in either order, the last on another thread (the
// sanitizer trees see any use after the block is gone).
TEST(MessageBlockTest, APairsPartsAreFreedInEitherOrderOnAnyThread) {
  const struct {
    size_t first_size;
    size_t second_size;
    bool second_last;
  } kCases[] = {{1, 1, false}, {1, 1, true}, {80, 200, false}, {80, 200, true}, {24, 5000, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.first_size << "+" << c.second_size);
    void* second = nullptr;
    void* first = message_block::AllocatePair(c.first_size, c.second_size, &second);
    ASSERT_TRUE(IsAligned(first));
    ASSERT_TRUE(IsAligned(second));
    ASSERT_GE(static_cast<char*>(second), static_cast<char*>(first) + c.first_size);
    memset(first, 'a', c.first_size);
    memset(second, 'b', c.second_size);
    void* earlier = c.second_last ? first : second;
    void* later = c.second_last ? second : first;
    const char later_byte = c.second_last ? 'b' : 'a';
    const size_t later_size = c.second_last ? c.second_size : c.first_size;
    message_block::Free(earlier);
    std::thread([&] {
      EXPECT_EQ(later_byte, static_cast<char*>(later)[later_size - 1]);
      message_block::Free(later);
    }).join();
  }
  void* alone = message_block::Allocate(100);
  EXPECT_TRUE(IsAligned(alone));
  message_block::Free(alone);
  message_block::Free(nullptr);
}

}  // namespace
}  // namespace edk
}  // namespace tether

/*
 * Runs a byte queue and a plain vector through the same pushes and pops and expects equal
 * contents. Bytes count up, so a lost, repeated or shifted byte shows as a mismatch. One table
 * covers pushes before and after a pop; the other tests cover draining, reset and popping too
 * much.
 */
#include "media/base/byte_queue.h"

#include <vector>

#include "gtest/gtest.h"

namespace media {

namespace {

// Bytes that count up from |first|, so order and offsets show.
std::vector<uint8_t> Counting(int size, int first) {
  std::vector<uint8_t> bytes(size);
  for (int i = 0; i < size; ++i)
    bytes[i] = static_cast<uint8_t>(first + i);
  return bytes;
}

// Copies what Peek exposes without consuming it, so a test can look at the queue and then go on
// popping.
std::vector<uint8_t> Contents(const ByteQueue& queue) {
  const uint8_t* data;
  int size;
  queue.Peek(&data, &size);
  return std::vector<uint8_t>(data, data + size);
}

}  // namespace

TEST(ByteQueueTest, PushPeekPop) {
  const struct {
    const char* name;
    int first_push;
    int pop;
    int second_push;
  } kCases[] = {
      {"FitsInitialBuffer", 1024, 0, 0},
      {"GrowsByOneByte", 1024, 0, 1},
      {"GrowsSeveralTimesInOneStep", 5000, 0, 0},
      {"CompactsWithoutGrowing", 1000, 900, 100},
      {"GrowsAfterPop", 1000, 10, 1000},
      {"DrainedToEndThenPushed", 1024, 1024, 10},
      {"DrainedElsewhereThenPushed", 100, 100, 1000},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ByteQueue queue;
    std::vector<uint8_t> expected = Counting(c.first_push, 0);
    queue.Push(expected.data(), c.first_push);
    queue.Pop(c.pop);
    // The vector drops the same front bytes. With 1000 pushed and 900 popped, 100 bytes remain,
    // starting at value 132 (900 mod 256).
    expected.erase(expected.begin(), expected.begin() + c.pop);
    if (c.second_push > 0) {
      // The second run carries on where the first stopped, so the joint must be seamless: after
      // 1000 bytes it starts at 232.
      std::vector<uint8_t> more = Counting(c.second_push, c.first_push);
      queue.Push(more.data(), c.second_push);
      expected.insert(expected.end(), more.begin(), more.end());
    }
    EXPECT_EQ(expected, Contents(queue));
  }
}

TEST(ByteQueueTest, PopAllLeavesEmptyQueue) {
  ByteQueue queue;
  std::vector<uint8_t> bytes = Counting(10, 0);
  queue.Push(bytes.data(), 10);
  queue.Pop(4);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.end()), Contents(queue));
  queue.Pop(6);
  EXPECT_TRUE(Contents(queue).empty());
}

TEST(ByteQueueTest, ResetAfterGrowth) {
  ByteQueue queue;
  std::vector<uint8_t> big = Counting(3000, 0);
  queue.Push(big.data(), 3000);
  queue.Reset();
  EXPECT_TRUE(Contents(queue).empty());
  std::vector<uint8_t> small = Counting(5, 7);
  queue.Push(small.data(), 5);
  EXPECT_EQ(small, Contents(queue));
}

TEST(ByteQueueDeathTest, PopMoreThanQueued) {
  ByteQueue queue;
  const uint8_t byte = 1;
  queue.Push(&byte, 1);
  EXPECT_DEATH(queue.Pop(2), "count <= used_");
}

}  // namespace media

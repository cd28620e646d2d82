/*
 * Checks the queue's emptiness, time span and byte count as buffers come and go. The helpers make
 * buffers stamped in whole seconds, and the tests follow Duration() and data_size() after each
 * step. Several cases depend on the last accepted timestamp surviving Pop() but not Clear().
 */
#include "media/base/decoder_buffer_queue.h"

#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"
#include "media/base/timestamp_constants.h"

namespace media {

namespace {

// The bytes stay uninitialised, as the queue looks only at the timestamp and the size. Even size 0
// makes a real buffer, which Push() accepts.
scoped_refptr<DecoderBuffer> MakeBuffer(base::TimeDelta timestamp, size_t size = 0) {
  scoped_refptr<DecoderBuffer> buffer(new DecoderBuffer(size));
  buffer->set_timestamp(timestamp);
  buffer->set_duration(base::TimeDelta());
  return buffer;
}

scoped_refptr<DecoderBuffer> BufferAt(int seconds, size_t size = 0) {
  return MakeBuffer(base::TimeDelta::FromSeconds(seconds), size);
}

}  // namespace

TEST(DecoderBufferQueueTest, IsEmpty) {
  DecoderBufferQueue queue;
  EXPECT_TRUE(queue.IsEmpty());

  queue.Push(BufferAt(0));
  EXPECT_FALSE(queue.IsEmpty());
}

TEST(DecoderBufferQueueTest, Clear) {
  DecoderBufferQueue queue;
  queue.Push(BufferAt(0));
  queue.Push(BufferAt(1));
  EXPECT_FALSE(queue.IsEmpty());
  EXPECT_EQ(1, queue.Duration().InSeconds());

  queue.Clear();
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_EQ(0, queue.Duration().InSeconds());

  // Clearing forgets the timestamps seen, so an earlier one counts again.
  queue.Push(BufferAt(-2));
  // Had Clear() kept the 1 s seen before, both -2 s and -1 s would count as out of order and the
  // span would be 0.
  queue.Push(BufferAt(-1));
  EXPECT_EQ(1, queue.Duration().InSeconds());
}

TEST(DecoderBufferQueueTest, Duration) {
  DecoderBufferQueue queue;
  EXPECT_EQ(0, queue.Duration().InSeconds());

  queue.Push(BufferAt(0));
  EXPECT_EQ(0, queue.Duration().InSeconds());

  queue.Push(BufferAt(1));
  EXPECT_EQ(1, queue.Duration().InSeconds());

  queue.Push(BufferAt(2));
  EXPECT_EQ(2, queue.Duration().InSeconds());

  // The gap from 2 s to 4 s shows that the span comes from the end timestamps, not from the number
  // of buffers.
  queue.Push(BufferAt(4));
  EXPECT_EQ(4, queue.Duration().InSeconds());

  // The front moves to 1 s, so the span is 4 - 1 = 3.
  queue.Pop();
  EXPECT_EQ(3, queue.Duration().InSeconds());

  queue.Pop();
  EXPECT_EQ(2, queue.Duration().InSeconds());

  // Only the 4 s buffer is left, and a single timestamp spans nothing.
  queue.Pop();
  EXPECT_EQ(0, queue.Duration().InSeconds());

  queue.Pop();
  EXPECT_EQ(0, queue.Duration().InSeconds());
}

TEST(DecoderBufferQueueTest, Duration_OutOfOrder) {
  DecoderBufferQueue queue;
  queue.Push(BufferAt(10));
  queue.Push(BufferAt(12));
  EXPECT_EQ(2, queue.Duration().InSeconds());

  // Out of order: the duration stays.
  queue.Push(BufferAt(8));
  EXPECT_EQ(2, queue.Duration().InSeconds());

  // Removing the first buffer leaves one in-order buffer.
  queue.Pop();
  EXPECT_EQ(0, queue.Duration().InSeconds());

  // Removing 12 s leaves the out-of-order 8 s, which does not count.
  queue.Pop();
  EXPECT_EQ(0, queue.Duration().InSeconds());

  // Still measured against 12 s, which has left the queue.
  queue.Push(BufferAt(11));
  EXPECT_EQ(0, queue.Duration().InSeconds());

  // Accepted, as 14 is past 12, but it is alone in the in-order queue: the 8 s and 11 s buffers
  // ahead of it were not taken in.
  queue.Push(BufferAt(14));
  EXPECT_EQ(0, queue.Duration().InSeconds());

  // 17 - 14 = 3, although 8 s is still at the front of the full queue.
  queue.Push(BufferAt(17));
  EXPECT_EQ(3, queue.Duration().InSeconds());
}

TEST(DecoderBufferQueueTest, Duration_NoTimestamp) {
  DecoderBufferQueue queue;
  queue.Push(BufferAt(0));
  queue.Push(BufferAt(4));
  EXPECT_EQ(4, queue.Duration().InSeconds());

  // Queued without touching the span or the last accepted timestamp, so the 6 s buffer that
  // follows extends the span as usual.
  queue.Push(MakeBuffer(kNoTimestamp));
  EXPECT_EQ(4, queue.Duration().InSeconds());

  queue.Push(BufferAt(6));
  EXPECT_EQ(6, queue.Duration().InSeconds());

  queue.Pop();
  EXPECT_EQ(2, queue.Duration().InSeconds());

  queue.Pop();
  EXPECT_EQ(0, queue.Duration().InSeconds());

  // Returns the buffer without a timestamp; the in-order queue keeps its 6 s entry, which goes
  // with the next Pop().
  queue.Pop();
  EXPECT_EQ(0, queue.Duration().InSeconds());

  queue.Pop();
  EXPECT_EQ(0, queue.Duration().InSeconds());
}

// If the second 1 s were rejected, popping the first would leave just 3 s and a span of 0 instead
// of 3 - 1 = 2.
TEST(DecoderBufferQueueTest, EqualTimestampsBothCount) {
  DecoderBufferQueue queue;
  queue.Push(BufferAt(1));
  queue.Push(BufferAt(1));
  queue.Push(BufferAt(3));
  queue.Pop();
  EXPECT_EQ(2, queue.Duration().InSeconds());
}

TEST(DecoderBufferQueueTest, DataSize) {
  DecoderBufferQueue queue;
  EXPECT_EQ(0u, queue.data_size());

  queue.Push(BufferAt(0, 1200));
  EXPECT_EQ(1200u, queue.data_size());

  queue.Push(BufferAt(1, 1000));
  EXPECT_EQ(2200u, queue.data_size());

  queue.Pop();
  EXPECT_EQ(1000u, queue.data_size());

  // 1000 left over + 999 + 999 = 2998.
  queue.Push(BufferAt(2, 999));
  queue.Push(BufferAt(3, 999));
  EXPECT_EQ(2998u, queue.data_size());

  queue.Clear();
  EXPECT_EQ(0u, queue.data_size());

  // Side data does not count.
  const uint8_t kSideData[] = {1, 2, 3};
  scoped_refptr<DecoderBuffer> buffer = BufferAt(4, 1400);
  buffer->CopySideDataFrom(kSideData, sizeof(kSideData));
  queue.Push(buffer);
  EXPECT_EQ(1400u, queue.data_size());
}

// The pattern is a regular expression matched against the failed CHECK's text, hence the escaped
// parentheses.
TEST(DecoderBufferQueueDeathTest, PushEndOfStream) {
  DecoderBufferQueue queue;
  EXPECT_DEATH(queue.Push(DecoderBuffer::CreateEOSBuffer()), "!buffer->end_of_stream\\(\\)");
}

}  // namespace media

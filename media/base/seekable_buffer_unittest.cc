/*
 * Tests the byte queue against a fixed array of pseudo-random source bytes: slices of data_ are
 * appended, read back into write_buffer_ and compared by source position, which exposes skipped or
 * repeated bytes. Several tests track their own read position, so that the bytes written minus the
 * bytes read must equal forward_bytes(). The shared buffer_ has both capacities at 4096 bytes,
 * while the eviction test builds its own buffer with no backward capacity.
 */
#include "media/base/seekable_buffer.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <limits>

#include "gtest/gtest.h"
#include "media/base/data_buffer.h"
#include "media/base/timestamp_constants.h"

namespace media {

namespace {

// The source is 100 times the buffer capacity, so the random tests run well past the point of
// eviction. Filling the buffer once takes 8 writes of 512 bytes.
const int kDataSize = 409600;
const int kBufferSize = 4096;
const int kWriteSize = 512;

class SeekableBufferTest : public testing::Test {
 public:
  SeekableBufferTest() : buffer_(kBufferSize, kBufferSize) {}

 protected:
  void SetUp() override {
    // The fixed seed makes both the source bytes and the random sizes repeatable with a given C
    // library.
    srand(0x98765432);
    for (int i = 0; i < kDataSize; i++)
      data_[i] = static_cast<uint8_t>(rand());
  }

  // The maximum is included, so sizes of 0 and of the full capacity can both occur.
  int GetRandomInt(int maximum) { return rand() % (maximum + 1); }

  // The first |size| bytes read must be the source bytes at |position|.
  void ExpectBytes(int position, int size) {
    EXPECT_EQ(0, memcmp(write_buffer_, data_ + position, size)) << "at " << position;
  }

  SeekableBuffer buffer_;
  uint8_t data_[kDataSize];
  uint8_t write_buffer_[kDataSize];
};

}  // namespace

// Random appends, peeks and reads against a model of the two positions.
TEST_F(SeekableBufferTest, RandomReadWrite) {
  int write_position = 0;
  int read_position = 0;
  while (read_position < kDataSize) {
    // Keeps the write inside data_; once all is written the size is 0 and Append() just reports
    // the level.
    const int write_size = std::min(GetRandomInt(kBufferSize), kDataSize - write_position);
    const bool should_append = buffer_.Append(data_ + write_position, write_size);
    write_position += write_size;
    EXPECT_EQ(write_position - read_position, buffer_.forward_bytes());
    EXPECT_EQ(buffer_.forward_bytes() < kBufferSize, should_append)
        << "Incorrect buffer full reported";

    const int copy_size = GetRandomInt(kBufferSize);
    // Peeks at the same position that is read next, so a peek that moved the position would make
    // the read's bytes differ.
    const int bytes_copied = buffer_.Peek(write_buffer_, copy_size);
    EXPECT_EQ(std::min(copy_size, write_position - read_position), bytes_copied);
    ExpectBytes(read_position, bytes_copied);

    const int read_size = GetRandomInt(kBufferSize);
    const int bytes_read = buffer_.Read(write_buffer_, read_size);
    EXPECT_EQ(std::min(read_size, write_position - read_position), bytes_read);
    ExpectBytes(read_position, bytes_read);
    read_position += bytes_read;
    EXPECT_EQ(write_position - read_position, buffer_.forward_bytes());
  }
}

// Random appends, forward seeks and reads; a failed seek changes nothing.
TEST_F(SeekableBufferTest, SeekForward) {
  int write_position = 0;
  int read_position = 0;
  while (read_position < kDataSize) {
    // Several writes a round let unread bytes pile up over many buffers, so that seeks cross their
    // borders.
    for (int i = 0; i < 10 && write_position < kDataSize; ++i) {
      const int write_size = std::min(GetRandomInt(kBufferSize), kDataSize - write_position);
      buffer_.Append(data_ + write_position, write_size);
      write_position += write_size;
    }
    const int seek_size = GetRandomInt(kBufferSize);
    if (buffer_.Seek(seek_size))
      read_position += seek_size;
    else
      EXPECT_GT(seek_size, write_position - read_position);
    EXPECT_EQ(write_position - read_position, buffer_.forward_bytes());

    // The model moves by the returned count, since a read can come back short.
    const int bytes_read = buffer_.Read(write_buffer_, GetRandomInt(kBufferSize));
    ExpectBytes(read_position, bytes_read);
    read_position += bytes_read;
    EXPECT_EQ(write_position - read_position, buffer_.forward_bytes());
  }
}

// Reads, peeks and seeks in both directions inside the retained bytes.
TEST_F(SeekableBufferTest, ReadWriteSeek) {
  const int kReadSize = kWriteSize / 4;
  // Rounds after the first start with nothing unread but with read bytes still retained, so they
  // also cover appending behind those and evicting them.
  for (int round = 0; round < 10; ++round) {
    for (int j = 0; j < kBufferSize; j += kWriteSize) {
      EXPECT_EQ(j < kBufferSize - kWriteSize, buffer_.Append(data_ + j, kWriteSize))
          << "Incorrect buffer full reported";
      EXPECT_EQ(j + kWriteSize, buffer_.forward_bytes());
    }

    int read_position = 0;
    // Steps of one pass: positive reads, zero peeks, other values seeks.
    enum Op { kRead, kPeek, kSeek };
    const struct {
      Op op;
      int offset;
    } kSteps[] = {{kRead, 1},  {kSeek, 2}, {kPeek, 0}, {kRead, 1}, {kSeek, -3},
                  {kPeek, 0},  {kRead, 1}, {kPeek, 0}, {kRead, 1}, {kSeek, 1}};
    // The reads and seeks of one pass add up to 1 + 2 + 1 - 3 + 1 + 1 + 1 = 4 units of 128 bytes,
    // or 512, so 8 passes consume exactly the 4096 bytes appended.
    for (int pass = 0; pass < kBufferSize / kWriteSize; ++pass) {
      for (const auto& step : kSteps) {
        if (step.op == kSeek) {
          // Asserted because a refused seek would put read_position out of step and make the later
          // checks meaningless.
          ASSERT_TRUE(buffer_.Seek(step.offset * kReadSize));
          read_position += step.offset * kReadSize;
        } else {
          const int result = step.op == kRead ? buffer_.Read(write_buffer_, kReadSize)
                                                   : buffer_.Peek(write_buffer_, kReadSize);
          ASSERT_EQ(kReadSize, result);
          ExpectBytes(read_position, kReadSize);
          if (step.op == kRead)
            read_position += kReadSize;
        }
        EXPECT_EQ(kBufferSize - read_position, buffer_.forward_bytes());
      }
    }
    EXPECT_EQ(0, buffer_.forward_bytes());
  }
}

TEST_F(SeekableBufferTest, BufferFullStillAppends) {
  const int kMaxWriteSize = 2 * kBufferSize;
  // The eighth write brings the level to 4096, which is no longer below the capacity, so it
  // returns false.
  for (int i = 0; i < kBufferSize; i += kWriteSize)
    EXPECT_EQ(i + kWriteSize < kBufferSize, buffer_.Append(data_ + i, kWriteSize));
  for (int i = kBufferSize; i < kMaxWriteSize; i += kWriteSize) {
    EXPECT_FALSE(buffer_.Append(data_ + i, kWriteSize));
    EXPECT_EQ(i + kWriteSize, buffer_.forward_bytes());
  }
  // A zero-size append queues nothing and shows the current level: full here, not full once
  // everything is read.
  EXPECT_FALSE(buffer_.Append(data_, 0));

  // Asking for one byte more than is held must give a short read, not a failure.
  EXPECT_EQ(kMaxWriteSize, buffer_.Read(write_buffer_, kMaxWriteSize + 1));
  ExpectBytes(0, kMaxWriteSize);
  EXPECT_EQ(0, buffer_.forward_bytes());
  EXPECT_EQ(0, buffer_.Read(write_buffer_, 1));
  EXPECT_TRUE(buffer_.Append(data_, 0));
}

TEST_F(SeekableBufferTest, SeekBackward) {
  EXPECT_FALSE(buffer_.Seek(1));
  EXPECT_FALSE(buffer_.Seek(-1));
  for (int i = 0; i < kBufferSize; i += kWriteSize)
    buffer_.Append(data_ + i, kWriteSize);
  // The second pass can read the same bytes again because 4096 retained bytes do not exceed the
  // backward capacity, so nothing was evicted.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < kBufferSize; i += 256) {
      ASSERT_EQ(256, buffer_.Read(write_buffer_, 256));
      ExpectBytes(i, 256);
    }
    EXPECT_TRUE(buffer_.Seek(-kBufferSize));
    EXPECT_FALSE(buffer_.Seek(-1));
  }
  // This value cannot be negated in 32 bits and must be refused; the unread count then shows that
  // nothing moved.
  EXPECT_FALSE(buffer_.Seek(std::numeric_limits<int32_t>::min()));
  EXPECT_EQ(kBufferSize, buffer_.forward_bytes());
}

TEST_F(SeekableBufferTest, EvictionKeepsTheCurrentBuffer) {
  SeekableBuffer buffer(0, kBufferSize);
  buffer.Append(data_, 100);
  buffer.Append(data_ + 100, 100);
  // Passing the first buffer evicts its 100 bytes, leaving the 50 already read from the second, so
  // a seek back by 51 is refused.
  EXPECT_EQ(150, buffer.Read(write_buffer_, 150));
  EXPECT_EQ(50, buffer.backward_bytes());
  EXPECT_FALSE(buffer.Seek(-51));
  // A fully read last buffer stays current, so its 100 bytes are retained despite the capacity of
  // 0.
  EXPECT_EQ(50, buffer.Read(write_buffer_, 100));
  EXPECT_EQ(100, buffer.backward_bytes());
  EXPECT_TRUE(buffer.Seek(-100));
}

TEST_F(SeekableBufferTest, GetCurrentChunk) {
  const int kSeekSize = kWriteSize / 3;
  scoped_refptr<DataBuffer> data_buffer = DataBuffer::CopyFrom(data_, kWriteSize);
  const uint8_t* data;
  int size;
  EXPECT_FALSE(buffer_.GetCurrentChunk(&data, &size));

  buffer_.Append(data_buffer);
  EXPECT_TRUE(buffer_.GetCurrentChunk(&data, &size));
  // Equal pointers show that the buffer itself was queued and that the chunk is not a copy.
  EXPECT_EQ(data_buffer->data(), data);
  EXPECT_EQ(kWriteSize, size);

  // 512 / 3 is 170 in integer division, which leaves a chunk of 342 bytes.
  buffer_.Seek(kSeekSize);
  EXPECT_TRUE(buffer_.GetCurrentChunk(&data, &size));
  EXPECT_EQ(data_buffer->data() + kSeekSize, data);
  EXPECT_EQ(kWriteSize - kSeekSize, size);
}

TEST_F(SeekableBufferTest, AllMethodsOnEmptyBuffer) {
  EXPECT_EQ(0, buffer_.Read(write_buffer_, 0));
  EXPECT_EQ(0, buffer_.Read(write_buffer_, 1));
  EXPECT_EQ(0, buffer_.Peek(write_buffer_, 1));
  // A seek by 0 has nothing to move and succeeds even here, while one byte either way is refused.
  EXPECT_TRUE(buffer_.Seek(0));
  EXPECT_FALSE(buffer_.Seek(-1));
  EXPECT_FALSE(buffer_.Seek(1));
  EXPECT_EQ(0, buffer_.forward_bytes());
  EXPECT_EQ(0, buffer_.backward_bytes());
  EXPECT_EQ(kNoTimestamp, buffer_.current_time());
}

TEST_F(SeekableBufferTest, GetTime) {
  const int64_t kNoTime = kNoTimestamp.ToInternalValue();
  const struct {
    int64_t first_time_useconds;
    int64_t duration_useconds;
    int consume_bytes;
    int64_t expected_time;
  } tests[] = {
      {kNoTime, 1000000, 0, kNoTime},   {kNoTime, 4000000, 256, kNoTime},
      {kNoTime, 8000000, 512, kNoTime}, {0, 1000000, 0, 0},
      {0, 4000000, 0, 0},               {0, 1000000, 256, 500000},
      {0, 8000000, 256, 4000000},       {0, 1000000, 512, 1000000},
      {0, 4000000, 512, 4000000},       {5, 1000000, 0, 5},
      {5, 4000000, 256, 2000005},       {5, 8000000, 512, 8000005},
  };

  scoped_refptr<DataBuffer> buffer = DataBuffer::CopyFrom(data_, kWriteSize);
  for (const auto& test : tests) {
    // One buffer object serves every case, so its times are rewritten before it is queued again.
    buffer->set_timestamp(base::TimeDelta::FromInternalValue(test.first_time_useconds));
    buffer->set_duration(base::TimeDelta::FromMicroseconds(test.duration_useconds));
    buffer_.Append(buffer.get());
    // Consuming 256 of 512 bytes that last 8000000 us from time 0 must give 4000000. For a seek by
    // 0 the time comes from Append() alone.
    EXPECT_TRUE(buffer_.Seek(test.consume_bytes));
    EXPECT_EQ(test.expected_time, buffer_.current_time().ToInternalValue())
        << "With test = { start:" << test.first_time_useconds
        << ", duration:" << test.duration_useconds << ", consumed:" << test.consume_bytes
        << " }\n";
    // Empties the queue so that the next Append() takes its buffer's timestamp at once.
    buffer_.Clear();
  }

  // Copied bytes carry timestamp 0.
  buffer_.Append(data_, kWriteSize);
  EXPECT_EQ(base::TimeDelta(), buffer_.current_time());
}

// An empty buffer with a timestamp spans no bytes: its position's time is
// the timestamp itself, never a division by zero.
TEST_F(SeekableBufferTest, EmptyTimestampedBuffer) {
  scoped_refptr<DataBuffer> empty = new DataBuffer(0);
  empty->set_timestamp(base::TimeDelta::FromSeconds(3));
  empty->set_duration(base::TimeDelta::FromSeconds(1));
  buffer_.Append(data_, 10);
  buffer_.Append(empty);
  buffer_.Append(data_ + 10, 10);

  // Finishing the first buffer moves the position to the start of the empty one, whose timestamp
  // becomes the current time.
  EXPECT_EQ(10, buffer_.Read(write_buffer_, 10));
  EXPECT_EQ(base::TimeDelta::FromSeconds(3), buffer_.current_time());
  EXPECT_EQ(10, buffer_.Read(write_buffer_, 20));
  ExpectBytes(10, 10);
  // Takes 10 bytes back from the last buffer, crosses the empty one without taking any, and takes
  // 5 from the first.
  EXPECT_TRUE(buffer_.Seek(-15));
  EXPECT_EQ(15, buffer_.forward_bytes());
}

}  // namespace media

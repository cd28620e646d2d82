/*
 * Checks each way to make a DataBuffer, then its setters and the checks that end the process on
 * bad sizes. The buffers are held in scoped_refptr, so each is freed when its last reference goes.
 */
#include "media/base/data_buffer.h"

#include <string.h>

#include <memory>
#include <utility>

#include "gtest/gtest.h"

namespace media {

TEST(DataBufferTest, Constructor) {
  for (int size : {0, 10}) {
    SCOPED_TRACE(size);
    scoped_refptr<DataBuffer> buffer = new DataBuffer(size);
    // Size 0 must also give a non-null pointer: new uint8_t[0] returns one, and a null block would
    // mean end of stream.
    EXPECT_TRUE(buffer->data());
    EXPECT_TRUE(buffer->writable_data());
    EXPECT_EQ(0, buffer->data_size());
    EXPECT_FALSE(buffer->end_of_stream());
    EXPECT_EQ(base::TimeDelta(), buffer->timestamp());
    EXPECT_EQ(base::TimeDelta(), buffer->duration());
  }
}

TEST(DataBufferTest, Constructor_ScopedArray) {
  const int kSize = 8;
  std::unique_ptr<uint8_t[]> block(new uint8_t[kSize]);
  // Taken before the move, because |block| is null afterwards; equal addresses prove that nothing
  // was copied.
  const uint8_t* kData = block.get();
  scoped_refptr<DataBuffer> buffer = new DataBuffer(std::move(block), kSize);
  EXPECT_EQ(kData, buffer->data());
  EXPECT_EQ(kSize, buffer->data_size());
  EXPECT_FALSE(buffer->end_of_stream());
}

TEST(DataBufferTest, CopyFrom) {
  const uint8_t kTestData[] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
  const int kTestDataSize = sizeof(kTestData);
  scoped_refptr<DataBuffer> buffer = DataBuffer::CopyFrom(kTestData, kTestDataSize);
  EXPECT_EQ(kTestDataSize, buffer->data_size());
  EXPECT_FALSE(buffer->end_of_stream());
  EXPECT_EQ(0, memcmp(buffer->data(), kTestData, kTestDataSize));

  // Writing through the buffer must leave the source array as it was, which shows that the bytes
  // are its own.
  buffer->writable_data()[0] = 0xFF;
  EXPECT_NE(0, memcmp(buffer->data(), kTestData, kTestDataSize));
  EXPECT_EQ(0x00, kTestData[0]);
}

TEST(DataBufferTest, CreateEOSBuffer) {
  EXPECT_TRUE(DataBuffer::CreateEOSBuffer()->end_of_stream());
}

TEST(DataBufferTest, TimestampAndDuration) {
  // A buffer without capacity is not an end-of-stream buffer, so the accessors' DCHECKs hold.
  scoped_refptr<DataBuffer> buffer = new DataBuffer(0);
  for (int64_t us : {1337, 1234}) {
    buffer->set_timestamp(base::TimeDelta::FromMicroseconds(us));
    buffer->set_duration(base::TimeDelta::FromMicroseconds(us + 1));
    EXPECT_EQ(base::TimeDelta::FromMicroseconds(us), buffer->timestamp());
    EXPECT_EQ(base::TimeDelta::FromMicroseconds(us + 1), buffer->duration());
  }
}

TEST(DataBufferTest, ReadingWriting) {
  const char kData[] = "hello";
  // sizeof counts the terminating zero, so this is 6 and the capacity is 16.
  const int kDataSize = sizeof(kData);
  scoped_refptr<DataBuffer> buffer = new DataBuffer(kDataSize + 10);
  uint8_t* data = buffer->writable_data();
  ASSERT_TRUE(data);
  memcpy(data, kData, kDataSize);
  buffer->set_data_size(kDataSize);
  EXPECT_EQ(kDataSize, buffer->data_size());
  ASSERT_EQ(data, buffer->data());
  EXPECT_EQ(0, memcmp(buffer->data(), kData, kDataSize));

  // 16 equals the capacity, the largest size that is accepted.
  buffer->set_data_size(kDataSize + 10);
  EXPECT_EQ(kDataSize + 10, buffer->data_size());
}

TEST(DataBufferTest, BadSizesAreFatal) {
  scoped_refptr<DataBuffer> buffer = new DataBuffer(4);
  // The patterns quote the text of the failed conditions, so renaming a variable in a CHECK means
  // changing them too.
  EXPECT_DEATH(buffer->set_data_size(5), "data_size <= buffer_size_");
  EXPECT_DEATH(buffer->set_data_size(-1), "data_size >= 0");
  EXPECT_DEATH(new DataBuffer(-1), "buffer_size >= 0");
  EXPECT_DEATH(DataBuffer::CopyFrom(nullptr, 0), "Check failed: data");
  // This guard is a DCHECK, so the death depends on a build with DCHECKs enabled.
  EXPECT_DEATH(DataBuffer::CreateEOSBuffer()->data_size(), "!end_of_stream\\(\\)");
}

}  // namespace media

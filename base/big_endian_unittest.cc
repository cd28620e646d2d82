/*
 * Drives the reader and the writer over small stack buffers and checks both the values and the
 * position after each success or refusal. A refused operation must leave the position where it
 * was, so that a smaller one can still succeed from there.
 */
#include "base/big_endian.h"

#include <stdint.h>
#include <string.h>

#include "gtest/gtest.h"

namespace base {

TEST(BigEndianReaderTest, ReadsNetworkOrder) {
  // 0xBC does not fit a signed char, so without the cast the braced list would be a narrowing
  // error where char is signed.
  const char data[] = {0x12, 0x34, 0x56, 0x78, 0x0A, static_cast<char>(0xBC), 0x01};
  BigEndianReader reader(data, sizeof(data));
  uint32_t u32;
  uint16_t u16;
  uint8_t u8;
  EXPECT_TRUE(reader.ReadU32(&u32));
  EXPECT_EQ(0x12345678u, u32);
  EXPECT_TRUE(reader.ReadU16(&u16));
  EXPECT_EQ(0x0ABCu, u16);
  EXPECT_TRUE(reader.ReadU8(&u8));
  EXPECT_EQ(0x01u, u8);
  EXPECT_EQ(0u, reader.remaining());
}

TEST(BigEndianReaderTest, FailedReadsMoveNothing) {
  // Three bytes are one too few for a 32-bit read, yet enough for a 16-bit read and then an 8-bit
  // one.
  const char data[] = {1, 2, 3};
  BigEndianReader reader(data, sizeof(data));
  uint32_t u32 = 99;
  uint16_t u16;
  uint8_t u8 = 0;
  char bytes[4] = {};

  EXPECT_FALSE(reader.ReadU32(&u32));
  EXPECT_EQ(99u, u32);
  EXPECT_EQ(data, reader.ptr());
  EXPECT_FALSE(reader.ReadBytes(bytes, 4));
  EXPECT_FALSE(reader.Skip(4));
  EXPECT_EQ(data, reader.ptr());

  EXPECT_TRUE(reader.ReadU16(&u16));
  EXPECT_EQ(0x0102u, u16);
  EXPECT_TRUE(reader.ReadU8(&u8));
  EXPECT_EQ(3u, u8);
  EXPECT_FALSE(reader.ReadU8(&u8));
  EXPECT_EQ(3u, u8);
  // A length of 0 passes the bounds check even with nothing remaining.
  EXPECT_TRUE(reader.Skip(0));
  EXPECT_TRUE(reader.ReadBytes(bytes, 0));
}

TEST(BigEndianWriterTest, WritesNetworkOrderWithinBounds) {
  char data[8] = {};
  // The writer is given 7 of the 8 bytes, so the last one must still be 0 in the final comparison.
  BigEndianWriter writer(data, 7);
  EXPECT_TRUE(writer.WriteU16(0xABCD));
  EXPECT_TRUE(writer.Skip(1));
  EXPECT_TRUE(writer.WriteU8(0x7F));
  EXPECT_FALSE(writer.WriteU32(0x01020304));  // 3 bytes left
  EXPECT_FALSE(writer.WriteBytes("abcd", 4));
  EXPECT_FALSE(writer.Skip(4));
  EXPECT_TRUE(writer.WriteBytes("xyz", 3));  // exactly fills the range
  EXPECT_FALSE(writer.WriteU8(1));

  const char expected[8] = {static_cast<char>(0xAB), static_cast<char>(0xCD), 0, 0x7F,
                            'x', 'y', 'z', 0};
  EXPECT_EQ(0, memcmp(expected, data, sizeof(data)));
}

TEST(BigEndianWriterTest, WriteU32RoundTripsThroughReader) {
  char data[4];
  BigEndianWriter writer(data, sizeof(data));
  EXPECT_TRUE(writer.WriteU32(0xDEADBEEF));
  BigEndianReader reader(data, sizeof(data));
  uint32_t value;
  EXPECT_TRUE(reader.ReadU32(&value));
  EXPECT_EQ(0xDEADBEEFu, value);
}

}  // namespace base

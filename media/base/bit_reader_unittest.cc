/*
 * Checks reads, skips and bit counts on small buffers whose contents can be worked out by hand.
 * Some cases use up the data exactly and then go past the end, where zero-length requests must
 * still succeed. Others make skips longer than the registers hold, then read a known field to
 * prove the position.
 */
#include "media/base/bit_reader.h"

#include <stdint.h>

#include "gtest/gtest.h"

namespace media {

namespace {

// The length is not a multiple of eight, so the last register fetch comes up short.
const uint8_t kFifteenBytes[] = {0x0a, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};

// Bit 0 is the top bit of byte 0; position 10 sets 0x20 in byte 1.
void SetBit(uint8_t* buffer, size_t size, size_t bit_pos) {
  const size_t byte_pos = bit_pos / 8;
  ASSERT_LT(byte_pos, size);
  buffer[byte_pos] |= 1 << (7 - bit_pos % 8);
}

}  // namespace

TEST(BitReaderTest, NormalOperationTest) {
  const uint8_t buffer[] = {0x55, 0x99, 0x55, 0x99, 0x55, 0x99, 0x55, 0x99};
  uint8_t value8;
  uint64_t value64;

  BitReader reader1(buffer, 6);
  EXPECT_TRUE(reader1.ReadBits(1, &value8));
  EXPECT_EQ(value8, 0);
  // 0x55 0x99 is 01010101 10011001: after the leading 0, the next eight bits are 10101011, across
  // the byte boundary.
  EXPECT_TRUE(reader1.ReadBits(8, &value8));
  EXPECT_EQ(value8, 0xab);
  EXPECT_TRUE(reader1.ReadBits(7, &value64));
  // 1 + 8 + 7 + 32 uses up all 48 bits, so the next one-bit read must fail.
  EXPECT_TRUE(reader1.ReadBits(32, &value64));
  EXPECT_EQ(value64, 0x55995599u);
  EXPECT_FALSE(reader1.ReadBits(1, &value8));
  // Preset to show that a zero-bit read writes 0.
  value8 = 0xff;
  EXPECT_TRUE(reader1.ReadBits(0, &value8));
  EXPECT_EQ(value8, 0);

  BitReader reader2(buffer, 8);
  EXPECT_TRUE(reader2.ReadBits(64, &value64));
  EXPECT_EQ(value64, UINT64_C(0x5599559955995599));
  EXPECT_FALSE(reader2.ReadBits(1, &value8));
  EXPECT_TRUE(reader2.ReadBits(0, &value8));
}

TEST(BitReaderTest, ReadBeyondEndTest) {
  const uint8_t buffer[] = {0x12};
  uint8_t value8;
  BitReader reader(buffer, sizeof(buffer));
  EXPECT_TRUE(reader.ReadBits(4, &value8));
  EXPECT_FALSE(reader.ReadBits(5, &value8));
  // The failed read dropped the four bits that were left.
  EXPECT_FALSE(reader.ReadBits(1, &value8));
  EXPECT_TRUE(reader.ReadBits(0, &value8));
}

TEST(BitReaderTest, EmptyBufferTest) {
  const uint8_t buffer[] = {0};
  // The constructor wants a non-null pointer even for a size of 0.
  BitReader reader(buffer, 0);
  uint8_t value8;
  bool flag;
  EXPECT_EQ(reader.bits_available(), 0);
  EXPECT_FALSE(reader.ReadBits(1, &value8));
  EXPECT_FALSE(reader.ReadFlag(&flag));
  EXPECT_FALSE(reader.SkipBits(1));
  EXPECT_TRUE(reader.SkipBits(0));
  EXPECT_TRUE(reader.ReadBits(0, &value8));
}

TEST(BitReaderTest, SkipBitsTest) {
  uint8_t value8;
  BitReader reader(kFifteenBytes, sizeof(kFifteenBytes));
  EXPECT_TRUE(reader.SkipBits(2));
  EXPECT_TRUE(reader.ReadBits(3, &value8));
  EXPECT_EQ(value8, 1);
  EXPECT_TRUE(reader.SkipBits(11));
  EXPECT_TRUE(reader.ReadBits(8, &value8));
  EXPECT_EQ(value8, 3);
  // Moves from bit 24 to bit 100, the middle of byte 12 (0x0d), whose low half reads as 13.
  EXPECT_TRUE(reader.SkipBits(76));
  EXPECT_TRUE(reader.ReadBits(4, &value8));
  EXPECT_EQ(value8, 13);
  // Only 16 bits are left at bit 104, and the failed skip uses them up.
  EXPECT_FALSE(reader.SkipBits(100));
  EXPECT_TRUE(reader.SkipBits(0));
  EXPECT_FALSE(reader.SkipBits(1));
}

TEST(BitReaderTest, VariableSkipBitsTest) {
  // {bits to read, bits to skip}; each read field has its first and last
  // bit set.
  static const size_t pattern_read_skip[][2] = {{5, 17},  {4, 34},  {0, 44},
                                                {3, 4},   {7, 7},   {17, 68},
                                                {7, 102}, {9, 204}, {3, 408}};
  uint8_t buffer[256] = {0};
  size_t pos = 0;
  for (const auto& read_skip : pattern_read_skip) {
    const size_t r = read_skip[0];
    // An empty field has no bit to mark; |pos + r - 1| would hit the bit before it.
    if (r > 0) {
      SetBit(buffer, sizeof(buffer), pos);
      SetBit(buffer, sizeof(buffer), pos + r - 1);
      pos += r;
    }
    pos += read_skip[1];
  }

  BitReader reader(buffer, sizeof(buffer));
  EXPECT_EQ(reader.bits_available(), static_cast<int>(sizeof(buffer) * 8));
  for (const auto& read_skip : pattern_read_skip) {
    const int r = static_cast<int>(read_skip[0]);
    if (r > 0) {
      int value;
      EXPECT_TRUE(reader.ReadBits(r, &value));
      // For r = 5 the field is 10001, or 17; a position off by one bit would give another value.
      EXPECT_EQ(value, 1 | (1 << (r - 1)));
    }
    EXPECT_TRUE(reader.SkipBits(static_cast<int>(read_skip[1])));
  }
}

TEST(BitReaderTest, BitsReadTest) {
  int value;
  bool flag;
  BitReader reader(kFifteenBytes, sizeof(kFifteenBytes));
  EXPECT_EQ(reader.bits_available(), 120);
  EXPECT_TRUE(reader.SkipBits(2));
  // A full 64 bits have been fetched by now, but only the two consumed ones count.
  EXPECT_EQ(reader.bits_read(), 2);
  EXPECT_EQ(reader.bits_available(), 118);
  EXPECT_TRUE(reader.ReadBits(3, &value));
  EXPECT_EQ(reader.bits_read(), 5);
  EXPECT_EQ(reader.bits_available(), 115);
  EXPECT_TRUE(reader.ReadFlag(&flag));
  EXPECT_EQ(reader.bits_read(), 6);
  EXPECT_EQ(reader.bits_available(), 114);
  // 58 bits come from the register, 16 as two whole bytes and 2 from a new fetch, so 6 + 76 = 82.
  EXPECT_TRUE(reader.SkipBits(76));
  EXPECT_EQ(reader.bits_read(), 82);
  EXPECT_EQ(reader.bits_available(), 38);
}

}  // namespace media

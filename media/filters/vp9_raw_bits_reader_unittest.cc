/*
 * Runs the raw bit reader and the bool decoder over tiny buffers whose bits can be checked by
 * hand. The first three tests read known fields, then ask for more bits than remain and expect the
 * reader to turn invalid with its byte count still inside the buffer. The others cover the check
 * for zero bits after the last field, and how the decoder starts, runs dry and judges its padding.
 */
#include "media/filters/vp9_raw_bits_reader.h"

#include <stdint.h>

#include "gtest/gtest.h"
#include "media/filters/vp9_bool_decoder.h"

namespace media {

TEST(Vp9RawBitsReaderTest, ReadBool) {
  // 0xf1 is 1111 0001, read from the most significant bit.
  uint8_t data[] = {0xf1};
  Vp9RawBitsReader reader;
  reader.Initialize(data, 1);

  EXPECT_TRUE(reader.IsValid());
  EXPECT_EQ(0u, reader.GetBytesRead());
  EXPECT_TRUE(reader.ReadBool());
  EXPECT_EQ(1u, reader.GetBytesRead());
  EXPECT_TRUE(reader.ReadBool());
  EXPECT_TRUE(reader.ReadBool());
  EXPECT_TRUE(reader.ReadBool());
  EXPECT_FALSE(reader.ReadBool());
  EXPECT_FALSE(reader.ReadBool());
  EXPECT_FALSE(reader.ReadBool());
  EXPECT_TRUE(reader.ReadBool());
  EXPECT_TRUE(reader.IsValid());

  // The remaining is out of buffer range.
  EXPECT_FALSE(reader.ReadBool());
  EXPECT_FALSE(reader.IsValid());
  EXPECT_EQ(1u, reader.GetBytesRead());
}

TEST(Vp9RawBitsReaderTest, ReadLiteral) {
  uint8_t data[] = {0x3d, 0x67, 0x9a};
  Vp9RawBitsReader reader;
  reader.Initialize(data, 3);

  EXPECT_TRUE(reader.IsValid());
  EXPECT_EQ(3, reader.ReadLiteral(4));
  // The 16 bits start in the middle of the first byte: d, 67, 9. That leaves 4 bits, too few for
  // the 8 asked for next.
  EXPECT_EQ(0xd679, reader.ReadLiteral(16));
  EXPECT_TRUE(reader.IsValid());

  // The remaining is out of buffer range.
  EXPECT_EQ(0, reader.ReadLiteral(8));
  EXPECT_FALSE(reader.IsValid());
  EXPECT_EQ(3u, reader.GetBytesRead());
}

TEST(Vp9RawBitsReaderTest, ReadSignedLiteral) {
  uint8_t data[] = {0x3d, 0x67, 0x9a};
  Vp9RawBitsReader reader;
  reader.Initialize(data, 3);

  EXPECT_TRUE(reader.IsValid());
  // 0011 is the magnitude 3 and the next bit, 1, makes it negative. The 15 bits after that give
  // 0x5679, again followed by a set sign bit, which leaves 3 bits.
  EXPECT_EQ(-3, reader.ReadSignedLiteral(4));
  EXPECT_EQ(-0x5679, reader.ReadSignedLiteral(15));
  EXPECT_TRUE(reader.IsValid());

  // The remaining is out of buffer range.
  reader.ReadSignedLiteral(7);
  EXPECT_FALSE(reader.IsValid());
  EXPECT_EQ(3u, reader.GetBytesRead());
}

TEST(Vp9RawBitsReaderTest, ConsumeTrailingBits) {
  const struct {
    uint8_t byte;
    int bits;
    bool zero;
  } kCases[] = {{0xe0, 3, true}, {0xe1, 3, false}, {0xe1, 8, true}};
  for (const auto& c : kCases) {
    Vp9RawBitsReader reader;
    reader.Initialize(&c.byte, 1);
    reader.ReadLiteral(c.bits);
    EXPECT_EQ(c.zero, reader.ConsumeTrailingBits()) << static_cast<int>(c.byte) << c.bits;
    EXPECT_TRUE(reader.IsValid());
  }
}

TEST(Vp9BoolDecoderTest, InitializeAndPadding) {
  Vp9BoolDecoder decoder;
  const uint8_t zero[] = {0x00};
  EXPECT_FALSE(decoder.Initialize(zero, 0));
  EXPECT_FALSE(decoder.IsValid());
  const uint8_t marker[] = {0x80};
  // The decoder takes a marker bit first, which has to be 0; 0x80 makes it 1.
  EXPECT_FALSE(decoder.Initialize(marker, 1));
  EXPECT_TRUE(decoder.Initialize(zero, 1));
  EXPECT_TRUE(decoder.ConsumePaddingBits());

  // Zeros decode as zeros until the data runs out.
  const uint8_t zeros[4] = {0};
  ASSERT_TRUE(decoder.Initialize(zeros, sizeof(zeros)));
  int decisions = 0;
  // Even odds cost about one bit a decision, so 32 bits run out well before 100. The cap only ends
  // the loop if the decoder never turns invalid.
  while (decisions < 100 && (decoder.ReadBool(128), decoder.IsValid()))
    ++decisions;
  EXPECT_LT(decisions, 100);
  EXPECT_FALSE(decoder.ReadBool(128));
  EXPECT_FALSE(decoder.IsValid());

  // Set bits after the last decision are no padding.
  const uint8_t tail[] = {0x00, 0x00, 0x01};
  ASSERT_TRUE(decoder.Initialize(tail, sizeof(tail)));
  EXPECT_FALSE(decoder.ConsumePaddingBits());
}

}  // namespace media

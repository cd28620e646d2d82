#include "media/filters/h264_bit_reader.h"

#include "gtest/gtest.h"

namespace media {

TEST(H264BitReaderTest, ReadStreamWithoutEscapeAndTrailingZeroBytes) {
  H264BitReader reader;
  const uint8_t rbsp[] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xa0};
  int dummy = 0;

  EXPECT_TRUE(reader.Initialize(rbsp, sizeof(rbsp)));

  EXPECT_TRUE(reader.ReadBits(1, &dummy));
  EXPECT_EQ(dummy, 0x00);
  EXPECT_EQ(reader.NumBitsLeft(), 47);
  EXPECT_TRUE(reader.HasMoreRBSPData());

  EXPECT_TRUE(reader.ReadBits(8, &dummy));
  EXPECT_EQ(dummy, 0x02);
  EXPECT_EQ(reader.NumBitsLeft(), 39);
  EXPECT_TRUE(reader.HasMoreRBSPData());

  EXPECT_TRUE(reader.ReadBits(31, &dummy));
  EXPECT_EQ(dummy, 0x23456789);
  EXPECT_EQ(reader.NumBitsLeft(), 8);
  EXPECT_TRUE(reader.HasMoreRBSPData());

  EXPECT_TRUE(reader.ReadBits(1, &dummy));
  EXPECT_EQ(dummy, 1);
  EXPECT_EQ(reader.NumBitsLeft(), 7);
  EXPECT_TRUE(reader.HasMoreRBSPData());

  EXPECT_TRUE(reader.ReadBits(1, &dummy));
  EXPECT_EQ(dummy, 0);
  EXPECT_EQ(reader.NumBitsLeft(), 6);
  EXPECT_FALSE(reader.HasMoreRBSPData());
}

TEST(H264BitReaderTest, SingleByteStream) {
  H264BitReader reader;
  const uint8_t rbsp[] = {0x18};
  int dummy = 0;

  EXPECT_TRUE(reader.Initialize(rbsp, sizeof(rbsp)));
  EXPECT_EQ(reader.NumBitsLeft(), 8);
  EXPECT_TRUE(reader.HasMoreRBSPData());

  EXPECT_TRUE(reader.ReadBits(4, &dummy));
  EXPECT_EQ(dummy, 0x01);
  EXPECT_EQ(reader.NumBitsLeft(), 4);
  EXPECT_FALSE(reader.HasMoreRBSPData());
}

TEST(H264BitReaderTest, StopBitOccupyFullByte) {
  H264BitReader reader;
  const uint8_t rbsp[] = {0xab, 0x80};
  int dummy = 0;

  EXPECT_TRUE(reader.Initialize(rbsp, sizeof(rbsp)));
  EXPECT_EQ(reader.NumBitsLeft(), 16);
  EXPECT_TRUE(reader.HasMoreRBSPData());

  EXPECT_TRUE(reader.ReadBits(8, &dummy));
  EXPECT_EQ(dummy, 0xab);
  EXPECT_EQ(reader.NumBitsLeft(), 8);
  EXPECT_FALSE(reader.HasMoreRBSPData());
}

TEST(H264BitReaderTest, EmulationPreventionBytes) {
  H264BitReader reader;
  int value = 0;

  const uint8_t start_code[] = {0x00, 0x00, 0x03, 0x01};
  EXPECT_TRUE(reader.Initialize(start_code, sizeof(start_code)));
  EXPECT_TRUE(reader.ReadBits(24, &value));
  EXPECT_EQ(value, 0x000001);
  EXPECT_EQ(reader.NumEmulationPreventionBytesRead(), 1);

  // A drop restarts the zero count, so both 0x03 go.
  const uint8_t twice[] = {0x00, 0x00, 0x03, 0x00, 0x00, 0x03, 0xff};
  EXPECT_TRUE(reader.Initialize(twice, sizeof(twice)));
  EXPECT_TRUE(reader.ReadBits(16, &value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(reader.ReadBits(16, &value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(reader.ReadBits(8, &value));
  EXPECT_EQ(value, 0xff);
  EXPECT_EQ(reader.NumEmulationPreventionBytesRead(), 2);

  // After a single zero, 0x03 is data.
  const uint8_t kept[] = {0x00, 0x03};
  EXPECT_TRUE(reader.Initialize(kept, sizeof(kept)));
  EXPECT_TRUE(reader.ReadBits(16, &value));
  EXPECT_EQ(value, 0x0003);
  EXPECT_EQ(reader.NumEmulationPreventionBytesRead(), 0);
}

TEST(H264BitReaderTest, TrailingZerosAndEmptyInput) {
  H264BitReader reader;
  const uint8_t rbsp[] = {0x80, 0x00, 0x00};
  EXPECT_FALSE(reader.Initialize(rbsp, 0));
  EXPECT_TRUE(reader.Initialize(rbsp, sizeof(rbsp)));
  EXPECT_FALSE(reader.HasMoreRBSPData());
  // The trailing zero bytes are dropped.
  EXPECT_EQ(reader.NumBitsLeft(), 8);
}

}  // namespace media

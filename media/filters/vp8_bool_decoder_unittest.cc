/*
 * Checks Vp8BoolDecoder against byte arrays whose decoded bools are known in advance. The fixture
 * holds one decoder per test, and INITIALIZE points it at an array and resets its state, so a test
 * can use several arrays in turn. Output variables are mostly preset to the opposite of the
 * expected result, which shows that the read really wrote them. The last test pins down the exact
 * read at which the end of the data is reported.
 */
#include "media/filters/vp8_bool_decoder.h"

#include <stdint.h>

#include "gtest/gtest.h"

namespace media {

namespace {

// More than the 64 bits of the decoder's window, so the bool loops at even probability also cross
// a refill.
const size_t NUM_BITS_TO_TEST = 100;

// 000000000000000000000000000000000000000000000000000000000000000000000000
const uint8_t kDataZerosAndEvenProbabilities[] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// 111111111111111111111111111111111111111111111111111111111111111111111111
const uint8_t kDataOnesAndEvenProbabilities[] = {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0x20};

// 101010101010101010101010101010101010101010101010101010101010101010101010
// with probabilities 0, 1, 2, ...
const uint8_t kDataParitiesAndIncreasingProbabilities[] = {
    0x00, 0x02, 0x08, 0x31, 0x8E, 0xCA, 0xAB, 0xE2, 0xC8, 0x31, 0x12,
    0xB3, 0x2C, 0x19, 0x90, 0xC6, 0x6A, 0xEB, 0x17, 0x52, 0x30};

}  // namespace

class Vp8BoolDecoderTest : public ::testing::Test {
 protected:
  Vp8BoolDecoder bd_;
};

// Takes the length from sizeof, so |data| must be an array and not a pointer.
#define INITIALIZE(data) ASSERT_TRUE(bd_.Initialize(data, sizeof(data)));

TEST_F(Vp8BoolDecoderTest, DecodeBoolsWithZerosAndEvenProbabilities) {
  static_assert(sizeof(kDataZerosAndEvenProbabilities) * 8 >= NUM_BITS_TO_TEST,
                "test data too small");
  INITIALIZE(kDataZerosAndEvenProbabilities);
  ASSERT_EQ(0u, bd_.BitOffset());
  for (size_t i = 0; i < NUM_BITS_TO_TEST; ++i) {
    bool out = true;
    ASSERT_TRUE(bd_.ReadBool(&out, 0x80));
    ASSERT_FALSE(out);
    // The first 0 takes the range from 255 to 128, which needs no shift. Each later one halves it
    // to 64 and shifts by one, so the offset trails the number of reads by one.
    ASSERT_EQ(i, bd_.BitOffset());
  }
}

TEST_F(Vp8BoolDecoderTest, DecodeLiteralsWithZerosAndEvenProbabilities) {
  INITIALIZE(kDataZerosAndEvenProbabilities);

  int value = 1;
  ASSERT_TRUE(bd_.ReadLiteral(1, &value));
  ASSERT_EQ(0, value);

  value = 1;
  ASSERT_TRUE(bd_.ReadLiteral(32, &value));
  ASSERT_EQ(0, value);

  value = 1;
  ASSERT_TRUE(bd_.ReadLiteralWithSign(1, &value));
  ASSERT_EQ(0, value);

  value = 1;
  // The sign bool is read even for a zero magnitude, and negating 0 gives 0.
  ASSERT_TRUE(bd_.ReadLiteralWithSign(31, &value));
  ASSERT_EQ(0, value);
}

TEST_F(Vp8BoolDecoderTest, DecodeBoolsWithOnesAndEvenProbabilities) {
  static_assert(sizeof(kDataOnesAndEvenProbabilities) * 8 >= NUM_BITS_TO_TEST,
                "test data too small");
  INITIALIZE(kDataOnesAndEvenProbabilities);
  ASSERT_EQ(0u, bd_.BitOffset());
  for (size_t i = 0; i < NUM_BITS_TO_TEST; ++i) {
    bool out = false;
    ASSERT_TRUE(bd_.ReadBool(&out, 0x80));
    ASSERT_TRUE(out);
    // A 1 leaves a range of 127, first from 255 and then from 254, so each read shifts by exactly
    // one bit, including the first.
    ASSERT_EQ(i + 1, bd_.BitOffset());
  }
}

TEST_F(Vp8BoolDecoderTest, DecodeLiteralsWithOnesAndEvenProbabilities) {
  INITIALIZE(kDataOnesAndEvenProbabilities);

  int value = 0;
  ASSERT_TRUE(bd_.ReadLiteral(1, &value));
  EXPECT_EQ(1, value);

  value = 0;
  ASSERT_TRUE(bd_.ReadLiteral(31, &value));
  EXPECT_EQ(0x7FFFFFFF, value);

  value = 0;
  ASSERT_TRUE(bd_.ReadLiteralWithSign(1, &value));
  EXPECT_EQ(-1, value);

  value = 0;
  ASSERT_TRUE(bd_.ReadLiteralWithSign(31, &value));
  EXPECT_EQ(-0x7FFFFFFF, value);
}

TEST_F(Vp8BoolDecoderTest, DecodeBoolsWithParitiesAndIncreasingProbabilities) {
  static_assert(sizeof(kDataParitiesAndIncreasingProbabilities) * 8 >= NUM_BITS_TO_TEST,
                "test data too small");
  INITIALIZE(kDataParitiesAndIncreasingProbabilities);
  for (size_t i = 0; i < NUM_BITS_TO_TEST; ++i) {
    bool out = !(i & 1);
    // The index doubles as the probability, so it must fit in a uint8_t.
    ASSERT_LE(i, 0xFFu);
    ASSERT_TRUE(bd_.ReadBool(&out, static_cast<uint8_t>(i)));
    EXPECT_EQ(out, !!(i & 1));
  }
}

TEST_F(Vp8BoolDecoderTest, EndOfData) {
  // Each call breaks one precondition alone: first the null pointer, then the zero size.
  EXPECT_FALSE(bd_.Initialize(nullptr, 1));
  EXPECT_FALSE(bd_.Initialize(kDataZerosAndEvenProbabilities, 0));

  INITIALIZE(kDataZerosAndEvenProbabilities);
  EXPECT_EQ(255, bd_.GetRange());
  bool out;
  // At most 8 * 14 - 8 bits can be shifted out.
  for (size_t i = 0; i < 104; ++i)
    ASSERT_TRUE(bd_.ReadBool(&out)) << i;
  // Read 105 brings the shifts to 104 and leaves 8 real bits, which still counts as success. Read
  // 106 leaves 7 and fails.
  EXPECT_TRUE(bd_.ReadBool(&out));
  EXPECT_FALSE(bd_.ReadBool(&out));

  const uint8_t one_byte[] = {0x12};
  INITIALIZE(one_byte);
  EXPECT_TRUE(bd_.ReadBool(&out, 0x80));
  EXPECT_FALSE(out);
  EXPECT_FALSE(bd_.ReadBool(&out, 0x80));

  // Unlike 0x12 above, the first bool here is a 1 and shifts at once, leaving 7 real bits. The
  // read fails, yet |out| holds the decoded value.
  const uint8_t ff[] = {0xFF};
  INITIALIZE(ff);
  EXPECT_FALSE(bd_.ReadBool(&out, 0x80));
  EXPECT_TRUE(out);
}

}  // namespace media

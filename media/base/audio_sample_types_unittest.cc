/*
 * Pins the integer conversions to exact results at silence, full scale and half scale, in single
 * and double precision. Values past full scale are tried as well: integers must clamp them, floats
 * must keep them. A change in how factors are rounded or results truncated therefore shows up as a
 * failed comparison.
 */
#include "media/base/audio_sample_types.h"

#include "gtest/gtest.h"

namespace media {
namespace {

// The integer halves scale separately, so both ends of the range land on
// the ends of full scale; single and double precision differ only where
// rounding the factors does.
TEST(SampleTypeTraitsTest, IntegerToFloat) {
  EXPECT_EQ(0.0f, UnsignedInt8SampleTypeTraits::ToFloat(128));
  EXPECT_EQ(1.0f, UnsignedInt8SampleTypeTraits::ToFloat(255));
  EXPECT_EQ(-1.0f, UnsignedInt8SampleTypeTraits::ToFloat(0));
  EXPECT_EQ(-0.5f, UnsignedInt8SampleTypeTraits::ToFloat(64));
  // The offset is 191 - 128 = 63 and the positive half is 127, so the result is 63/127, just under
  // one half.
  EXPECT_EQ(0.4960629940032959f, UnsignedInt8SampleTypeTraits::ToFloat(191));
  EXPECT_EQ(0.49606299212598426, UnsignedInt8SampleTypeTraits::ToDouble(191));

  EXPECT_EQ(1.0f, SignedInt16SampleTypeTraits::ToFloat(32767));
  EXPECT_EQ(-1.0f, SignedInt16SampleTypeTraits::ToFloat(-32768));
  EXPECT_EQ(-0.5f, SignedInt16SampleTypeTraits::ToFloat(-16384));
  EXPECT_EQ(0.4999847412109375f, SignedInt16SampleTypeTraits::ToFloat(16383));
  EXPECT_DOUBLE_EQ(0.499984740745262, SignedInt16SampleTypeTraits::ToDouble(16383));

  EXPECT_EQ(1.0f, SignedInt32SampleTypeTraits::ToFloat(2147483647));
  EXPECT_EQ(-1.0f, SignedInt32SampleTypeTraits::ToFloat(-2147483647 - 1));
  EXPECT_EQ(-0.5f, SignedInt32SampleTypeTraits::ToFloat(-1073741824));
  // Single precision rounds 1073741823 to 2^30 and the positive half to 2^31, which gives exactly
  // 0.5. Double precision keeps the difference.
  EXPECT_EQ(0.5f, SignedInt32SampleTypeTraits::ToFloat(1073741823));
  EXPECT_EQ(0.49999999976716936, SignedInt32SampleTypeTraits::ToDouble(1073741823));
}

TEST(SampleTypeTraitsTest, FloatToInteger) {
  // The 32-bit result has a column per precision: 0.5 * 2147483647 is 1073741823.5 in double and
  // truncates, while float rounds the factor up to 2^31 and yields 1073741824.
  struct Case {
    double value;
    int u8;
    int s16;
    int64_t s32_float;
    int64_t s32_double;
  } cases[] = {
      {0.0, 128, 0, 0, 0},
      {1.0, 255, 32767, 2147483647, 2147483647},
      {-1.0, 0, -32768, -2147483648LL, -2147483648LL},
      {-0.5, 64, -16384, -1073741824, -1073741824},
      {0.5, 191, 16383, 1073741824, 1073741823},
      {1.5, 255, 32767, 2147483647, 2147483647},
      {-3.0, 0, -32768, -2147483648LL, -2147483648LL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const float f = static_cast<float>(c.value);
    EXPECT_EQ(c.u8, UnsignedInt8SampleTypeTraits::FromFloat(f));
    EXPECT_EQ(c.u8, UnsignedInt8SampleTypeTraits::FromDouble(c.value));
    EXPECT_EQ(c.s16, SignedInt16SampleTypeTraits::FromFloat(f));
    EXPECT_EQ(c.s16, SignedInt16SampleTypeTraits::FromDouble(c.value));
    EXPECT_EQ(c.s32_float, SignedInt32SampleTypeTraits::FromFloat(f));
    EXPECT_EQ(c.s32_double, SignedInt32SampleTypeTraits::FromDouble(c.value));
  }
}

TEST(SampleTypeTraitsTest, FloatPassesThroughUnclipped) {
  EXPECT_EQ(1.5f, Float32SampleTypeTraits::FromFloat(1.5f));
  EXPECT_EQ(1.5f, Float32SampleTypeTraits::ToFloat(1.5f));
  EXPECT_EQ(128, UnsignedInt8SampleTypeTraits::kZeroPointValue);
  EXPECT_EQ(0, SignedInt16SampleTypeTraits::kZeroPointValue);
}

}  // namespace
}  // namespace media

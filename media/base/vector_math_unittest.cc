#include "media/base/vector_math.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <ostream>

#include "base/memory/aligned_memory.h"
#include "gtest/gtest.h"
#include "media/base/vector_math_testing.h"

namespace media {
namespace {

using AlignedFloats = std::unique_ptr<float, base::AlignedFreeDeleter>;

AlignedFloats MakeFloats(int count) {
  return AlignedFloats(static_cast<float*>(
      base::AlignedAlloc(sizeof(float) * count, vector_math::kRequiredAlignment)));
}

// Odd lengths exercise the scalar tail of the vector kernel.
TEST(VectorMathTest, FMULVariantsAgree) {
  const float kScale = 0.37f;
  for (int len : {0, 1, 3, 4, 7, 16, 1021}) {
    AlignedFloats src = MakeFloats(len + 1);
    AlignedFloats plain = MakeFloats(len + 1);
    AlignedFloats dispatched = MakeFloats(len + 1);
    for (int i = 0; i < len; ++i)
      src.get()[i] = (i % 97) * 0.031f - 1.3f;
    vector_math::FMUL_C(src.get(), kScale, len, plain.get());
    vector_math::FMUL(src.get(), kScale, len, dispatched.get());
    for (int i = 0; i < len; ++i) {
      ASSERT_EQ(src.get()[i] * kScale, plain.get()[i]) << len << " " << i;
      ASSERT_EQ(plain.get()[i], dispatched.get()[i]) << len << " " << i;
    }
#if defined(__SSE__)
    AlignedFloats sse = MakeFloats(len + 1);
    vector_math::FMUL_SSE(src.get(), kScale, len, sse.get());
    for (int i = 0; i < len; ++i)
      ASSERT_EQ(plain.get()[i], sse.get()[i]) << len << " " << i;
#endif
  }
}

TEST(VectorMathTest, FMULInPlace) {
  AlignedFloats data = MakeFloats(5);
  for (int i = 0; i < 5; ++i)
    data.get()[i] = i + 1.0f;
  vector_math::FMUL(data.get(), 2.0f, 5, data.get());
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(2.0f * (i + 1), data.get()[i]);
}

const int kVectorSize = 8192;

// Every form of FMAC and FMUL gives exactly the same result.
TEST(VectorMathTest, FMACAndFMULForms) {
  typedef void (*Kernel)(const float[], float, int, float[]);
  const struct {
    const char* name;
    Kernel kernel;
    float expected;
  } kForms[] = {
      {"FMAC", vector_math::FMAC, 3.5f},     {"FMAC_C", vector_math::FMAC_C, 3.5f},
      {"FMUL", vector_math::FMUL, 0.5f},     {"FMUL_C", vector_math::FMUL_C, 0.5f},
#if defined(__SSE__)
      {"FMAC_SSE", vector_math::FMAC_SSE, 3.5f}, {"FMUL_SSE", vector_math::FMUL_SSE, 0.5f},
#endif
  };
  AlignedFloats input = MakeFloats(kVectorSize);
  AlignedFloats output = MakeFloats(kVectorSize);
  for (const auto& form : kForms) {
    SCOPED_TRACE(form.name);
    std::fill(input.get(), input.get() + kVectorSize, 1.0f);
    std::fill(output.get(), output.get() + kVectorSize, 3.0f);
    form.kernel(input.get(), 0.5f, kVectorSize, output.get());
    for (int i = 0; i < kVectorSize; ++i)
      ASSERT_FLOAT_EQ(form.expected, output.get()[i]) << "i=" << i;
  }
}

// Odd lengths exercise the scalar tail of the vector kernel. Sources repeat
// every 4 samples and destinations every 3, so results repeat every 12;
// every value is exact in float. The sample past the end stays untouched.
TEST(VectorMathTest, FMACForms) {
  typedef void (*Kernel)(const float[], float, int, float[]);
  const struct {
    const char* name;
    Kernel kernel;
  } kForms[] = {
      {"FMAC", vector_math::FMAC},
      {"FMAC_C", vector_math::FMAC_C},
#if defined(__SSE__)
      {"FMAC_SSE", vector_math::FMAC_SSE},
#endif
  };
  const float kSrc[4] = {1, -2, 0.5f, 4};
  const float kDest[3] = {0.5f, 1, -3};
  // kDest[i % 3] + 0.75 * kSrc[i % 4].
  const float kExpected[12] = {1.25f, -0.5f, -2.625f, 3.5f, 1.75f, -4.5f,
                               0.875f, 4.0f, -2.25f, -1.0f, 1.375f, 0.0f};
  for (const auto& form : kForms) {
    for (int len : {1, 3, 7, 12, 1021}) {
      SCOPED_TRACE(testing::Message() << form.name << " " << len);
      AlignedFloats src = MakeFloats(len + 1);
      AlignedFloats dest = MakeFloats(len + 1);
      for (int i = 0; i < len; ++i) {
        src.get()[i] = kSrc[i % 4];
        dest.get()[i] = kDest[i % 3];
      }
      dest.get()[len] = 42;
      form.kernel(src.get(), 0.75f, len, dest.get());
      for (int i = 0; i < len; ++i)
        ASSERT_EQ(kExpected[i % 12], dest.get()[i]) << i;
      EXPECT_EQ(42, dest.get()[len]);
    }
  }
}

TEST(VectorMathTest, Crossfade) {
  AlignedFloats input = MakeFloats(kVectorSize);
  AlignedFloats output = MakeFloats(kVectorSize);
  std::fill(input.get(), input.get() + kVectorSize, 0.0f);
  std::fill(output.get(), output.get() + kVectorSize, 1.0f);
  vector_math::Crossfade(input.get(), kVectorSize, output.get());
  for (int i = 0; i < kVectorSize; ++i)
    ASSERT_FLOAT_EQ(i / static_cast<float>(kVectorSize), output.get()[i]) << "i=" << i;
}

// The samples of one scenario: the first |len| samples of a pattern.
enum Pattern { kNone, kZeros, kOnes, kCheckerboard, kInverseCheckerboard, kImpulse };

struct EWMATestScenario {
  float initial_value;
  Pattern pattern;
  int len;
  float scale;        // Every sample is multiplied by this.
  int impulse_index;  // kImpulse only: where the single non-zero sample sits.
  float smoothing_factor;
  float expected_final_avg;
  float expected_max;
};

// Printed as its values rather than gtest's byte dump, which every process
// of the suite pays at start-up.
void PrintTo(const EWMATestScenario& s, std::ostream* os) {
  *os << "pattern " << static_cast<int>(s.pattern) << " len " << s.len << " scale " << s.scale
      << " smoothing " << s.smoothing_factor;
}

class VectorMathEWMAAndMaxPowerTest : public testing::TestWithParam<EWMATestScenario> {};

TEST_P(VectorMathEWMAAndMaxPowerTest, Correctness) {
  const EWMATestScenario& scenario = GetParam();
  AlignedFloats data;
  if (scenario.pattern != kNone) {
    data = MakeFloats(scenario.len);
    for (int i = 0; i < scenario.len; ++i) {
      float value = 0;
      switch (scenario.pattern) {
        case kOnes:
          value = 1;
          break;
        case kCheckerboard:
          value = i % 2;
          break;
        case kInverseCheckerboard:
          value = 1 - i % 2;
          break;
        case kImpulse:
          value = i == scenario.impulse_index;
          break;
        default:
          break;
      }
      data.get()[i] = value * scenario.scale;
    }
  }

  typedef std::pair<float, float> (*Kernel)(float, const float[], int, float);
  const struct {
    const char* name;
    Kernel kernel;
  } kForms[] = {
      {"EWMAAndMaxPower", vector_math::EWMAAndMaxPower},
      {"EWMAAndMaxPower_C", vector_math::EWMAAndMaxPower_C},
#if defined(__SSE__)
      {"EWMAAndMaxPower_SSE", vector_math::EWMAAndMaxPower_SSE},
#endif
  };
  for (const auto& form : kForms) {
    SCOPED_TRACE(form.name);
    const std::pair<float, float>& result = form.kernel(
        scenario.initial_value, data.get(), scenario.len, scenario.smoothing_factor);
    EXPECT_NEAR(scenario.expected_final_avg, result.first, 0.0000001f);
    EXPECT_NEAR(scenario.expected_max, result.second, 0.0000001f);
  }
}

// Lengths 12 to 15 fold full blocks followed by a tail of 0 to 3 samples;
// the 32-sample impulses put the peak in each lane of the first block.
const EWMATestScenario kScenarios[] = {
    {0, kNone, 0, 1, 0, 0, 0, 0},
    {1, kNone, 0, 1, 0, 0, 1, 0},
    {0, kOnes, 32, 1, 0, 0, 0, 1},
    {1, kZeros, 32, 1, 0, 0, 1, 0},
    {0, kCheckerboard, 32, 2, 0, 1, 4, 4},
    {1, kInverseCheckerboard, 32, 2, 0, 1, 0, 4},
    {1, kZeros, 1, 1, 0, 0.25f, 0.75f, 0},
    {1, kZeros, 2, 1, 0, 0.25f, 0.5625f, 0},
    {1, kZeros, 3, 1, 0, 0.25f, 0.421875f, 0},
    {1, kZeros, 12, 1, 0, 0.25f, 0.031676352f, 0},
    {1, kZeros, 13, 1, 0, 0.25f, 0.023757264f, 0},
    {1, kZeros, 14, 1, 0, 0.25f, 0.017817948f, 0},
    {1, kZeros, 15, 1, 0, 0.25f, 0.013363461f, 0},
    {0, kOnes, 1, 1, 0, 0.25f, 0.25f, 1},
    {0, kOnes, 2, 1, 0, 0.25f, 0.4375f, 1},
    {0, kOnes, 3, 1, 0, 0.25f, 0.578125f, 1},
    {0, kOnes, 12, 1, 0, 0.25f, 0.96832365f, 1},
    {0, kOnes, 13, 1, 0, 0.25f, 0.9762427f, 1},
    {0, kOnes, 14, 1, 0, 0.25f, 0.982182f, 1},
    {0, kOnes, 15, 1, 0, 0.25f, 0.9866365f, 1},
    {0, kCheckerboard, 1, 1, 0, 0.25f, 0, 0},
    {0, kCheckerboard, 2, 1, 0, 0.25f, 0.25f, 1},
    {0, kCheckerboard, 3, 1, 0, 0.25f, 0.1875f, 1},
    {0, kCheckerboard, 12, 1, 0, 0.25f, 0.5533278f, 1},
    {0, kCheckerboard, 13, 1, 0, 0.25f, 0.41499585f, 1},
    {0, kCheckerboard, 14, 1, 0, 0.25f, 0.5612469f, 1},
    {0, kCheckerboard, 15, 1, 0, 0.25f, 0.42093518f, 1},
    {0, kInverseCheckerboard, 1, 1, 0, 0.25f, 0.25f, 1},
    {0, kInverseCheckerboard, 2, 1, 0, 0.25f, 0.1875f, 1},
    {0, kInverseCheckerboard, 3, 1, 0, 0.25f, 0.390625f, 1},
    {0, kInverseCheckerboard, 12, 1, 0, 0.25f, 0.41499585f, 1},
    {0, kInverseCheckerboard, 13, 1, 0, 0.25f, 0.5612469f, 1},
    {0, kInverseCheckerboard, 14, 1, 0, 0.25f, 0.42093518f, 1},
    {0, kInverseCheckerboard, 15, 1, 0, 0.25f, 0.56570137f, 1},
    {0, kImpulse, 3, 2, 0, 0.25f, 0.5625f, 4},
    {0, kImpulse, 3, 2, 1, 0.25f, 0.75f, 4},
    {0, kImpulse, 3, 2, 2, 0.25f, 1, 4},
    {0, kImpulse, 32, 2, 0, 0.25f, 0.00013394f, 4},
    {0, kImpulse, 32, 2, 1, 0.25f, 0.00017858f, 4},
    {0, kImpulse, 32, 2, 2, 0.25f, 0.00023811f, 4},
    {0, kImpulse, 32, 2, 3, 0.25f, 0.00031748f, 4},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, VectorMathEWMAAndMaxPowerTest, testing::ValuesIn(kScenarios));

TEST(VectorMathDeathTest, RequiresAlignment) {
  AlignedFloats data = MakeFloats(8);
  EXPECT_DEATH(vector_math::FMUL(data.get() + 1, 1.0f, 4, data.get()),
               "0u == reinterpret_cast<uintptr_t>\\(src\\) & \\(kRequiredAlignment - 1\\)");
  EXPECT_DEATH(vector_math::FMAC(data.get(), 1.0f, 4, data.get() + 1),
               "0u == reinterpret_cast<uintptr_t>\\(dest\\) & \\(kRequiredAlignment - 1\\)");
  EXPECT_DEATH(vector_math::EWMAAndMaxPower(0, data.get() + 2, 4, 0.5f),
               "0u == reinterpret_cast<uintptr_t>\\(src\\)");
}

}  // namespace
}  // namespace media

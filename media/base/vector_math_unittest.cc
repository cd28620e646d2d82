#include "media/base/vector_math.h"

#include <memory>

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

TEST(VectorMathDeathTest, RequiresAlignment) {
  AlignedFloats data = MakeFloats(8);
  EXPECT_DEATH(vector_math::FMUL(data.get() + 1, 1.0f, 4, data.get()),
               "0u == reinterpret_cast<uintptr_t>\\(src\\) & \\(kRequiredAlignment - 1\\)");
}

}  // namespace
}  // namespace media

#ifndef MEDIA_BASE_VECTOR_MATH_TESTING_H_
#define MEDIA_BASE_VECTOR_MATH_TESTING_H_

// The individual kernels behind vector_math, for tests and benchmarks that
// compare them.

namespace media {
namespace vector_math {

void FMUL_C(const float src[], float scale, int len, float dest[]);

#if defined(__SSE__)
void FMUL_SSE(const float src[], float scale, int len, float dest[]);
#endif

}  // namespace vector_math
}  // namespace media

#endif  // MEDIA_BASE_VECTOR_MATH_TESTING_H_

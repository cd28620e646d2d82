#ifndef MEDIA_BASE_VECTOR_MATH_TESTING_H_
#define MEDIA_BASE_VECTOR_MATH_TESTING_H_

#include <utility>

// The individual kernels behind vector_math, for tests and benchmarks that
// compare them. None of them checks alignment.

namespace media {
namespace vector_math {

void FMAC_C(const float src[], float scale, int len, float dest[]);
void FMUL_C(const float src[], float scale, int len, float dest[]);
std::pair<float, float> EWMAAndMaxPower_C(float initial_value, const float src[], int len,
                                          float smoothing_factor);

#if defined(__SSE__)
void FMAC_SSE(const float src[], float scale, int len, float dest[]);
void FMUL_SSE(const float src[], float scale, int len, float dest[]);
std::pair<float, float> EWMAAndMaxPower_SSE(float initial_value, const float src[], int len,
                                            float smoothing_factor);
#endif

}  // namespace vector_math
}  // namespace media

#endif  // MEDIA_BASE_VECTOR_MATH_TESTING_H_

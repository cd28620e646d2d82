#include "media/base/vector_math.h"

#include <stdint.h>

#include <algorithm>

#include "base/logging.h"
#include "media/base/vector_math_testing.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

// Every form must give the same bits: this file is built without
// floating-point contraction, so no multiply-add is ever fused.

namespace media {
namespace vector_math {

void FMAC(const float src[], float scale, int len, float dest[]) {
  // Unaligned arrays would make the vector loads fault.
  CHECK_EQ(0u, reinterpret_cast<uintptr_t>(src) & (kRequiredAlignment - 1));
  CHECK_EQ(0u, reinterpret_cast<uintptr_t>(dest) & (kRequiredAlignment - 1));
#if defined(__SSE__)
  FMAC_SSE(src, scale, len, dest);
#else
  FMAC_C(src, scale, len, dest);
#endif
}

void FMAC_C(const float src[], float scale, int len, float dest[]) {
  for (int i = 0; i < len; ++i)
    dest[i] += src[i] * scale;
}

void FMUL(const float src[], float scale, int len, float dest[]) {
  CHECK_EQ(0u, reinterpret_cast<uintptr_t>(src) & (kRequiredAlignment - 1));
  CHECK_EQ(0u, reinterpret_cast<uintptr_t>(dest) & (kRequiredAlignment - 1));
#if defined(__SSE__)
  FMUL_SSE(src, scale, len, dest);
#else
  FMUL_C(src, scale, len, dest);
#endif
}

void FMUL_C(const float src[], float scale, int len, float dest[]) {
  for (int i = 0; i < len; ++i)
    dest[i] = src[i] * scale;
}

void Crossfade(const float src[], int len, float dest[]) {
  if (len <= 0)
    return;
  // The ratio is accumulated, not computed as i * increment.
  float cf_ratio = 0;
  const float cf_increment = 1.0f / static_cast<float>(len);
  for (int i = 0; i < len; ++i, cf_ratio += cf_increment)
    dest[i] = cf_ratio * dest[i] + (1.0f - cf_ratio) * src[i];
}

std::pair<float, float> EWMAAndMaxPower(float initial_value, const float src[], int len,
                                        float smoothing_factor) {
  CHECK_EQ(0u, reinterpret_cast<uintptr_t>(src) & (kRequiredAlignment - 1));
#if defined(__SSE__)
  return EWMAAndMaxPower_SSE(initial_value, src, len, smoothing_factor);
#else
  return EWMAAndMaxPower_C(initial_value, src, len, smoothing_factor);
#endif
}

std::pair<float, float> EWMAAndMaxPower_C(float initial_value, const float src[], int len,
                                          float smoothing_factor) {
  std::pair<float, float> result(initial_value, 0.0f);
  const float weight_prev = 1.0f - smoothing_factor;
  for (int i = 0; i < len; ++i) {
    const float sample = src[i];
    const float sample_squared = sample * sample;
    // Written so that a NaN square never becomes the maximum.
    if (result.second < sample_squared)
      result.second = sample_squared;
    result.first = sample_squared * smoothing_factor + result.first * weight_prev;
  }
  return result;
}

#if defined(__SSE__)
// Runs |group| over the whole groups of four elements and |single| over the
// rest, all in index order, so that overlapping arrays see the same reads as
// in the plain loop. Four groups a step spend less of the loop on its own
// bookkeeping.
template <typename Group, typename Single>
void InGroupsOfFour(int len, Group group, Single single) {
  const int last_index = len - len % 4;
  int i = 0;
  for (; i + 16 <= last_index; i += 16) {
    group(i);
    group(i + 4);
    group(i + 8);
    group(i + 12);
  }
  for (; i < last_index; i += 4)
    group(i);
  for (i = last_index; i < len; ++i)
    single(i);
}

void FMAC_SSE(const float src[], float scale, int len, float dest[]) {
  if (len <= 0)
    return;
  const __m128 m_scale = _mm_set_ps1(scale);
  InGroupsOfFour(
      len,
      [&](int i) {
        _mm_store_ps(dest + i, _mm_add_ps(_mm_load_ps(dest + i),
                                          _mm_mul_ps(_mm_load_ps(src + i), m_scale)));
      },
      [&](int i) { dest[i] += src[i] * scale; });
}

// One single-precision multiply per element either way, so the results are
// identical to the plain loop.
void FMUL_SSE(const float src[], float scale, int len, float dest[]) {
  if (len <= 0)
    return;
  const __m128 m_scale = _mm_set_ps1(scale);
  InGroupsOfFour(
      len, [&](int i) { _mm_store_ps(dest + i, _mm_mul_ps(_mm_load_ps(src + i), m_scale)); },
      [&](int i) { dest[i] = src[i] * scale; });
}

// Four interleaved averages, each advanced by four samples per block, folded
// into one at the end; only the rounding differs from the sequential form.
std::pair<float, float> EWMAAndMaxPower_SSE(float initial_value, const float src[], int len,
                                            float smoothing_factor) {
  std::pair<float, float> result(initial_value, 0.0f);
  const int rem = len % 4;
  const int last_index = len - rem;

  const float weight_prev = 1.0f - smoothing_factor;
  if (last_index > 0) {
    const __m128 weight_prev_squared = _mm_set_ps1(weight_prev * weight_prev);
    const __m128 weight_prev_4th = _mm_mul_ps(weight_prev_squared, weight_prev_squared);
    const __m128 smoothing = _mm_set_ps1(smoothing_factor);
    __m128 ewma = _mm_setr_ps(0.0f, 0.0f, 0.0f, initial_value);
    __m128 max = _mm_setzero_ps();
    for (int i = 0; i < last_index; i += 4) {
      ewma = _mm_mul_ps(ewma, weight_prev_4th);
      const __m128 sample = _mm_load_ps(src + i);
      const __m128 sample_squared = _mm_mul_ps(sample, sample);
      max = _mm_max_ps(max, sample_squared);
      ewma = _mm_add_ps(ewma, _mm_mul_ps(sample_squared, smoothing));
    }

    float lanes[4];
    _mm_storeu_ps(lanes, ewma);
    result.first = ((weight_prev * (weight_prev * lanes[0])) * weight_prev) +
                   ((weight_prev * (weight_prev * lanes[1])) + ((weight_prev * lanes[2]) + lanes[3]));
    float maxes[4];
    _mm_storeu_ps(maxes, max);
    result.second = std::max(std::max(maxes[0], maxes[1]), std::max(maxes[2], maxes[3]));
  }

  // The tail follows the sequential rule from the folded values.
  for (int i = last_index; i < len; ++i) {
    const float sample_squared = src[i] * src[i];
    if (result.second < sample_squared)
      result.second = sample_squared;
    result.first = sample_squared * smoothing_factor + result.first * weight_prev;
  }
  return result;
}
#endif

}  // namespace vector_math
}  // namespace media

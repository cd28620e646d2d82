#include "media/base/vector_math.h"

#include <stdint.h>

#include "base/logging.h"
#include "media/base/vector_math_testing.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace media {
namespace vector_math {

void FMUL(const float src[], float scale, int len, float dest[]) {
  // Unaligned arrays would make the vector loads fault.
  DCHECK_EQ(0u, reinterpret_cast<uintptr_t>(src) & (kRequiredAlignment - 1));
  DCHECK_EQ(0u, reinterpret_cast<uintptr_t>(dest) & (kRequiredAlignment - 1));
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

#if defined(__SSE__)
// One single-precision multiply per element either way, so the results are
// identical to the plain loop.
void FMUL_SSE(const float src[], float scale, int len, float dest[]) {
  if (len <= 0)
    return;
  const int rem = len % 4;
  const int last_index = len - rem;
  const __m128 m_scale = _mm_set_ps1(scale);
  for (int i = 0; i < last_index; i += 4)
    _mm_store_ps(dest + i, _mm_mul_ps(_mm_load_ps(src + i), m_scale));
  for (int i = last_index; i < len; ++i)
    dest[i] = src[i] * scale;
}
#endif

}  // namespace vector_math
}  // namespace media

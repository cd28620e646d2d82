#ifndef MEDIA_BASE_VECTOR_MATH_H_
#define MEDIA_BASE_VECTOR_MATH_H_

#include <utility>

namespace media {
namespace vector_math {

// Source and destination arrays must be aligned to this many bytes.
enum { kRequiredAlignment = 16 };

// dest[i] = src[i] * scale + dest[i] for i in [0, len). |src| and |dest| may
// be the same array.
void FMAC(const float src[], float scale, int len, float dest[]);

// dest[i] = src[i] * scale for i in [0, len). |src| and |dest| may be the
// same array.
void FMUL(const float src[], float scale, int len, float dest[]);

// Fades from |src| into |dest| in place: the weight of |dest| rises linearly
// from 0 at the first sample towards 1. No alignment is required.
void Crossfade(const float src[], int len, float dest[]);

// Runs an exponentially weighted moving average over the squares of |src|,
// starting from |initial_value|, and finds the largest square. Returns
// (final average, maximum power); (initial_value, 0) for no samples.
std::pair<float, float> EWMAAndMaxPower(float initial_value, const float src[], int len,
                                        float smoothing_factor);

}  // namespace vector_math
}  // namespace media

#endif  // MEDIA_BASE_VECTOR_MATH_H_

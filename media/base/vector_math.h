#ifndef MEDIA_BASE_VECTOR_MATH_H_
#define MEDIA_BASE_VECTOR_MATH_H_

namespace media {
namespace vector_math {

// Source and destination arrays must be aligned to this many bytes.
enum { kRequiredAlignment = 16 };

// dest[i] = src[i] * scale for i in [0, len). |src| and |dest| may be the
// same array.
void FMUL(const float src[], float scale, int len, float dest[]);

}  // namespace vector_math
}  // namespace media

#endif  // MEDIA_BASE_VECTOR_MATH_H_

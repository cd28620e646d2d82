// Decoding of UTF-8 and UTF-16 text into code points, shared by the paint's
// text encodings and the typeface's character lookup.

#ifndef SKIA_CORE_SKUTF_H_
#define SKIA_CORE_SKUTF_H_

#include <stdint.h>

namespace SkUTF {

// The code point that starts at |*ptr|, moving |*ptr| past it; -1 for a
// malformed or truncated unit, which is stepped over alone. Reads nothing
// at or past |end|, which must lie after |*ptr|.
inline int32_t NextUTF8(const uint8_t** ptr, const uint8_t* end) {
  const uint8_t* p = *ptr;
  const uint8_t b = *p;
  const int extra = b < 0x80 ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
  *ptr = p + 1;
  if (extra < 0 || end - p <= extra)
    return -1;
  int32_t c = extra == 0 ? b : (b & (0x3F >> extra));
  for (int i = 1; i <= extra; ++i) {
    if ((p[i] & 0xC0) != 0x80)
      return -1;
    c = (c << 6) | (p[i] & 0x3F);
  }
  *ptr = p + extra + 1;
  return c;
}

// The same for UTF-16: a surrogate pair gives one code point, an unpaired
// surrogate -1.
inline int32_t NextUTF16(const uint16_t** ptr, const uint16_t* end) {
  const uint16_t* p = *ptr;
  const int32_t c = *p;
  *ptr = p + 1;
  if (c < 0xD800 || c > 0xDFFF)
    return c;
  if (c > 0xDBFF || end - p < 2 || p[1] < 0xDC00 || p[1] > 0xDFFF)
    return -1;
  *ptr = p + 2;
  return 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
}

}  // namespace SkUTF

#endif  // SKIA_CORE_SKUTF_H_

#include "base/third_party/icu/icu_utf.h"

namespace base_icu {

// clang-format off
const uint8_t utf8_countTrailBytes[256] = {
    // 0x00..0x7F: single bytes.
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x80..0xBF: trail bytes.
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xC0..0xDF
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    // 0xE0..0xEF
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
    // 0xF0..0xF7, 0xF8..0xFB, 0xFC..0xFD, 0xFE..0xFF
    3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 0, 0,
};
// clang-format on

const UChar32 utf8_minLegal[4] = {0, 0x80, 0x800, 0x10000};

UChar32 utf8_nextCharSafeBody(const uint8_t* s, int32_t* pi, int32_t length, UChar32 c,
                              UBool /* strict */) {
  int32_t i = *pi;
  const uint8_t count = utf8_countTrailBytes[static_cast<uint8_t>(c)];

  if (i + count > length) {
    // Cut short: swallow the continuation bytes that are there.
    while (i < length && CBU8_IS_TRAIL(s[i]))
      ++i;
    *pi = i;
    return CBU_SENTINEL;
  }

  if (count == 0)
    return CBU_SENTINEL;

  bool ill_formed = false;
  if (count >= 4) {
    // Five- and six-byte forms are never valid.
    ill_formed = true;
  } else {
    c &= (1 << (6 - count)) - 1;
    for (uint8_t n = 0; n < count; ++n) {
      const uint8_t trail = s[i];
      if (!CBU8_IS_TRAIL(trail)) {
        ill_formed = true;
        break;
      }
      c = (c << 6) | (trail & 0x3F);
      ++i;
      // After the first trail byte of a four-byte form, anything above
      // 0x10F would go past U+10FFFF.
      if (count == 3 && n == 0 && c > 0x10F) {
        ill_formed = true;
        break;
      }
    }
    if (!ill_formed && (c < utf8_minLegal[count] || CBU_IS_SURROGATE(c)))
      ill_formed = true;
  }

  if (ill_formed) {
    // Resynchronise: skip at most |count| continuation bytes after the lead.
    i = *pi;
    for (uint8_t n = 0; n < count && CBU8_IS_TRAIL(s[i]); ++n)
      ++i;
    *pi = i;
    return CBU_SENTINEL;
  }

  *pi = i;
  return c;
}

}  // namespace base_icu

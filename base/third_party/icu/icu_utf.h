#ifndef BASE_THIRD_PARTY_ICU_ICU_UTF_H_
#define BASE_THIRD_PARTY_ICU_ICU_UTF_H_

// The UTF-8 and UTF-16 decoding primitives every UTF reader of base uses.

#include <stdint.h>

namespace base_icu {

typedef int32_t UChar32;
typedef uint16_t UChar;
typedef int8_t UBool;

// The value decoders return for an ill-formed sequence.
constexpr UChar32 CBU_SENTINEL = -1;

// Number of trail bytes announced by each lead byte (0 for bytes that are not
// lead bytes, and for 0xFE and 0xFF).
extern const uint8_t utf8_countTrailBytes[256];

// Smallest code point that may be encoded with 0 to 3 trail bytes; anything
// smaller is an overlong form.
extern const UChar32 utf8_minLegal[4];

// Decodes the rest of a UTF-8 sequence whose lead byte |c| (0xC0..0xFD) has
// been read, *pi pointing just after it. Returns the code point, or -1 for an
// ill-formed sequence, and moves *pi past what was consumed. Only the strict
// mode -1 is supported: noncharacters decode as ordinary code points.
UChar32 utf8_nextCharSafeBody(const uint8_t* s, int32_t* pi, int32_t length, UChar32 c,
                              UBool strict);

inline bool CBU_IS_SURROGATE(UChar32 c) {
  return (c & 0xFFFFF800) == 0xD800;
}
inline bool CBU_IS_UNICODE_CHAR(UChar32 c) {
  return static_cast<uint32_t>(c) < 0xD800 ||
         (static_cast<uint32_t>(c) > 0xDFFF && static_cast<uint32_t>(c) <= 0x10FFFF);
}

inline bool CBU8_IS_SINGLE(uint8_t c) {
  return (c & 0x80) == 0;
}
inline bool CBU8_IS_LEAD(uint8_t c) {
  return static_cast<uint8_t>(c - 0xC0) < 0x3E;
}
inline bool CBU8_IS_TRAIL(uint8_t c) {
  return (c & 0xC0) == 0x80;
}

// Reads one code point from s[*i] on, advancing *i; ill-formed input and
// stray bytes give CBU_SENTINEL (a stray byte counts as one character).
inline UChar32 CBU8_NEXT(const uint8_t* s, int32_t* i, int32_t length) {
  UChar32 c = s[(*i)++];
  if (CBU8_IS_SINGLE(static_cast<uint8_t>(c)))
    return c;
  if (CBU8_IS_LEAD(static_cast<uint8_t>(c)))
    return utf8_nextCharSafeBody(s, i, length, c, -1);
  return CBU_SENTINEL;
}

inline bool CBU16_IS_LEAD(UChar32 c) {
  return (c & 0xFFFFFC00) == 0xD800;
}
inline bool CBU16_IS_TRAIL(UChar32 c) {
  return (c & 0xFFFFFC00) == 0xDC00;
}
inline bool CBU16_IS_SURROGATE(UChar32 c) {
  return CBU_IS_SURROGATE(c);
}
inline UChar32 CBU16_GET_SUPPLEMENTARY(UChar32 lead, UChar32 trail) {
  return 0x10000 + ((lead - 0xD800) << 10) + (trail - 0xDC00);
}

}  // namespace base_icu

#endif  // BASE_THIRD_PARTY_ICU_ICU_UTF_H_

/*
 * Reads one code point from UTF-8 or UTF-16 and writes one as UTF-8, the steps that a conversion
 * loop repeats.
 */
#include "base/strings/utf_string_conversion_utils.h"

#include "base/third_party/icu/icu_utf.h"

namespace base {

bool ReadUnicodeCharacter(const char* src, int32_t src_len, int32_t* char_index,
                          uint32_t* code_point_out) {
  base_icu::UChar32 code_point =
      base_icu::CBU8_NEXT(reinterpret_cast<const uint8_t*>(src), char_index, src_len);
  *code_point_out = static_cast<uint32_t>(code_point);

  // CBU8_NEXT leaves the index after the character; callers expect it on the
  // character's last byte.
  (*char_index)--;

  // Ill-formed input decodes to -1, which is 0xFFFFFFFF as unsigned and fails here for being above
  // U+10FFFF.
  return IsValidCodepoint(static_cast<uint32_t>(code_point));
}

bool ReadUnicodeCharacter(const char16* src, int32_t src_len, int32_t* char_index,
                          uint32_t* code_point) {
  const base_icu::UChar32 unit = src[*char_index];
  if (!base_icu::CBU16_IS_SURROGATE(unit)) {
    *code_point = static_cast<uint32_t>(unit);
    return true;
  }
  // The length is tested before the next unit is read, so a lead surrogate at the end does not
  // cause a read past the input. On failure the index stays put, and the caller's increment skips
  // just the one bad unit.
  if (!base_icu::CBU16_IS_LEAD(unit) || *char_index + 1 >= src_len ||
      !base_icu::CBU16_IS_TRAIL(src[*char_index + 1])) {
    return false;
  }
  *code_point = static_cast<uint32_t>(
      base_icu::CBU16_GET_SUPPLEMENTARY(unit, src[*char_index + 1]));
  (*char_index)++;
  return true;
}

size_t WriteUnicodeCharacter(uint32_t code_point, std::string* output) {
  if (code_point < 0x80) {
    output->push_back(static_cast<char>(code_point));
    return 1;
  }

  // Grow once for the longest form, then cut back to what was written.
  const size_t original_length = output->length();
  output->resize(original_length + 4);
  char* out = &(*output)[original_length];
  size_t n;
  // Each trail byte carries six bits after 0x80, and the lead byte takes the rest. U+20AC gives
  // 0xE0 | 2 = 0xE2, then 0x82 and 0xAC.
  if (code_point < 0x800) {
    out[0] = static_cast<char>(0xC0 | (code_point >> 6));
    out[1] = static_cast<char>(0x80 | (code_point & 0x3F));
    n = 2;
  } else if (code_point < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (code_point >> 12));
    out[1] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code_point & 0x3F));
    n = 3;
  } else {
    out[0] = static_cast<char>(0xF0 | (code_point >> 18));
    out[1] = static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code_point & 0x3F));
    n = 4;
  }
  output->resize(original_length + n);
  return n;
}

void PrepareForUTF8Output(const char16* src, size_t src_len, std::string* output) {
  output->clear();
  if (src_len == 0)
    return;
  // The first unit is a guess at the whole text and affects capacity only. Three bytes per unit
  // always suffice, since a surrogate pair needs four bytes for its two units.
  if (src[0] < 0x80)
    output->reserve(src_len);
  else
    output->reserve(src_len * 3);
}

}  // namespace base

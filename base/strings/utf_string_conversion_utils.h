#ifndef BASE_STRINGS_UTF_STRING_CONVERSION_UTILS_H_
#define BASE_STRINGS_UTF_STRING_CONVERSION_UTILS_H_

// Low-level pieces of the UTF conversions, for code that walks text one code
// point at a time.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/strings/string16.h"

namespace base {

// Valid code points: everything up to U+10FFFF except the surrogates.
inline bool IsValidCodepoint(uint32_t code_point) {
  return code_point < 0xD800u || (code_point >= 0xE000u && code_point <= 0x10FFFFu);
}

// Valid characters are the valid code points without the noncharacters
// U+FDD0..U+FDEF and the last two code points of every plane.
inline bool IsValidCharacter(uint32_t code_point) {
  return code_point < 0xD800u || (code_point >= 0xE000u && code_point < 0xFDD0u) ||
         (code_point > 0xFDEFu && code_point <= 0x10FFFFu && (code_point & 0xFFFEu) != 0xFFFEu);
}

// Read the code point that starts at |*char_index| and leave |*char_index| on
// its last unit, so that a loop's increment moves to the next one. Return
// whether the code point is valid; for ill-formed UTF-8 |*code_point| becomes
// 0xFFFFFFFF. In UTF-16 a bad surrogate leaves both outputs unchanged.
bool ReadUnicodeCharacter(const char* src, int32_t src_len, int32_t* char_index,
                          uint32_t* code_point_out);
bool ReadUnicodeCharacter(const char16* src, int32_t src_len, int32_t* char_index,
                          uint32_t* code_point);

// Appends the UTF-8 form of |code_point| (not validated) and returns the
// number of bytes written.
size_t WriteUnicodeCharacter(uint32_t code_point, std::string* output);

// Clears |output| and reserves room for the UTF-8 form of |src|: its length
// when it starts with ASCII, three bytes per unit otherwise.
void PrepareForUTF8Output(const char16* src, size_t src_len, std::string* output);

}  // namespace base

#endif  // BASE_STRINGS_UTF_STRING_CONVERSION_UTILS_H_

#ifndef BASE_STRINGS_STRING_UTIL_H_
#define BASE_STRINGS_STRING_UTIL_H_

// String functions of base. Narrow strings are byte strings, usually UTF-8;
// "ASCII" in a name means that only the 128 ASCII characters are treated
// specially and every other byte passes through unchanged.

#include <stddef.h>

#include <string>
#include <vector>

#include "base/strings/string16.h"
#include "base/strings/string_piece.h"

namespace base {

// Copies |src| into |dst| of |dst_size| characters, always NUL-terminating
// when |dst_size| is not 0. Returns the length of |src|: a result of
// |dst_size| or more means the copy was cut.
size_t strlcpy(char* dst, const char* src, size_t dst_size);

enum class CompareCase {
  kSensitive = 0,
  // Letters A-Z compare as a-z; every other byte exactly.
  kInsensitiveAscii = 1,
};

// Bit set of the ends to trim.
enum TrimPositions {
  kTrimNone = 0,
  kTrimLeading = 1 << 0,
  kTrimTrailing = 1 << 1,
  kTrimBoth = kTrimLeading | kTrimTrailing,
};

// U+0009..U+000D and U+0020.
extern const char kWhitespaceASCII[];
// The ASCII whitespace plus the Unicode spaces and line separators.
extern const char16 kWhitespaceUTF16[];

std::string ToLowerASCII(StringPiece str);
std::string ToUpperASCII(StringPiece str);

// -1, 0 or 1 after lower-casing A-Z; bytes compare as signed chars, so 0x80
// and above order before ASCII.
int CompareCaseInsensitiveASCII(StringPiece a, StringPiece b);

// Whether |str| with A-Z lower-cased equals |lowercase_ascii| byte for byte.
bool LowerCaseEqualsASCII(StringPiece str, StringPiece lowercase_ascii);

bool StartsWith(StringPiece str, StringPiece search_for, CompareCase case_sensitivity);
bool StartsWith(StringPiece16 str, StringPiece16 search_for, CompareCase case_sensitivity);
bool EndsWith(StringPiece str, StringPiece search_for, CompareCase case_sensitivity);
bool EndsWith(StringPiece16 str, StringPiece16 search_for, CompareCase case_sensitivity);

// Copies |input| to |output| (which may be |input|) with every character of
// |replace_chars| replaced by |replace_with|. Returns whether any was.
bool ReplaceChars(const std::string& input, StringPiece replace_chars,
                  const std::string& replace_with, std::string* output);
bool ReplaceChars(const string16& input, StringPiece16 replace_chars,
                  const string16& replace_with, string16* output);

// Trims whitespace from the chosen ends of |input| into |output| (which may
// be |input|) and returns the ends actually trimmed.
TrimPositions TrimWhitespace(const string16& input, TrimPositions positions,
                             string16* output);
TrimPositions TrimWhitespaceASCII(const std::string& input, TrimPositions positions,
                                  std::string* output);

// The part of |input| left after removing characters of |trim_chars| from
// the chosen ends.
StringPiece TrimString(StringPiece input, StringPiece trim_chars, TrimPositions positions);

// True when every character of |input| is in |characters|.
bool ContainsOnlyChars(StringPiece16 input, StringPiece16 characters);

bool IsStringASCII(StringPiece str);
bool IsStringASCII(StringPiece16 str);

// The value of the hexadecimal digit |c| (0-9, a-f, A-F), or -1.
inline int HexDigitToInt(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Whether |str| is well-formed UTF-8 of valid characters: no surrogates and
// no noncharacters.
bool IsStringUTF8(StringPiece str);

// Replaces every occurrence of |find_this| that starts at or after
// |start_offset|, left to right, in place. |find_this| must not be empty.
void ReplaceSubstringsAfterOffset(std::string* str, size_t start_offset,
                                  StringPiece find_this, StringPiece replace_with);
void ReplaceSubstringsAfterOffset(string16* str, size_t start_offset,
                                  StringPiece16 find_this, StringPiece16 replace_with);

// Sizes |str| to |length_with_null| - 1 characters (reserving one more) and
// returns its buffer, so that a C function can write the characters and a
// NUL into it.
char* WriteInto(std::string* str, size_t length_with_null);
char16* WriteInto(string16* str, size_t length_with_null);

// The parts in order with |separator| between neighbours.
std::string JoinString(const std::vector<std::string>& parts, StringPiece separator);

}  // namespace base

#endif  // BASE_STRINGS_STRING_UTIL_H_

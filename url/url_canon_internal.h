#ifndef URL_URL_CANON_INTERNAL_H_
#define URL_URL_CANON_INTERNAL_H_

// Character tables and helpers shared by the canonicalisers.

#include <stddef.h>

#include "base/logging.h"
#include "url/url_canon.h"

namespace url {

// Flags of kSharedCharTypeTable. Only ASCII characters have any.
enum SharedCharTypes {
  // Written unchanged in a query; everything else is escaped there.
  kQueryChar = 1,
  // Written unchanged in a username or password.
  kUserInfoChar = 2,
  // May appear in an IPv4 address in some notation.
  kIPv4Char = 4,
  kHexDigit = 8,
  kDecimalDigit = 16,
  kOctalDigit = 32,
  // Never needs escaping in any component.
  kComponentChar = 64,
};

extern const unsigned char kSharedCharTypeTable[0x100];

template <typename CHAR>
inline bool IsCharOfType(CHAR c, SharedCharTypes type) {
  return static_cast<unsigned>(c) < 0x80 &&
         (kSharedCharTypeTable[static_cast<unsigned>(c)] & type) != 0;
}
template <typename CHAR>
inline bool IsQueryChar(CHAR c) {
  return IsCharOfType(c, kQueryChar);
}
template <typename CHAR>
inline bool IsIPv4Char(CHAR c) {
  return IsCharOfType(c, kIPv4Char);
}
template <typename CHAR>
inline bool IsHexChar(CHAR c) {
  return IsCharOfType(c, kHexDigit);
}
template <typename CHAR>
inline bool IsComponentChar(CHAR c) {
  return IsCharOfType(c, kComponentChar);
}

// Upper-case hex digits, as escapes are written.
extern const char kHexCharLookup[0x10];

// Indexed by a hex digit's character code / 32; the digit's value is the
// character minus its entry.
extern const char kCharToHexLookup[8];

// |c| must be a hex digit.
template <typename CHAR>
inline unsigned char HexCharToValue(CHAR c) {
  return static_cast<unsigned char>(c - kCharToHexLookup[c / 0x20]);
}

// Appends "%XX" for the low 8 bits of |ch|.
template <typename UINCHAR, typename OUTCHAR>
inline void AppendEscapedChar(UINCHAR ch, CanonOutputT<OUTCHAR>* output) {
  unsigned char byte = static_cast<unsigned char>(ch);
  output->push_back('%');
  output->push_back(static_cast<OUTCHAR>(kHexCharLookup[(byte >> 4) & 0xf]));
  output->push_back(static_cast<OUTCHAR>(kHexCharLookup[byte & 0xf]));
}

// The replacement for invalid input.
const unsigned kUnicodeReplacementCharacter = 0xfffd;

template <typename OUTCHAR>
inline void AppendCharToOutput(unsigned char ch,
                               CanonOutputT<OUTCHAR>* output) {
  output->push_back(static_cast<OUTCHAR>(ch));
}

// Writes the UTF-8 bytes of |code_point| through |Appender|.
template <class Output, void Appender(unsigned char, Output*)>
inline void DoAppendUTF8(unsigned code_point, Output* output) {
  if (code_point <= 0x7f) {
    Appender(static_cast<unsigned char>(code_point), output);
  } else if (code_point <= 0x7ff) {
    Appender(static_cast<unsigned char>(0xC0 | (code_point >> 6)), output);
    Appender(static_cast<unsigned char>(0x80 | (code_point & 0x3f)), output);
  } else if (code_point <= 0xffff) {
    Appender(static_cast<unsigned char>(0xe0 | (code_point >> 12)), output);
    Appender(static_cast<unsigned char>(0x80 | ((code_point >> 6) & 0x3f)),
             output);
    Appender(static_cast<unsigned char>(0x80 | (code_point & 0x3f)), output);
  } else if (code_point <= 0x10FFFF) {
    Appender(static_cast<unsigned char>(0xf0 | (code_point >> 18)), output);
    Appender(static_cast<unsigned char>(0x80 | ((code_point >> 12) & 0x3f)),
             output);
    Appender(static_cast<unsigned char>(0x80 | ((code_point >> 6) & 0x3f)),
             output);
    Appender(static_cast<unsigned char>(0x80 | (code_point & 0x3f)), output);
  } else {
    CHECK(false);
  }
}

inline void AppendUTF8Value(unsigned code_point, CanonOutput* output) {
  DoAppendUTF8<CanonOutput, AppendCharToOutput>(code_point, output);
}

inline void AppendUTF8EscapedValue(unsigned code_point, CanonOutput* output) {
  DoAppendUTF8<CanonOutput, AppendEscapedChar>(code_point, output);
}

// Appends one code point as UTF-16, as a surrogate pair above 0xFFFF.
inline void AppendUTF16Value(unsigned code_point, CanonOutputW* output) {
  if (code_point > 0xffff) {
    output->push_back(static_cast<UTF16Char>((code_point >> 10) + 0xd7c0));
    output->push_back(static_cast<UTF16Char>((code_point & 0x3ff) | 0xdc00));
  } else {
    output->push_back(static_cast<UTF16Char>(code_point));
  }
}

// Reads the character starting at |*begin|, leaving |*begin| on its last
// unit. Invalid input and non-characters give 0xFFFD and false.
bool ReadUTFChar(const char* str, int* begin, int length,
                 unsigned* code_point_out);
bool ReadUTFChar(const UTF16Char* str, int* begin, int length,
                 unsigned* code_point_out);

// Reads one character as ReadUTFChar and appends it as escaped UTF-8.
template <typename CHAR>
inline bool AppendUTF8EscapedChar(const CHAR* str, int* begin, int length,
                                  CanonOutput* output) {
  unsigned code_point;
  bool success = ReadUTFChar(str, begin, length, &code_point);
  AppendUTF8EscapedValue(code_point, output);
  return success;
}

// Decodes the escape "%XX" that starts at |*begin| into |*unescaped_value|
// and moves |*begin| onto its last digit. False, with |*begin| unchanged,
// when no escape starts there.
template <typename CHAR>
inline bool DecodeEscaped(const CHAR* spec, int* begin, int end,
                          unsigned char* unescaped_value) {
  if (*begin + 3 > end)
    return false;
  CHAR hi = spec[*begin + 1];
  CHAR lo = spec[*begin + 2];
  if (!IsHexChar(hi) || !IsHexChar(lo))
    return false;
  *unescaped_value = static_cast<unsigned char>(
      (HexCharToValue(hi) << 4) + HexCharToValue(lo));
  *begin += 2;
  return true;
}

// Appends |source|, keeping the ASCII characters of |type| and escaping the
// rest; non-ASCII text is written as escaped UTF-8.
void AppendStringOfType(const char* source, int length, SharedCharTypes type,
                        CanonOutput* output);

// Writes a readable form of text that failed canonicalisation: non-ASCII as
// escaped UTF-8, controls, space and DEL escaped, other ASCII unchanged.
void AppendInvalidNarrowString(const char* spec, int begin, int end,
                               CanonOutput* output);
void AppendInvalidNarrowString(const UTF16Char* spec, int begin, int end,
                               CanonOutput* output);

// Converts the whole input; each invalid sequence becomes 0xFFFD and makes
// the result false.
bool ConvertUTF8ToUTF16(const char* input, int input_len,
                        CanonOutputW* output);

// Points |source| and |parsed| at the replaced components. An absent host
// becomes a present, empty one.
void SetupOverrideComponents(const char* base,
                             const Replacements<char>& repl,
                             URLComponentSource<char>* source,
                             Parsed* parsed);

// Prints |value| in |radix| 10 or 16 into |buffer|; 0 when it fit, else 22.
int _itoa_s(int value, char* buffer, size_t size_in_chars, int radix);

}  // namespace url

#endif  // URL_URL_CANON_INTERNAL_H_

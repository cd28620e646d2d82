/*
 * Supplies the character tables and text helpers that the canonicalisers build on. Character
 * classes are computed at compile time into a table of bit flags, which the append helpers consult
 * to decide between copying and escaping. Text beyond ASCII goes through ReadUTFChar, which
 * substitutes U+FFFD for bad input and leaves the index on the last unit read, so that the
 * callers' loops can simply increment it. The rest merges replacement components into a parsed URL
 * and prints integers.
 */
#include "url/url_canon_internal.h"

#include <stdio.h>

#include "base/strings/utf_string_conversion_utils.h"


namespace url {

namespace {

constexpr bool InRange(int c, int lo, int hi) {
  return c >= lo && c <= hi;
}

constexpr bool IsAlnum(int c) {
  return InRange(c, 'a', 'z') || InRange(c, 'A', 'Z') || InRange(c, '0', '9');
}

// The end of the set is tested before the comparison, so NUL belongs to no set.
constexpr bool IsOneOf(int c, const char* set) {
  return *set && (c == *set || IsOneOf(c, set + 1));
}

// Classes overlap, so the flags are added up: '7' gets all seven (127), '8' lacks only kOctalDigit
// (95), and 'f' gets 1 + 2 + 4 + 8 + 64 = 79.
constexpr unsigned char SharedCharTypeOf(int c) {
  unsigned char types = 0;
  if (c > ' ' && c < 0x7f && !IsOneOf(c, "\"#'<>"))
    types |= kQueryChar;
  // '%' is included so that existing escapes survive, while ':', '@' and '/' are left out because
  // they delimit parts of a URL.
  if (IsAlnum(c) || IsOneOf(c, "!$%&()*+,-._~"))
    types |= kUserInfoChar;
  if (InRange(c, '0', '9') || InRange(c, 'a', 'f') || InRange(c, 'A', 'F') ||
      IsOneOf(c, ".xX"))
    types |= kIPv4Char;
  if (InRange(c, '0', '9') || InRange(c, 'a', 'f') || InRange(c, 'A', 'F'))
    types |= kHexDigit;
  if (InRange(c, '0', '9'))
    types |= kDecimalDigit;
  if (InRange(c, '0', '7'))
    types |= kOctalDigit;
  if (IsAlnum(c) || IsOneOf(c, "!()*-._~"))
    types |= kComponentChar;
  return types;
}

}  // namespace

// Only the first 128 entries are listed; the language sets the remaining ones to zero, so
// non-ASCII bytes have no flags.
const unsigned char kSharedCharTypeTable[0x100] = {
#define ROW(n)                                                              \
  SharedCharTypeOf(n), SharedCharTypeOf(n + 1), SharedCharTypeOf(n + 2),    \
      SharedCharTypeOf(n + 3), SharedCharTypeOf(n + 4),                     \
      SharedCharTypeOf(n + 5), SharedCharTypeOf(n + 6),                     \
      SharedCharTypeOf(n + 7)
    ROW(0x00), ROW(0x08), ROW(0x10), ROW(0x18), ROW(0x20), ROW(0x28),
    ROW(0x30), ROW(0x38), ROW(0x40), ROW(0x48), ROW(0x50), ROW(0x58),
    ROW(0x60), ROW(0x68), ROW(0x70), ROW(0x78),
#undef ROW
};

const char kHexCharLookup[0x10] = {
    '0', '1', '2', '3', '4', '5', '6', '7',
    '8', '9', 'A', 'B', 'C', 'D', 'E', 'F',
};

// For 'b' (0x62) the index is 3 and the entry is 'a' - 10 = 87, giving 98 - 87 = 11. The zero
// entries are not meaningful, so callers must check for a hex digit first.
const char kCharToHexLookup[8] = {
    0,         // 0x00 - 0x1f
    '0',       // 0x20 - 0x3f: digits 0 - 9 are 0x30 - 0x39
    'A' - 10,  // 0x40 - 0x5f: letters A - F are 0x41 - 0x46
    'a' - 10,  // 0x60 - 0x7f: letters a - f are 0x61 - 0x66
    0,         // 0x80 - 0x9F
    0,         // 0xA0 - 0xBF
    0,         // 0xC0 - 0xDF
    0,         // 0xE0 - 0xFF
};

bool ReadUTFChar(const char* str, int* begin, int length,
                 unsigned* code_point_out) {
  // The second test runs only if decoding succeeded, so it sees a real code point. Both kinds of
  // failure set the replacement character, which lets callers append the result without checking.
  if (!base::ReadUnicodeCharacter(str, length, begin, code_point_out) ||
      !base::IsValidCharacter(*code_point_out)) {
    *code_point_out = kUnicodeReplacementCharacter;
    return false;
  }
  return true;
}

bool ReadUTFChar(const UTF16Char* str, int* begin, int length,
                 unsigned* code_point_out) {
  if (!base::ReadUnicodeCharacter(str, length, begin, code_point_out) ||
      !base::IsValidCharacter(*code_point_out)) {
    *code_point_out = kUnicodeReplacementCharacter;
    return false;
  }
  return true;
}

void AppendStringOfType(const char* source, int length, SharedCharTypes type,
                        CanonOutput* output) {
  for (int i = 0; i < length; i++) {
    unsigned char ch = static_cast<unsigned char>(source[i]);
    // Invalid bytes are not reported to the caller; they appear as "%EF%BF%BD". A valid "é"
    // becomes "%C3%A9" in one step, with i moved onto its second byte.
    if (ch >= 0x80)
      AppendUTF8EscapedChar(source, &i, length, output);
    else if (IsCharOfType(ch, type))
      output->push_back(static_cast<char>(ch));
    else
      AppendEscapedChar(ch, output);
  }
}

namespace {

template <typename CHAR, typename UCHAR>
void DoAppendInvalidNarrowString(const CHAR* spec, int begin, int end,
                                 CanonOutput* output) {
  for (int i = begin; i < end; i++) {
    // The unsigned type matters: where char is signed, a byte such as 0xC3 would be negative and
    // be mistaken for a control character below.
    UCHAR uch = static_cast<UCHAR>(spec[i]);
    if (uch >= 0x80) {
      AppendUTF8EscapedChar(spec, &i, end, output);
    } else if (uch <= ' ' || uch == 0x7f) {
      // Existing '%' characters are not touched, so text that was already escaped is not escaped
      // twice: "a b%20" becomes "a%20b%20".
      AppendEscapedChar(uch, output);
    } else {
      output->push_back(static_cast<char>(uch));
    }
  }
}

}  // namespace

void AppendInvalidNarrowString(const char* spec, int begin, int end,
                               CanonOutput* output) {
  DoAppendInvalidNarrowString<char, unsigned char>(spec, begin, end, output);
}

void AppendInvalidNarrowString(const UTF16Char* spec, int begin, int end,
                               CanonOutput* output) {
  DoAppendInvalidNarrowString<UTF16Char, UTF16Char>(spec, begin, end, output);
}

bool ConvertUTF8ToUTF16(const char* input, int input_len,
                        CanonOutputW* output) {
  bool success = true;
  for (int i = 0; i < input_len; i++) {
    unsigned code_point;
    // The compound assignment still makes the call after an earlier failure. A short-circuiting &&
    // would skip it, leaving i and code_point without an update.
    success &= ReadUTFChar(input, &i, input_len, &code_point);
    AppendUTF16Value(code_point, output);
  }
  return success;
}

// A null source pointer in repl means that the component stays as it was. Otherwise pointer and
// range must change together, since a range holds offsets into its own string and would select the
// wrong text in another one.
void SetupOverrideComponents(const char* /* base */,
                             const Replacements<char>& repl,
                             URLComponentSource<char>* source,
                             Parsed* parsed) {
  const URLComponentSource<char>& repl_source = repl.sources();
  const Parsed& repl_parsed = repl.components();

  if (repl_source.scheme) {
    source->scheme = repl_source.scheme;
    parsed->scheme = repl_parsed.scheme;
  }
  if (repl_source.username) {
    source->username = repl_source.username;
    parsed->username = repl_parsed.username;
  }
  if (repl_source.password) {
    source->password = repl_source.password;
    parsed->password = repl_parsed.password;
  }
  if (repl_source.host) {
    source->host = repl_source.host;
    parsed->host = repl_parsed.host;
  }
  if (repl_source.port) {
    source->port = repl_source.port;
    parsed->port = repl_parsed.port;
  }
  if (repl_source.path) {
    source->path = repl_source.path;
    parsed->path = repl_parsed.path;
  }
  if (repl_source.query) {
    source->query = repl_source.query;
    parsed->query = repl_parsed.query;
  }
  if (repl_source.ref) {
    source->ref = repl_source.ref;
    parsed->ref = repl_parsed.ref;
  }

  // A removed host is left as an empty one.
  if (!parsed->host.is_valid())
    parsed->host.len = 0;
}

int _itoa_s(int value, char* buffer, size_t size_in_chars, int radix) {
  const char* format_str;
  if (radix == 10)
    format_str = "%d";
  else if (radix == 16)
    format_str = "%x";
  else
    return 22;  // EINVAL

  int written = snprintf(buffer, size_in_chars, format_str, value);
  // snprintf returns the length the full text needs without the terminator, so equality already
  // means truncation: 65535 needs 5 characters and fits a buffer of 6 but not one of 5.
  if (written < 0 || static_cast<size_t>(written) >= size_in_chars)
    return 22;
  return 0;
}

}  // namespace url

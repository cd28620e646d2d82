#include "base/json/string_escape.h"

#include <stdint.h>

#include <array>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/logging.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversion_utils.h"

namespace base {

namespace {

const char kU16EscapeFormat[] = "\\u%04X";

const uint32_t kReplacementCodePoint = 0xFFFD;

// Appends the escape for |code_point| if it has a special one; returns
// whether it did.
bool EscapeSpecialCodePoint(uint32_t code_point, std::string* dest) {
  switch (code_point) {
    case '\b':
      dest->append("\\b");
      break;
    case '\f':
      dest->append("\\f");
      break;
    case '\n':
      dest->append("\\n");
      break;
    case '\r':
      dest->append("\\r");
      break;
    case '\t':
      dest->append("\\t");
      break;
    case '\\':
      dest->append("\\\\");
      break;
    case '"':
      dest->append("\\\"");
      break;
    // Keeps "</script>" from closing a script element around the text.
    case '<':
      dest->append("\\u003C");
      break;
    // Line terminators to JavaScript, though not to JSON.
    case 0x2028:
      dest->append("\\u2028");
      break;
    case 0x2029:
      dest->append("\\u2029");
      break;
    default:
      return false;
  }
  return true;
}

// Appends the six-character escape of a control character.
void AppendControlEscape(uint32_t code_point, std::string* dest) {
  static const char kHexDigits[] = "0123456789ABCDEF";
  const char escape[] = {'\\', 'u', '0', '0', kHexDigits[(code_point >> 4) & 0xF],
                         kHexDigits[code_point & 0xF]};
  dest->append(escape, sizeof(escape));
}

// Whether a byte stands for itself in escaped text: printable ASCII other
// than the quote, the backslash and '<'.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> table = {};
  for (int byte = 0x20; byte < 0x80; ++byte)
    table[byte] = byte != '"' && byte != '\\' && byte != '<';
  return table;
}();

inline bool IsPlain(unsigned char byte) {
  return kPlain[byte];
}

// The end of the run of plain bytes starting at |p|.
inline const char* SkipPlain(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i less_than = _mm_set1_epi8('<');
  const __m128i space = _mm_set1_epi8(0x20);
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Bytes below 0x20 and from 0x80 on are below 0x20 as signed bytes.
    __m128i special = _mm_cmplt_epi8(bytes, space);
    special = _mm_or_si128(special, _mm_cmpeq_epi8(bytes, quote));
    special = _mm_or_si128(special, _mm_cmpeq_epi8(bytes, backslash));
    special = _mm_or_si128(special, _mm_cmpeq_epi8(bytes, less_than));
    const int mask = _mm_movemask_epi8(special);
    if (mask)
      return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  while (p < end && IsPlain(static_cast<unsigned char>(*p)))
    ++p;
  return p;
}

}  // namespace

bool EscapeJSONString(StringPiece str, bool quote, std::string* dest) {
  CHECK_LE(str.length(), static_cast<size_t>(std::numeric_limits<int32_t>::max()));
  const int32_t length = static_cast<int32_t>(str.length());

  if (quote)
    dest->push_back('"');

  bool did_replacement = false;
  const char* const end = str.data() + length;
  for (int32_t i = 0; i < length; ++i) {
    // Runs of bytes that stand for themselves go in at once.
    const char* const run = str.data() + i;
    const char* const run_end = SkipPlain(run, end);
    if (run_end != run) {
      dest->append(run, static_cast<size_t>(run_end - run));
      i = static_cast<int32_t>(run_end - str.data());
      if (i == length)
        break;
    }

    const unsigned char byte = static_cast<unsigned char>(str[i]);
    uint32_t code_point;
    if (byte < 0x80) {
      code_point = byte;  // the common case, without the decoder
    } else if (!ReadUnicodeCharacter(str.data(), length, &i, &code_point)) {
      code_point = kReplacementCodePoint;
      did_replacement = true;
    }

    if (EscapeSpecialCodePoint(code_point, dest))
      continue;

    if (code_point < 32)
      AppendControlEscape(code_point, dest);
    else if (code_point < 0x80)
      dest->push_back(static_cast<char>(code_point));
    else
      WriteUnicodeCharacter(code_point, dest);
  }

  if (quote)
    dest->push_back('"');

  return !did_replacement;
}

std::string EscapeBytesAsInvalidJSONString(StringPiece str, bool quote) {
  std::string dest;

  if (quote)
    dest.push_back('"');

  for (char c : str) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (EscapeSpecialCodePoint(byte, &dest))
      continue;

    if (byte < 32 || byte > 126)
      StringAppendF(&dest, kU16EscapeFormat, byte);
    else
      dest.push_back(c);
  }

  if (quote)
    dest.push_back('"');

  return dest;
}

}  // namespace base

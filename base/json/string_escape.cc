#include "base/json/string_escape.h"

#include <stdint.h>

#include <limits>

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

}  // namespace

bool EscapeJSONString(StringPiece str, bool quote, std::string* dest) {
  CHECK_LE(str.length(), static_cast<size_t>(std::numeric_limits<int32_t>::max()));
  const int32_t length = static_cast<int32_t>(str.length());

  if (quote)
    dest->push_back('"');

  bool did_replacement = false;
  for (int32_t i = 0; i < length; ++i) {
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
      StringAppendF(dest, kU16EscapeFormat, code_point);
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

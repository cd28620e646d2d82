#ifndef BASE_JSON_STRING_ESCAPE_H_
#define BASE_JSON_STRING_ESCAPE_H_

#include <string>

#include "base/strings/string_piece.h"

namespace base {

// Appends the JSON-escaped form of the UTF-8 text |str| to |dest|, between
// double quotes when |quote| is set. Besides what JSON requires, '<' and
// U+2028/U+2029 are escaped so the text is safe inside HTML and JavaScript.
// Invalid UTF-8 is replaced by U+FFFD and makes the result false; the output
// is valid JSON either way.
bool EscapeJSONString(StringPiece str, bool quote, std::string* dest);

// Escapes |str| byte by byte, for text that is not UTF-8: each byte outside
// printable ASCII becomes \u00XX. The result is not valid JSON for non-ASCII
// input (every byte becomes its own code point).
std::string EscapeBytesAsInvalidJSONString(StringPiece str, bool quote);

}  // namespace base

#endif  // BASE_JSON_STRING_ESCAPE_H_

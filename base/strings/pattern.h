#ifndef BASE_STRINGS_PATTERN_H_
#define BASE_STRINGS_PATTERN_H_

#include "base/strings/string_piece.h"

namespace base {

// Whether the UTF-8 |string| matches |pattern|, byte-exact and case
// sensitive. "*" matches any run of bytes, "?" zero or one character, and a
// backslash makes the next character literal. Ill-formed UTF-8 in the
// pattern never matches; patterns that nest wildcards too deeply do not
// match at all.
bool MatchPattern(StringPiece string, StringPiece pattern);

}  // namespace base

#endif  // BASE_STRINGS_PATTERN_H_

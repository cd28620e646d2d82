#ifndef BASE_STRINGS_UTF_STRING_CONVERSIONS_H_
#define BASE_STRINGS_UTF_STRING_CONVERSIONS_H_

#include <stddef.h>

#include <string>

#include "base/strings/string16.h"
#include "base/strings/string_piece.h"

namespace base {

// Converts UTF-16 to UTF-8. Every unpaired surrogate becomes U+FFFD and makes
// the result false; the conversion always runs to the end.
bool UTF16ToUTF8(const char16* src, size_t src_len, std::string* output);
std::string UTF16ToUTF8(StringPiece16 utf16);

// Widens ASCII text unit by unit; non-ASCII input is a fatal error.
string16 ASCIIToUTF16(StringPiece ascii);

}  // namespace base

#endif  // BASE_STRINGS_UTF_STRING_CONVERSIONS_H_

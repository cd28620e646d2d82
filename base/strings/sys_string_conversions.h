#ifndef BASE_STRINGS_SYS_STRING_CONVERSIONS_H_
#define BASE_STRINGS_SYS_STRING_CONVERSIONS_H_

// Conversions between the program's strings and the system's CFStrings.

#include <string>

#include "base/strings/string16.h"
#include "base/strings/string_piece.h"
#include "platform/core_foundation/cf_string.h"

namespace base {

// New, caller-owned strings; null when |utf8| is not valid UTF-8.
CFStringRef SysUTF8ToCFStringRef(StringPiece utf8);
CFStringRef SysUTF16ToCFStringRef(StringPiece16 utf16);

// Empty for a null string; an unpaired surrogate becomes U+FFFD in UTF-8.
std::string SysCFStringRefToUTF8(CFStringRef ref);
string16 SysCFStringRefToUTF16(CFStringRef ref);

}  // namespace base

#endif  // BASE_STRINGS_SYS_STRING_CONVERSIONS_H_

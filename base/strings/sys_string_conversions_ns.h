#ifndef BASE_STRINGS_SYS_STRING_CONVERSIONS_NS_H_
#define BASE_STRINGS_SYS_STRING_CONVERSIONS_NS_H_

// Conversions between the program's strings and Foundation strings, for the
// Objective-C++ code built against the system's Foundation.

#include <string>

#include "base/strings/string16.h"
#include "base/strings/string_piece.h"

@class NSString;

namespace base {

// Autoreleased strings; nil for ill-formed input (invalid UTF-8, an
// unpaired surrogate).
NSString* SysUTF8ToNSString(StringPiece utf8);
NSString* SysUTF16ToNSString(StringPiece16 utf16);

// Empty for nil, and for a string that has no UTF-8 form (an unpaired
// surrogate).
std::string SysNSStringToUTF8(NSString* string);

}  // namespace base

#endif  // BASE_STRINGS_SYS_STRING_CONVERSIONS_NS_H_

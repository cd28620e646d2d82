/*
 * Creates CFStrings from UTF-8 or UTF-16 and reads them back as UTF-16 units, from which
 * UTF16ToUTF8 makes any UTF-8 result.
 */
#include "base/strings/sys_string_conversions.h"

#include "base/strings/utf_string_conversions.h"

namespace base {

CFStringRef SysUTF8ToCFStringRef(StringPiece utf8) {
  // A null allocator selects the default one; the final false says that the bytes are not an
  // external representation with a byte order mark.
  return CFStringCreateWithBytes(nullptr, reinterpret_cast<const uint8_t*>(utf8.data()),
                                 static_cast<CFIndex>(utf8.size()), kCFStringEncodingUTF8,
                                 false);
}

CFStringRef SysUTF16ToCFStringRef(StringPiece16 utf16) {
  return CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(utf16.data()),
                                      static_cast<CFIndex>(utf16.size()));
}

std::string SysCFStringRefToUTF8(CFStringRef ref) {
  string16 units = SysCFStringRefToUTF16(ref);
  return UTF16ToUTF8(units);
}

string16 SysCFStringRefToUTF16(CFStringRef ref) {
  if (!ref)
    return string16();
  CFIndex length = CFStringGetLength(ref);
  string16 units(length, 0);
  // An empty string has no units to copy, so the call is skipped.
  if (length)
    CFStringGetCharacters(ref, CFRangeMake(0, length), reinterpret_cast<UniChar*>(&units[0]));
  return units;
}

}  // namespace base

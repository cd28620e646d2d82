#include "base/strings/sys_string_conversions_ns.h"

#import <Foundation/Foundation.h>

namespace base {

NSString* SysUTF8ToNSString(StringPiece utf8) {
  if (utf8.empty())
    return @"";
  return [[[NSString alloc] initWithBytes:utf8.data()
                                   length:utf8.size()
                                 encoding:NSUTF8StringEncoding] autorelease];
}

NSString* SysUTF16ToNSString(StringPiece16 utf16) {
  if (utf16.empty())
    return @"";
  return [[[NSString alloc] initWithCharacters:reinterpret_cast<const unichar*>(utf16.data())
                                        length:utf16.size()] autorelease];
}

std::string SysNSStringToUTF8(NSString* string) {
  if (!string || [string length] == 0)
    return std::string();
  NSData* data = [string dataUsingEncoding:NSUTF8StringEncoding allowLossyConversion:NO];
  if (!data)
    return std::string();
  return std::string(static_cast<const char*>([data bytes]), [data length]);
}

}  // namespace base

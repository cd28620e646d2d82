#import "ui/base/cocoa/categories/ns_string_utils.h"

#import <AppKit/AppKit.h>

#include <string>

#include "base/strings/sys_string_conversions_ns.h"
#include "ui/base/cocoa/categories/url_text_utils.h"
#include "url/vurl.h"

namespace {

NSString* sEllipsisString = nil;

// Builds the receiver without the characters of |set|, putting |replacement|
// (when not nil) in place of each run of them.
NSString* StringWithCharactersInSetReplaced(NSString* string,
                                            NSCharacterSet* set,
                                            NSString* replacement) {
  NSMutableString* result = [NSMutableString stringWithCapacity:[string length]];
  if ([string length] == 0)
    return result;
  NSScanner* scanner = [NSScanner scannerWithString:string];
  [scanner setCharactersToBeSkipped:nil];
  while (![scanner isAtEnd]) {
    NSString* kept = nil;
    if ([scanner scanUpToCharactersFromSet:set intoString:&kept])
      [result appendString:kept];
    if ([scanner scanCharactersFromSet:set intoString:NULL] && replacement)
      [result appendString:replacement];
  }
  return result;
}

}  // namespace

@implementation NSString (StringUtils)

+ (id)ellipsisString {
  if (!sEllipsisString) {
    const unichar ellipsis = 0x2026;
    sEllipsisString = [[NSString alloc] initWithCharacters:&ellipsis length:1];
  }
  return sEllipsisString;
}

+ (NSString*)stringWithUUID {
  NSUUID* uuid = [NSUUID UUID];
  return uuid ? [uuid UUIDString] : nil;
}

- (BOOL)isEqualToStringIgnoringCase:(NSString*)inString {
  return [self compare:inString options:NSCaseInsensitiveSearch] == NSOrderedSame;
}

- (BOOL)hasCaseInsensitivePrefix:(NSString*)inString {
  if ([self length] < [inString length])
    return NO;
  return [self compare:inString
                 options:NSCaseInsensitiveSearch
                   range:NSMakeRange(0, [inString length])] == NSOrderedSame;
}

- (BOOL)isLooselyValidatedURI {
  return [self hasCaseInsensitivePrefix:@"javascript:"] || [self hasCaseInsensitivePrefix:@"data:"];
}

- (BOOL)isPotentiallyDangerousURI {
  return [self hasCaseInsensitivePrefix:@"javascript:"] || [self hasCaseInsensitivePrefix:@"data:"];
}

- (BOOL)isValidURI {
  if (VURL(base::SysNSStringToUTF8(self)).is_valid())
    return YES;
  return [self isLooselyValidatedURI];
}

- (NSString*)stringByRemovingCharactersInSet:(NSCharacterSet*)characterSet {
  return StringWithCharactersInSetReplaced(self, characterSet, nil);
}

- (NSString*)stringByReplacingCharactersInSet:(NSCharacterSet*)characterSet
                                   withString:(NSString*)string {
  return StringWithCharactersInSetReplaced(self, characterSet, string);
}

- (NSString*)stringByTruncatingTo:(unsigned int)maxCharacters at:(ETruncationType)truncationType {
  if ([self length] <= maxCharacters)
    return self;
  NSMutableString* result = [[self mutableCopy] autorelease];
  [result truncateTo:maxCharacters at:truncationType];
  return result;
}

- (NSString*)stringByTruncatingToWidth:(float)inWidth
                                    at:(ETruncationType)truncationType
                        withAttributes:(NSDictionary*)attributes {
  if ([self sizeWithAttributes:attributes].width <= inWidth)
    return self;
  NSMutableString* result = [[self mutableCopy] autorelease];
  [result truncateToWidth:inWidth at:truncationType withAttributes:attributes];
  return result;
}

- (NSString*)stringByTrimmingWhitespace {
  return [self stringByTrimmingCharactersInSet:[NSCharacterSet whitespaceCharacterSet]];
}

- (NSString*)stringByRemovingAmpEscapes {
  NSMutableString* result = [NSMutableString stringWithString:self];
  // "&amp;" first, so that "&amp;lt;" ends as "<"; each escape is decoded
  // in one pass.
  static const char* const kEscapes[][2] = {
      {"&amp;", "&"},  {"&quot;", "\""}, {"&lt;", "<"},  {"&gt;", ">"},
      {"&mdash;", "-"}, {"&apos;", "'"},  {"&#39;", "'"},
  };
  for (const auto& escape : kEscapes) {
    [result replaceOccurrencesOfString:[NSString stringWithUTF8String:escape[0]]
                            withString:[NSString stringWithUTF8String:escape[1]]
                               options:NSLiteralSearch
                                 range:NSMakeRange(0, [result length])];
  }
  return [result stringByRemovingCharactersInSet:[NSCharacterSet controlCharacterSet]];
}

- (NSString*)stringByAddingAmpEscapes {
  NSMutableString* result = [NSMutableString stringWithString:self];
  static const char* const kEscapes[][2] = {
      {"&", "&amp;"}, {"\"", "&quot;"}, {"<", "&lt;"}, {">", "&gt;"},
  };
  for (const auto& escape : kEscapes) {
    [result replaceOccurrencesOfString:[NSString stringWithUTF8String:escape[0]]
                            withString:[NSString stringWithUTF8String:escape[1]]
                               options:NSLiteralSearch
                                 range:NSMakeRange(0, [result length])];
  }
  return [NSString stringWithString:result];
}

@end

@implementation NSMutableString (MutableStringUtils)

- (void)truncateTo:(unsigned int)maxCharacters at:(ETruncationType)truncationType {
  const NSUInteger length = [self length];
  if (length <= maxCharacters)
    return;
  NSUInteger cut;
  switch (truncationType) {
    case kTruncateAtStart:
      cut = 0;
      break;
    case kTruncateAtMiddle:
      cut = maxCharacters / 2;
      break;
    default:
      cut = maxCharacters;
      break;
  }
  [self replaceCharactersInRange:NSMakeRange(cut, length - maxCharacters)
                      withString:[NSString ellipsisString]];
}

- (void)truncateToWidth:(float)maxWidth
                     at:(ETruncationType)truncationType
         withAttributes:(NSDictionary*)attributes {
  if ([self sizeWithAttributes:attributes].width <= maxWidth)
    return;
  // Binary search on the number of characters kept.
  NSString* full = [[self copy] autorelease];
  NSInteger lo = 0;
  NSInteger hi = static_cast<NSInteger>([full length]);
  while (true) {
    const NSInteger mid = (lo + hi) / 2;
    [self setString:full];
    [self truncateTo:static_cast<unsigned int>(mid) at:truncationType];
    const float width = static_cast<float>([self sizeWithAttributes:attributes].width);
    if (width > maxWidth) {
      hi = mid - 1;
      if (mid <= lo)
        break;
    } else if (width == maxWidth) {
      return;
    } else {
      lo = mid + 1;
      if (mid >= hi)
        break;
    }
  }
  [self setString:full];
  if (hi < 0)
    [self setString:[NSString ellipsisString]];
  else
    [self truncateTo:static_cast<unsigned int>(hi) at:truncationType];
}

@end

@implementation NSString (FilePathStringUtils)

- (NSString*)volumeNamePathComponent {
  NSFileManager* fileManager = [NSFileManager defaultManager];
  NSString* path = self;
  while (![fileManager fileExistsAtPath:path]) {
    NSString* parent = [path stringByDeletingLastPathComponent];
    if ([parent isEqualToString:path])
      break;
    path = parent;
  }
  NSArray* components = [fileManager componentsToDisplayForPath:path];
  return [components count] ? [components objectAtIndex:0] : self;
}

- (NSString*)displayNameOfLastPathComponent {
  return [[NSFileManager defaultManager] displayNameAtPath:self];
}

@end

@implementation NSString (URLStringUtils)

- (BOOL)isBlankURL {
  return [self isEqualToString:@"about:blank"] || [self isEqualToString:@""];
}

- (NSString*)unescapedURI {
  const std::string utf8 = base::SysNSStringToUTF8(self);
  std::string unescaped;
  // An empty UTF-8 form of a non-empty string: it has no UTF-8 form.
  if ((utf8.empty() && [self length]) || !ui::UnescapeURIKeepingReserved(utf8, &unescaped))
    return self;
  NSString* result = base::SysUTF8ToNSString(unescaped);
  return result ? result : self;
}

@end

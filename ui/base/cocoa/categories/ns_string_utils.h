#ifndef UI_BASE_COCOA_CATEGORIES_NS_STRING_UTILS_H_
#define UI_BASE_COCOA_CATEGORIES_NS_STRING_UTILS_H_

#import <Foundation/Foundation.h>

// Where a truncated string loses its characters and shows the ellipsis.
// Any other value acts as kTruncateAtEnd.
enum {
  kTruncateAtStart = 0,
  kTruncateAtMiddle = 1,
  kTruncateAtEnd = 2,
};
typedef int ETruncationType;

@interface NSString (StringUtils)

// The single character U+2026; one shared instance for the process.
+ (id)ellipsisString;
// A new UUID in its textual form, or nil when none could be made.
+ (NSString*)stringWithUUID;

- (BOOL)isEqualToStringIgnoringCase:(NSString*)inString;
- (BOOL)hasCaseInsensitivePrefix:(NSString*)inString;

// Whether the string starts, in any letter case, with "javascript:" or
// "data:".
- (BOOL)isLooselyValidatedURI;
- (BOOL)isPotentiallyDangerousURI;
// A valid URL, or a loosely validated URI.
- (BOOL)isValidURI;

- (NSString*)stringByRemovingCharactersInSet:(NSCharacterSet*)characterSet;
// Each run of characters of the set becomes one copy of |string|.
- (NSString*)stringByReplacingCharactersInSet:(NSCharacterSet*)characterSet
                                   withString:(NSString*)string;

// At most |maxCharacters| characters of the string, plus an ellipsis where
// some were cut.
- (NSString*)stringByTruncatingTo:(unsigned int)maxCharacters at:(ETruncationType)truncationType;
// The most of the string, with an ellipsis where it was cut, that draws
// with |attributes| no wider than |inWidth|; the ellipsis alone when even
// that is too wide.
- (NSString*)stringByTruncatingToWidth:(float)inWidth
                                    at:(ETruncationType)truncationType
                        withAttributes:(NSDictionary*)attributes;

// Trims spaces and tabs; line breaks stay.
- (NSString*)stringByTrimmingWhitespace;
// Decodes the HTML escapes of '&', '"', '<', '>', '-' (from "&mdash;") and
// '\'', once each, and removes control characters.
- (NSString*)stringByRemovingAmpEscapes;
// Escapes '&', '"', '<' and '>' for HTML.
- (NSString*)stringByAddingAmpEscapes;

@end

@interface NSMutableString (MutableStringUtils)

- (void)truncateTo:(unsigned int)maxCharacters at:(ETruncationType)truncationType;
- (void)truncateToWidth:(float)maxWidth
                     at:(ETruncationType)truncationType
         withAttributes:(NSDictionary*)attributes;

@end

@interface NSString (FilePathStringUtils)

// The display name of the volume that holds the path (the path's nearest
// existing ancestor).
- (NSString*)volumeNamePathComponent;
- (NSString*)displayNameOfLastPathComponent;

@end

@interface NSString (URLStringUtils)

// "about:blank" or the empty string.
- (BOOL)isBlankURL;
// The string with its percent escapes decoded as UTF-8, except those of the
// characters that carry meaning in a URI; the string itself when it cannot
// be decoded.
- (NSString*)unescapedURI;

@end

#endif  // UI_BASE_COCOA_CATEGORIES_NS_STRING_UTILS_H_

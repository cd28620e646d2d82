#import "ui/base/cocoa/categories/ns_pasteboard_utils.h"

#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"

#import "ui/base/cocoa/categories/attributed_string_html.h"
#import "ui/base/cocoa/categories/ns_string_utils.h"
#import "ui/base/cocoa/categories/ns_url_file_utils.h"

NSString* const kWebURLsWithTitlesPboardType = @"WebURLsWithTitlesPboardType";
NSString* const kCorePasteboardFlavorTypeURL = @"CorePasteboardFlavorType 0x75726C20";
NSString* const kCorePasteboardFlavorTypeURLName = @"CorePasteboardFlavorType 0x75726C6E";
NSString* const kCorePasteboardFlavorTypeURLDescription = @"CorePasteboardFlavorType 0x75726C64";

namespace {

// Pasteboard contents come from any application: only arrays of strings
// are lists of URLs, titles or paths.
bool IsArrayOfStrings(id object) {
  if (![object isKindOfClass:[NSArray class]])
    return false;
  NSArray* array = object;
  for (NSUInteger i = 0; i < [array count]; ++i) {
    if (![[array objectAtIndex:i] isKindOfClass:[NSString class]])
      return false;
  }
  return true;
}

void SetUTF8(NSPasteboard* pasteboard, NSString* string, NSString* type) {
  // Through UTF-16, so that a string without a UTF-8 form (a title cut
  // inside a surrogate pair) keeps its other characters.
  std::vector<unichar> units([string length]);
  [string getCharacters:units.data() range:NSMakeRange(0, units.size())];
  std::string utf8;
  base::UTF16ToUTF8(reinterpret_cast<const base::char16*>(units.data()), units.size(), &utf8);
  [pasteboard setData:[NSData dataWithBytes:utf8.data() length:utf8.size()] forType:type];
}

// The text of |type| when present.
NSString* StringForType(NSPasteboard* pasteboard, NSString* type) {
  if (![[pasteboard types] containsObject:type])
    return nil;
  NSData* data = [pasteboard dataForType:type];
  return data ? [[[NSString alloc] initWithData:data encoding:NSUTF8StringEncoding] autorelease]
              : nil;
}

// The title that flavours give a URL read from text, or nil.
NSString* FlavorTitle(NSPasteboard* pasteboard) {
  NSString* title = StringForType(pasteboard, kCorePasteboardFlavorTypeURLDescription);
  return title ? title : StringForType(pasteboard, kCorePasteboardFlavorTypeURLName);
}

}  // namespace

@interface NSPasteboard (PasteboardURLUtilsPrivate)
- (NSString*)cleanedStringWithPasteboardString:(NSString*)string;
@end

@implementation NSPasteboard (PasteboardURLUtilsPrivate)

- (NSString*)cleanedStringWithPasteboardString:(NSString*)string {
  return [[string stringByRemovingCharactersInSet:[NSCharacterSet controlCharacterSet]]
      stringByTrimmingWhitespace];
}

@end

@implementation NSPasteboard (PasteboardURLUtils)

- (int)declareURLPasteboardWithAdditionalTypes:(NSArray*)additionalTypes owner:(id)newOwner {
  NSMutableArray* types = [NSMutableArray arrayWithArray:additionalTypes];
  [types addObject:kWebURLsWithTitlesPboardType];
  [types addObject:NSURLPboardType];
  [types addObject:NSStringPboardType];
  [types addObject:kCorePasteboardFlavorTypeURL];
  [types addObject:kCorePasteboardFlavorTypeURLName];
  return static_cast<int>([self declareTypes:types owner:newOwner]);
}

- (void)setDataForURL:(NSString*)url title:(NSString*)title {
  [self setURLs:[NSArray arrayWithObject:url]
      withTitles:title ? [NSArray arrayWithObject:title] : nil];
}

- (void)setURLs:(NSArray*)inUrls withTitles:(NSArray*)inTitles {
  NSArray* titles = inTitles ? inTitles : inUrls;

  NSMutableArray* paths = [NSMutableArray array];
  NSFileManager* files = [NSFileManager defaultManager];
  for (NSUInteger i = 0; i < [inUrls count]; ++i) {
    NSURL* url = [NSURL URLWithString:[inUrls objectAtIndex:i]];
    if ([url isFileURL] && [files fileExistsAtPath:[url path]])
      [paths addObject:[url path]];
  }
  if ([paths count]) {
    [self addTypes:[NSArray arrayWithObject:NSFilenamesPboardType] owner:nil];
    [self setPropertyList:paths forType:NSFilenamesPboardType];
  }

  [self setPropertyList:[NSArray arrayWithObjects:inUrls, titles, nil]
                forType:kWebURLsWithTitlesPboardType];

  if ([inUrls count] == 0)
    return;
  NSString* firstURL = [inUrls objectAtIndex:0];
  NSString* firstTitle = [titles objectAtIndex:0];
  if ([inUrls count] == 1) {
    [[NSURL URLWithString:firstURL] writeToPasteboard:self];
    [self setString:firstURL forType:NSStringPboardType];
  } else {
    [self setString:[inUrls componentsJoinedByString:@"\n"] forType:NSStringPboardType];
  }
  SetUTF8(self, firstURL, kCorePasteboardFlavorTypeURL);
  SetUTF8(self, firstTitle, kCorePasteboardFlavorTypeURLName);
}

- (void)getURLs:(NSArray**)outUrls
              andTitles:(NSArray**)outTitles
    convertingFilenames:(BOOL)convertFilenames
    convertingTextToURL:(BOOL)convertTextToURL {
  NSArray* types = [self types];

  if ([types containsObject:kWebURLsWithTitlesPboardType]) {
    id list = [self propertyListForType:kWebURLsWithTitlesPboardType];
    // Titles pair up with URLs by index.
    if ([list isKindOfClass:[NSArray class]] && [list count] >= 2 &&
        IsArrayOfStrings([list objectAtIndex:0]) && IsArrayOfStrings([list objectAtIndex:1]) &&
        [[list objectAtIndex:0] count] == [[list objectAtIndex:1] count]) {
      *outUrls = [list objectAtIndex:0];
      *outTitles = [list objectAtIndex:1];
      return;
    }
  }

  if ([types containsObject:NSFilenamesPboardType]) {
    id paths = [self propertyListForType:NSFilenamesPboardType];
    if (IsArrayOfStrings(paths)) {
      NSMutableArray* urls = [NSMutableArray array];
      NSMutableArray* titles = [NSMutableArray array];
      for (NSUInteger i = 0; i < [paths count]; ++i) {
        NSString* path = [paths objectAtIndex:i];
        NSURL* url = nil;
        if (ui::IsInternetLocationFile(path))
          url = [NSURL URLFromInetloc:path];
        else if (ui::IsInternetShortcutFile(path))
          url = [NSURL URLFromIEURLFile:path];
        if ([url absoluteString]) {
          [urls addObject:[url absoluteString]];
          [titles addObject:[[path lastPathComponent] stringByDeletingPathExtension]];
        } else if (convertFilenames) {
          [urls addObject:[[NSURL fileURLWithPath:path] absoluteString]];
          [titles addObject:[path lastPathComponent]];
        }
      }
      *outUrls = urls;
      *outTitles = titles;
      return;
    }
  }

  if ([types containsObject:NSURLPboardType]) {
    NSURL* url = [NSURL URLFromPasteboard:self];
    if (url) {
      *outUrls = [NSArray arrayWithObject:[url absoluteString]];
      NSString* title = FlavorTitle(self);
      if (!title && [types containsObject:NSStringPboardType])
        title = [self stringForType:NSStringPboardType];
      *outTitles = [NSArray arrayWithObject:title ? title : @""];
      return;
    }
  }

  if (convertTextToURL && [types containsObject:NSStringPboardType]) {
    NSString* text =
        [self cleanedStringWithPasteboardString:[self stringForType:NSStringPboardType]];
    if ([text isValidURI]) {
      *outUrls = [NSArray arrayWithObject:text];
      NSString* title = FlavorTitle(self);
      *outTitles = [NSArray arrayWithObject:title ? title : @""];
      return;
    }
  }

  *outUrls = [NSArray array];
  *outTitles = [NSArray array];
}

- (BOOL)containsURLDataConvertingTextToURL:(BOOL)convertTextToURL {
  NSArray* types = [self types];
  if ([types containsObject:kWebURLsWithTitlesPboardType] ||
      [types containsObject:NSURLPboardType] || [types containsObject:NSFilenamesPboardType]) {
    return YES;
  }
  if (convertTextToURL && [types containsObject:NSStringPboardType]) {
    return [[self cleanedStringWithPasteboardString:[self stringForType:NSStringPboardType]]
        isValidURI];
  }
  return NO;
}

@end

@implementation NSPasteboard (OrbelleHTMLUtils)

- (NSString*)htmlFromRtf {
  NSData* rtf = [self dataForType:NSRTFPboardType];
  if (!rtf)
    return @"";
  NSAttributedString* text =
      [[[NSAttributedString alloc] initWithRTF:rtf documentAttributes:NULL] autorelease];
  NSDictionary* attributes = [NSDictionary dictionaryWithObject:NSHTMLTextDocumentType
                                                         forKey:NSDocumentTypeDocumentAttribute];
  NSData* html = [text dataFromRange:NSMakeRange(0, [text length])
                  documentAttributes:attributes
                               error:NULL];
  // GNUstep's AppKit reads HTML but does not write it.
  if (!html)
    html = ui::HTMLDocumentFromAttributedString(text);
  return [[[NSString alloc] initWithData:html encoding:NSUTF8StringEncoding] autorelease];
}

@end

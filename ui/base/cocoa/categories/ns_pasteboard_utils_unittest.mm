#import "ui/base/cocoa/categories/ns_pasteboard_utils.h"

#include <stdlib.h>
#include <string.h>

#include "base/files/scoped_temp_dir.h"
#include "base/strings/sys_string_conversions_ns.h"
#include "gtest/gtest.h"

namespace {

NSArray* Strings(NSString* first, NSString* second = nil, NSString* third = nil) {
  return [NSArray arrayWithObjects:first, second, third, nil];
}

class PasteboardURLUtilsTest : public testing::Test {
 protected:
  void SetUp() override {
    pool_ = [[NSAutoreleasePool alloc] init];
    // A pasteboard of its own, through the system's pasteboard server.
    pasteboard_ = [[NSPasteboard pasteboardWithUniqueName] retain];
  }
  void TearDown() override {
    [pasteboard_ releaseGlobally];
    [pasteboard_ release];
    [pool_ drain];
  }

  NSString* UTF8(NSString* type) {
    NSData* data = [pasteboard_ dataForType:type];
    return [[[NSString alloc] initWithData:data encoding:NSUTF8StringEncoding] autorelease];
  }
  void Read(BOOL convert_filenames, BOOL convert_text) {
    urls_ = titles_ = nil;
    [pasteboard_ getURLs:&urls_
                  andTitles:&titles_
        convertingFilenames:convert_filenames
        convertingTextToURL:convert_text];
    ASSERT_TRUE(urls_);
    ASSERT_TRUE(titles_);
  }

  NSAutoreleasePool* pool_ = nil;
  NSPasteboard* pasteboard_ = nil;
  NSArray* urls_ = nil;
  NSArray* titles_ = nil;
};

TEST_F(PasteboardURLUtilsTest, WritesAndReadsSeveralURLsWithTitles) {
  [pasteboard_ declareURLPasteboardWithAdditionalTypes:Strings(NSRTFPboardType) owner:nil];
  NSArray* types = [pasteboard_ types];
  for (NSString* type : {NSRTFPboardType, kWebURLsWithTitlesPboardType, NSURLPboardType,
                         NSStringPboardType, kCorePasteboardFlavorTypeURL,
                         kCorePasteboardFlavorTypeURLName}) {
    EXPECT_TRUE([types containsObject:type]) << [type UTF8String];
  }

  NSArray* urls = Strings(@"http://example.com/a", @"http://example.org/b");
  NSArray* titles = Strings(@"A", @"B");
  [pasteboard_ setURLs:urls withTitles:titles];
  EXPECT_TRUE([@"http://example.com/a\nhttp://example.org/b"
      isEqualToString:[pasteboard_ stringForType:NSStringPboardType]]);
  EXPECT_TRUE([@"http://example.com/a" isEqualToString:UTF8(kCorePasteboardFlavorTypeURL)]);
  EXPECT_TRUE([@"A" isEqualToString:UTF8(kCorePasteboardFlavorTypeURLName)]);
  EXPECT_FALSE([[pasteboard_ types] containsObject:NSFilenamesPboardType]);

  Read(NO, NO);
  EXPECT_TRUE([urls isEqualToArray:urls_]);
  EXPECT_TRUE([titles isEqualToArray:titles_]);
  EXPECT_TRUE([pasteboard_ containsURLDataConvertingTextToURL:NO]);
}

TEST_F(PasteboardURLUtilsTest, OneURLWithoutATitleIsItsOwnTitle) {
  [pasteboard_ declareURLPasteboardWithAdditionalTypes:[NSArray array] owner:nil];
  [pasteboard_ setDataForURL:@"http://example.com/one" title:nil];
  EXPECT_TRUE([@"http://example.com/one" isEqualToString:UTF8(kCorePasteboardFlavorTypeURLName)]);
  EXPECT_TRUE([@"http://example.com/one" isEqualToString:[pasteboard_ stringForType:NSStringPboardType]]);
  EXPECT_TRUE([@"http://example.com/one"
      isEqualToString:[[NSURL URLFromPasteboard:pasteboard_] absoluteString]]);
}

TEST_F(PasteboardURLUtilsTest, ATitleWithoutAUTF8FormKeepsItsOtherCharacters) {
  // A page title cut inside a surrogate pair.
  const unichar units[] = {'P', 'a', 'g', 'e', ' ', 0xD83C, 0xDFB5};
  NSString* title = [[NSString stringWithCharacters:units length:7] substringToIndex:6];
  ASSERT_EQ(6u, [title length]);
  [pasteboard_ declareURLPasteboardWithAdditionalTypes:[NSArray array] owner:nil];
  [pasteboard_ setDataForURL:@"http://example.com/page" title:title];
  EXPECT_TRUE([@"Page \uFFFD" isEqualToString:UTF8(kCorePasteboardFlavorTypeURLName)]);
  EXPECT_TRUE([@"http://example.com/page" isEqualToString:UTF8(kCorePasteboardFlavorTypeURL)]);
}

TEST_F(PasteboardURLUtilsTest, NoURLsWriteOnlyTheEmptyList) {
  [pasteboard_ declareURLPasteboardWithAdditionalTypes:[NSArray array] owner:nil];
  [pasteboard_ setURLs:[NSArray array] withTitles:nil];
  id list = [pasteboard_ propertyListForType:kWebURLsWithTitlesPboardType];
  ASSERT_EQ(2u, [list count]);
  EXPECT_EQ(0u, [[list objectAtIndex:0] count]);
  EXPECT_FALSE([pasteboard_ stringForType:NSStringPboardType]);
  Read(YES, YES);
  EXPECT_EQ(0u, [urls_ count]);
  EXPECT_EQ(0u, [titles_ count]);
}

TEST_F(PasteboardURLUtilsTest, ExistingFilesAlsoGoAsFileNames) {
  base::ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  NSString* root = base::SysUTF8ToNSString(temp_dir.GetPath().value());
  NSString* file = [root stringByAppendingPathComponent:@"file.txt"];
  ASSERT_TRUE([[NSData data] writeToFile:file atomically:NO]);
  NSString* missing = [root stringByAppendingPathComponent:@"missing.txt"];

  [pasteboard_ declareURLPasteboardWithAdditionalTypes:[NSArray array] owner:nil];
  [pasteboard_ setURLs:Strings([[NSURL fileURLWithPath:file] absoluteString],
                               [[NSURL fileURLWithPath:missing] absoluteString],
                               @"http://example.com/")
            withTitles:nil];
  EXPECT_TRUE([Strings(file) isEqualToArray:[pasteboard_ propertyListForType:NSFilenamesPboardType]]);
}

TEST_F(PasteboardURLUtilsTest, FilesGiveTheURLsTheyHoldOrTheirOwn) {
  base::ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  NSString* root = base::SysUTF8ToNSString(temp_dir.GetPath().value());
  NSString* location = [root stringByAppendingPathComponent:@"Example Site.webloc"];
  ASSERT_TRUE([[NSDictionary dictionaryWithObject:@"http://example.com/site" forKey:@"URL"]
      writeToFile:location
       atomically:NO]);
  NSString* shortcut = [root stringByAppendingPathComponent:@"Shortcut.url"];
  const char kShortcut[] = "[InternetShortcut]\nURL=http://example.org/short\n";
  ASSERT_TRUE([[NSData dataWithBytes:kShortcut length:strlen(kShortcut)] writeToFile:shortcut
                                                                          atomically:NO]);
  NSString* text = [root stringByAppendingPathComponent:@"notes.txt"];
  ASSERT_TRUE([[NSData data] writeToFile:text atomically:NO]);

  [pasteboard_ declareTypes:Strings(NSFilenamesPboardType) owner:nil];
  [pasteboard_ setPropertyList:Strings(location, text, shortcut) forType:NSFilenamesPboardType];
  EXPECT_TRUE([pasteboard_ containsURLDataConvertingTextToURL:NO]);

  Read(NO, NO);
  EXPECT_TRUE([Strings(@"http://example.com/site", @"http://example.org/short") isEqualToArray:urls_]);
  EXPECT_TRUE([Strings(@"Example Site", @"Shortcut") isEqualToArray:titles_]);

  Read(YES, NO);
  ASSERT_EQ(3u, [urls_ count]);
  EXPECT_TRUE([[[NSURL fileURLWithPath:text] absoluteString] isEqualToString:[urls_ objectAtIndex:1]]);
  EXPECT_TRUE([@"notes.txt" isEqualToString:[titles_ objectAtIndex:1]]);
}

TEST_F(PasteboardURLUtilsTest, URLTitleComesFromTheRichestFlavour) {
  const struct {
    NSString* description;  // nil: not on the pasteboard.
    NSString* name;
    NSString* string;
    NSString* title;
  } kCases[] = {
      {@"Description", @"Name", @"String", @"Description"},
      {nil, @"Name", @"String", @"Name"},
      {nil, nil, @"String", @"String"},
      {nil, nil, nil, @""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE([c.title UTF8String]);
    NSMutableArray* types = [NSMutableArray arrayWithObject:NSURLPboardType];
    if (c.description)
      [types addObject:kCorePasteboardFlavorTypeURLDescription];
    if (c.name)
      [types addObject:kCorePasteboardFlavorTypeURLName];
    if (c.string)
      [types addObject:NSStringPboardType];
    [pasteboard_ declareTypes:types owner:nil];
    [[NSURL URLWithString:@"http://example.com/x"] writeToPasteboard:pasteboard_];
    if (c.description)
      [pasteboard_ setData:[c.description dataUsingEncoding:NSUTF8StringEncoding]
                   forType:kCorePasteboardFlavorTypeURLDescription];
    if (c.name)
      [pasteboard_ setData:[c.name dataUsingEncoding:NSUTF8StringEncoding]
                   forType:kCorePasteboardFlavorTypeURLName];
    if (c.string)
      [pasteboard_ setString:c.string forType:NSStringPboardType];
    Read(NO, NO);
    EXPECT_TRUE([Strings(@"http://example.com/x") isEqualToArray:urls_]);
    EXPECT_TRUE([Strings(c.title) isEqualToArray:titles_]);
  }
}

TEST_F(PasteboardURLUtilsTest, TextBecomesAURLOnlyWhenAskedAndValid) {
  const struct {
    NSString* text;
    NSString* url;  // nil: no URL.
  } kCases[] = {
      {@"  http://example.com/pa\u0007th\t", @"http://example.com/path"},
      {@"javascript:void(0)", @"javascript:void(0)"},
      {@"just words", nil},
      {@"line\nbreak", nil},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE([c.text UTF8String]);
    [pasteboard_ declareTypes:Strings(NSStringPboardType, kCorePasteboardFlavorTypeURLName)
                        owner:nil];
    [pasteboard_ setString:c.text forType:NSStringPboardType];
    [pasteboard_ setData:[@"Title" dataUsingEncoding:NSUTF8StringEncoding]
                 forType:kCorePasteboardFlavorTypeURLName];
    EXPECT_FALSE([pasteboard_ containsURLDataConvertingTextToURL:NO]);
    EXPECT_EQ(c.url != nil, [pasteboard_ containsURLDataConvertingTextToURL:YES]);
    Read(NO, NO);
    EXPECT_EQ(0u, [urls_ count]);
    Read(NO, YES);
    if (c.url) {
      EXPECT_TRUE([Strings(c.url) isEqualToArray:urls_]);
      EXPECT_TRUE([Strings(@"Title") isEqualToArray:titles_]);
    } else {
      EXPECT_EQ(0u, [urls_ count]);
      EXPECT_EQ(0u, [titles_ count]);
    }
  }
}

TEST_F(PasteboardURLUtilsTest, MalformedListsFromOtherApplicationsAreSkipped) {
  NSArray* kLists[] = {
      Strings(@"not", @"lists"),
      [NSArray arrayWithObjects:Strings(@"http://example.com/a", @"http://example.com/b"),
                                Strings(@"one title"), nil],
      [NSArray arrayWithObjects:[NSArray arrayWithObject:[NSNumber numberWithInt:1]],
                                Strings(@"title"), nil],
  };
  for (NSArray* list : kLists) {
    SCOPED_TRACE([[list description] UTF8String]);
    [pasteboard_ declareTypes:Strings(kWebURLsWithTitlesPboardType, NSStringPboardType) owner:nil];
    [pasteboard_ setPropertyList:list forType:kWebURLsWithTitlesPboardType];
    [pasteboard_ setString:@"http://example.com/" forType:NSStringPboardType];
    Read(NO, YES);
    EXPECT_TRUE([Strings(@"http://example.com/") isEqualToArray:urls_]);
    EXPECT_TRUE([Strings(@"") isEqualToArray:titles_]);
  }
}

TEST_F(PasteboardURLUtilsTest, RichTextAsHTML) {
  [pasteboard_ declareTypes:Strings(NSStringPboardType) owner:nil];
  EXPECT_TRUE([@"" isEqualToString:[pasteboard_ htmlFromRtf]]);

  // Reading rich text needs the fonts of the window server.
  if (!getenv("DISPLAY"))
    GTEST_SKIP() << "no display";
  [NSApplication sharedApplication];

  const char kRTF[] = "{\\rtf1\\ansi Hello {\\b bold} world}";
  [pasteboard_ declareTypes:Strings(NSRTFPboardType) owner:nil];
  [pasteboard_ setData:[NSData dataWithBytes:kRTF length:strlen(kRTF)] forType:NSRTFPboardType];
  NSString* html = [pasteboard_ htmlFromRtf];
  EXPECT_NE(NSNotFound, [html rangeOfString:@"Hello"].location) << [html UTF8String];
  EXPECT_NE(NSNotFound, [html rangeOfString:@"<html" options:NSCaseInsensitiveSearch].location);
  EXPECT_NE(NSNotFound, [html rangeOfString:@"bold"].location);
}

}  // namespace

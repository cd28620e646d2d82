#import "ui/base/cocoa/categories/ns_url_file_utils.h"

#include "base/files/scoped_temp_dir.h"
#include "base/strings/sys_string_conversions_ns.h"
#include "gtest/gtest.h"

namespace {

class URLFileUtilsTest : public testing::Test {
 protected:
  void SetUp() override {
    pool_ = [[NSAutoreleasePool alloc] init];
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
  }
  void TearDown() override { [pool_ drain]; }

  NSString* Write(NSString* name, NSData* contents) {
    NSString* path = [base::SysUTF8ToNSString(temp_dir_.GetPath().value())
        stringByAppendingPathComponent:name];
    EXPECT_TRUE([contents writeToFile:path atomically:NO]);
    return path;
  }
  NSString* WriteText(NSString* name, const char* text) {
    return Write(name, [NSData dataWithBytes:text length:strlen(text)]);
  }
  NSString* WriteLocation(NSString* name, id url) {
    NSDictionary* location = [NSDictionary dictionaryWithObject:url forKey:@"URL"];
    return Write(name, [NSPropertyListSerialization dataFromPropertyList:location
                                                                  format:NSPropertyListXMLFormat_v1_0
                                                        errorDescription:NULL]);
  }

  NSAutoreleasePool* pool_ = nil;
  base::ScopedTempDir temp_dir_;
};

TEST_F(URLFileUtilsTest, DecodesLocationAndShortcutFiles) {
  const char kShortcut[] = "[InternetShortcut]\r\nURL=http://example.com/shortcut\r\n";
  const struct {
    NSString* path;
    NSString* url;  // nil: the file's own URL.
  } kCases[] = {
      {WriteLocation(@"a.webloc", @"http://example.com/web"), @"http://example.com/web"},
      {WriteLocation(@"b.FTPLOC", @"ftp://example.org/pub"), @"ftp://example.org/pub"},
      {WriteText(@"c.url", kShortcut), @"http://example.com/shortcut"},
      {WriteText(@"d.URL", kShortcut), @"http://example.com/shortcut"},
      {WriteText(@"e.txt", kShortcut), nil},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE([c.path UTF8String]);
    NSURL* file = [NSURL fileURLWithPath:c.path];
    NSURL* decoded = [NSURL decodeLocalFileURL:file];
    EXPECT_TRUE([(c.url ? c.url : [file absoluteString]) isEqualToString:[decoded absoluteString]]);
  }
}

TEST_F(URLFileUtilsTest, MissingOrMalformedFilesGiveNoURL) {
  EXPECT_FALSE([NSURL URLFromInetloc:nil]);
  EXPECT_FALSE([NSURL URLFromIEURLFile:nil]);
  EXPECT_FALSE([NSURL URLFromInetloc:@"/nonexistent/x.webloc"]);
  EXPECT_FALSE([NSURL URLFromIEURLFile:@"/nonexistent/x.url"]);
  EXPECT_FALSE([NSURL URLFromInetloc:WriteLocation(@"number.webloc", [NSNumber numberWithInt:1])]);
  EXPECT_FALSE([NSURL URLFromInetloc:WriteText(@"text.webloc", "not a property list")]);
  // The URL line sits in a later section.
  EXPECT_FALSE([NSURL URLFromIEURLFile:WriteText(@"later.url",
                                                 "[InternetShortcut]\nIconIndex=0\n"
                                                 "[Other]\nURL=http://example.com/\n")]);
}

}  // namespace

#import "ui/base/cocoa/categories/ns_string_utils.h"

#import <AppKit/AppKit.h>

#include <stdlib.h>

#include "gtest/gtest.h"

namespace {

class NSStringUtilsTest : public testing::Test {
 protected:
  NSStringUtilsTest() : pool_([[NSAutoreleasePool alloc] init]) {}
  ~NSStringUtilsTest() override { [pool_ drain]; }

  NSAutoreleasePool* pool_;
};

TEST_F(NSStringUtilsTest, TruncatesToACharacterCount) {
  const struct {
    NSString* text;
    unsigned int limit;
    ETruncationType at;
    NSString* expected;
  } kCases[] = {
      {@"hello world", 5, kTruncateAtEnd, @"hello\u2026"},
      {@"hello world", 5, kTruncateAtStart, @"\u2026world"},
      {@"hello world", 5, kTruncateAtMiddle, @"he\u2026rld"},
      {@"hello world", 5, 7, @"hello\u2026"},
      {@"hello world", 0, kTruncateAtMiddle, @"\u2026"},
      {@"hello world", 11, kTruncateAtStart, @"hello world"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE([c.expected UTF8String]);
    EXPECT_TRUE([c.expected isEqualToString:[c.text stringByTruncatingTo:c.limit at:c.at]]);
    NSMutableString* mutable_text = [NSMutableString stringWithString:c.text];
    [mutable_text truncateTo:c.limit at:c.at];
    EXPECT_TRUE([c.expected isEqualToString:mutable_text]);
  }
  NSString* fits = @"hello";
  EXPECT_EQ(fits, [fits stringByTruncatingTo:5 at:kTruncateAtEnd]);
  EXPECT_EQ([NSString ellipsisString], [NSString ellipsisString]);
  EXPECT_TRUE([@"\u2026" isEqualToString:[NSString ellipsisString]]);
}

TEST_F(NSStringUtilsTest, TruncatesToADrawnWidth) {
  // Measuring text needs the window server.
  if (!getenv("DISPLAY"))
    GTEST_SKIP() << "no display";
  [NSApplication sharedApplication];
  NSDictionary* attributes = [NSDictionary dictionaryWithObject:[NSFont systemFontOfSize:13]
                                                         forKey:NSFontAttributeName];
  NSString* text = @"The quick brown fox jumps over the lazy dog";
  auto width = [attributes](NSString* s) {
    return static_cast<float>([s sizeWithAttributes:attributes].width);
  };
  const float full = width(text);
  EXPECT_EQ(text, [text stringByTruncatingToWidth:full at:kTruncateAtEnd withAttributes:attributes]);
  EXPECT_TRUE([[NSString ellipsisString]
      isEqualToString:[text stringByTruncatingToWidth:1 at:kTruncateAtEnd withAttributes:attributes]]);

  for (ETruncationType at : {kTruncateAtStart, kTruncateAtMiddle, kTruncateAtEnd}) {
    SCOPED_TRACE(at);
    const float limit = full / 2;
    NSString* cut = [text stringByTruncatingToWidth:limit at:at withAttributes:attributes];
    ASSERT_LT([cut length], [text length]);
    EXPECT_LE(width(cut), limit);
    // It keeps as much of the text as fits: one more character does not.
    const unsigned int kept = static_cast<unsigned int>([cut length]) - 1;
    EXPECT_TRUE([cut isEqualToString:[text stringByTruncatingTo:kept at:at]]);
    if (width(cut) < limit) {
      EXPECT_GT(width([text stringByTruncatingTo:kept + 1 at:at]), limit);
    }
  }
}

TEST_F(NSStringUtilsTest, RecognisesURIs) {
  const struct {
    NSString* text;
    BOOL loose;  // also isPotentiallyDangerousURI
    BOOL valid;
  } kCases[] = {
      {@"JAVASCRIPT:alert(1)", YES, YES},
      {@"javascript:", YES, YES},
      {@"Data:text/plain,hi", YES, YES},
      {@"javas", NO, NO},
      {@"http://example.com/a", NO, YES},
      {@"not a url", NO, NO},
      {@"", NO, NO},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE([c.text UTF8String]);
    EXPECT_EQ(c.loose, [c.text isLooselyValidatedURI]);
    EXPECT_EQ(c.loose, [c.text isPotentiallyDangerousURI]);
    EXPECT_EQ(c.valid, [c.text isValidURI]);
  }
  EXPECT_TRUE([@"JAVASCRIPT:alert(1)" hasCaseInsensitivePrefix:@"javascript:"]);
  EXPECT_FALSE([@"javas" hasCaseInsensitivePrefix:@"javascript:"]);
  EXPECT_TRUE([@"Example.COM" isEqualToStringIgnoringCase:@"example.com"]);
  EXPECT_FALSE([@"example.com" isEqualToStringIgnoringCase:@"example.org"]);
}

TEST_F(NSStringUtilsTest, RemovesAndReplacesCharacterSets) {
  NSCharacterSet* ab = [NSCharacterSet characterSetWithCharactersInString:@"ab"];
  EXPECT_TRUE([@"XY" isEqualToString:[@"aXbbYa" stringByRemovingCharactersInSet:ab]]);
  EXPECT_TRUE([@"-X-Y-" isEqualToString:[@"aXbbYa" stringByReplacingCharactersInSet:ab
                                                                         withString:@"-"]]);
  EXPECT_TRUE([@"" isEqualToString:[@"" stringByRemovingCharactersInSet:ab]]);
  EXPECT_TRUE([@"-" isEqualToString:[@"abba" stringByReplacingCharactersInSet:ab
                                                                   withString:@"-"]]);
  EXPECT_TRUE([@"a b\n" isEqualToString:[@" \ta b\n" stringByTrimmingWhitespace]]);
}

TEST_F(NSStringUtilsTest, AmpEscapes) {
  const struct {
    NSString* escaped;
    NSString* unescaped;
  } kRemoving[] = {
      {@"&amp;amp;", @"&amp;"},
      {@"&amp;lt;", @"<"},
      {@"&quot;a&quot; &lt;b&gt; &mdash; &apos;c&#39;", @"\"a\" <b> - 'c'"},
      {@"x\ty\u0007z", @"xyz"},
      {@"&unknown;", @"&unknown;"},
  };
  for (const auto& c : kRemoving) {
    SCOPED_TRACE([c.escaped UTF8String]);
    EXPECT_TRUE([c.unescaped isEqualToString:[c.escaped stringByRemovingAmpEscapes]]);
  }
  EXPECT_TRUE([@"&amp;lt;&quot;a&quot;&lt;b&gt;" isEqualToString:[@"&lt;\"a\"<b>" stringByAddingAmpEscapes]]);
}

TEST_F(NSStringUtilsTest, URLStrings) {
  EXPECT_TRUE([@"" isBlankURL]);
  EXPECT_TRUE([@"about:blank" isBlankURL]);
  EXPECT_FALSE([@"about:blank#x" isBlankURL]);

  EXPECT_TRUE([@"http://example.com/caf\u00e9%20x%2F" isEqualToString:
                  [@"http://example.com/caf%C3%A9%20x%2F" unescapedURI]]);
  NSString* broken = @"http://example.com/%C3";
  EXPECT_EQ(broken, [broken unescapedURI]);
}

TEST_F(NSStringUtilsTest, UUIDsAreNewEachTime) {
  NSString* first = [NSString stringWithUUID];
  NSString* second = [NSString stringWithUUID];
  ASSERT_TRUE(first && second);
  EXPECT_FALSE([first isEqualToString:second]);
  // 8-4-4-4-12 upper-case hexadecimal digits.
  ASSERT_EQ(36u, [first length]);
  NSCharacterSet* digits = [NSCharacterSet characterSetWithCharactersInString:@"0123456789ABCDEF-"];
  EXPECT_EQ(0u, [[first stringByRemovingCharactersInSet:digits] length]);
  EXPECT_EQ('-', [first characterAtIndex:8]);
  EXPECT_EQ('-', [first characterAtIndex:23]);
}

TEST_F(NSStringUtilsTest, FilePathNames) {
  NSFileManager* files = [NSFileManager defaultManager];
  NSString* volume = [[files componentsToDisplayForPath:NSTemporaryDirectory()] objectAtIndex:0];
  NSString* missing = [NSTemporaryDirectory()
      stringByAppendingPathComponent:@"no-such-directory/no-such-file"];
  EXPECT_TRUE([volume isEqualToString:[missing volumeNamePathComponent]]);
  EXPECT_TRUE([[files displayNameAtPath:missing]
      isEqualToString:[missing displayNameOfLastPathComponent]]);
}

}  // namespace

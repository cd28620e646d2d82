#include "base/strings/sys_string_conversions_ns.h"

#import <Foundation/Foundation.h>

#include "gtest/gtest.h"

namespace base {
namespace {

class SysStringConversionsNSTest : public testing::Test {
 protected:
  void SetUp() override { pool_ = [[NSAutoreleasePool alloc] init]; }
  void TearDown() override { [pool_ drain]; }

 private:
  NSAutoreleasePool* pool_ = nil;
};

TEST_F(SysStringConversionsNSTest, RoundTrips) {
  const struct {
    const char* utf8;
    const char16_t* utf16;
  } kCases[] = {{"", u""},
                {"plain", u"plain"},
                {"caf\xc3\xa9", u"caf\u00e9"},
                {"\xf0\x9f\x8e\xb5 note", u"\U0001f3b5 note"}};
  for (const auto& c : kCases) {
    NSString* ns = SysUTF8ToNSString(c.utf8);
    ASSERT_TRUE(ns) << c.utf8;
    EXPECT_EQ(c.utf8, SysNSStringToUTF8(ns));
    const string16 utf16(reinterpret_cast<const char16*>(c.utf16));
    NSString* from_utf16 = SysUTF16ToNSString(utf16);
    EXPECT_TRUE([ns isEqualToString:from_utf16]) << c.utf8;
    EXPECT_EQ(c.utf8, SysNSStringToUTF8(from_utf16));
  }
  // Length counts UTF-16 units: the note is a surrogate pair.
  EXPECT_EQ(7u, [SysUTF8ToNSString("\xf0\x9f\x8e\xb5 note") length]);
  const std::string with_nul("a\0b", 3);
  EXPECT_EQ(with_nul, SysNSStringToUTF8(SysUTF8ToNSString(with_nul)));
}

TEST_F(SysStringConversionsNSTest, InvalidInput) {
  EXPECT_EQ(nil, SysUTF8ToNSString("\xff\xfe"));
  EXPECT_EQ("", SysNSStringToUTF8(nil));
  const char16_t lone_surrogate[] = {u'a', 0xd800};
  EXPECT_EQ(nil, SysUTF16ToNSString(
                     StringPiece16(reinterpret_cast<const char16*>(lone_surrogate), 2)));
  // A string cut inside a surrogate pair has no UTF-8 form.
  NSString* cut = [SysUTF8ToNSString("a\xf0\x9f\x8e\xb5") substringToIndex:2];
  ASSERT_EQ(2u, [cut length]);
  EXPECT_EQ("", SysNSStringToUTF8(cut));
}

}  // namespace
}  // namespace base

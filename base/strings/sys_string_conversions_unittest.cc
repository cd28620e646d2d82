/*
 * Sends text through CFStrings and back, then tries null and ill-formed input; the scoped
 * references release the strings created.
 */
#include "base/strings/sys_string_conversions.h"

#include "base/mac/scoped_cftyperef.h"
#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(SysStringConversionsTest, RoundTripsThroughCFString) {
  const char* kTexts[] = {"", "DejaVu Sans", "caf\xC3\xA9 \xF0\x9F\x98\x80"};
  for (const char* text : kTexts) {
    ScopedCFTypeRef<CFStringRef> s(SysUTF8ToCFStringRef(text));
    ASSERT_TRUE(s);
    EXPECT_EQ(text, SysCFStringRefToUTF8(s));
    // U+1F600 in the last text takes two units, so surrogate pairs are covered too.
    string16 utf16 = SysCFStringRefToUTF16(s);
    ScopedCFTypeRef<CFStringRef> again(SysUTF16ToCFStringRef(utf16));
    EXPECT_TRUE(CFEqual(s, again));
  }
  EXPECT_FALSE(SysUTF8ToCFStringRef("\xC3"));
  EXPECT_EQ("", SysCFStringRefToUTF8(nullptr));

  // The CFString keeps the unpaired surrogate; it turns into U+FFFD, bytes EF BF BD, on the way to
  // UTF-8.
  const char16 lone[] = {'a', 0xD800};
  ScopedCFTypeRef<CFStringRef> s(SysUTF16ToCFStringRef(StringPiece16(lone, 2)));
  EXPECT_EQ("a\xEF\xBF\xBD", SysCFStringRefToUTF8(s));
}

}  // namespace
}  // namespace base

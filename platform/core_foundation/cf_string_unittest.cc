/*
 * Exercises the string and file-URL functions through their public C interface. Units and UTF8
 * read a CFStringRef back into standard strings, so the tests can compare whole values. The string
 * tests cover conversion both ways, malformed input, short buffers, shared constants and ordering;
 * the URL test sends one path through both constructors. References from Create and Copy calls are
 * released by hand.
 */
#include "platform/core_foundation/cf_string.h"

#include <string.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/core_foundation/cf_url.h"

namespace {

// An empty string is fine here: out[0] then names the terminator and the range has length 0.
std::u16string Units(CFStringRef s) {
  std::u16string out(CFStringGetLength(s), u'\0');
  CFStringGetCharacters(s, CFRangeMake(0, out.size()),
                        reinterpret_cast<UniChar*>(&out[0]));
  return out;
}

// The buffer is sized for the worst case plus the NUL, so a failed conversion points at the units
// and not at a lack of room. The result ends at the first NUL.
std::string UTF8(CFStringRef s) {
  std::vector<char> buffer(
      CFStringGetMaximumSizeForEncoding(CFStringGetLength(s), kCFStringEncodingUTF8) + 1);
  EXPECT_TRUE(CFStringGetCString(s, buffer.data(), buffer.size(), kCFStringEncodingUTF8));
  return buffer.data();
}

TEST(CFStringTest, UTF8RoundTripsThroughUTF16Units) {
  const struct {
    const char* utf8;
    std::u16string units;
  } kCases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"caf\xC3\xA9", u"caf\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"a\xF0\x9F\x98\x80z", u"a\U0001F600z"},  // one code point, two units
  };
  // The last case has 6 bytes but 4 units, since the emoji takes four bytes and a surrogate pair.
  for (const auto& c : kCases) {
    CFStringRef s = CFStringCreateWithCString(nullptr, c.utf8, kCFStringEncodingUTF8);
    ASSERT_TRUE(s) << c.utf8;
    EXPECT_EQ(c.units, Units(s));
    EXPECT_EQ(c.utf8, UTF8(s));
    // Building from the expected units bypasses the UTF-8 decoder, so this compares two
    // independent ways of making the same string. Equal objects must also hash alike.
    CFStringRef again = CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(c.units.data()), c.units.size());
    EXPECT_TRUE(CFEqual(s, again));
    EXPECT_EQ(CFHash(s), CFHash(again));
    CFRelease(again);
    CFRelease(s);
  }
}

TEST(CFStringTest, RejectsMalformedInput) {
  // In order: a sequence cut short, an overlong NUL, an encoded surrogate (U+D800), a code point
  // past U+10FFFF (0x110000) and a byte that UTF-8 does not use.
  const char* kBad[] = {"\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"};
  for (const char* bad : kBad)
    EXPECT_FALSE(CFStringCreateWithCString(nullptr, bad, kCFStringEncodingUTF8)) << bad;
  // Valid UTF-8, but its bytes above 0x7F are outside ASCII.
  EXPECT_FALSE(CFStringCreateWithCString(nullptr, "caf\xC3\xA9", kCFStringEncodingASCII));

  // A lone surrogate cannot become UTF-8.
  const UniChar lone[] = {'a', 0xD800};
  // Creation from units accepts the lone surrogate; the failure shows up at conversion.
  CFStringRef s = CFStringCreateWithCharacters(nullptr, lone, 2);
  char buffer[16];
  EXPECT_FALSE(CFStringGetCString(s, buffer, sizeof(buffer), kCFStringEncodingUTF8));
  CFIndex used = 0;
  // Measures without a buffer: 'a' counts as one unit and one byte, then the surrogate stops the
  // count because a loss byte of 0 means no replacement.
  EXPECT_EQ(1, CFStringGetBytes(s, CFRangeMake(0, 2), kCFStringEncodingUTF8, 0, false,
                                nullptr, 0, &used));
  EXPECT_EQ(1, used);
  // With '?' as the loss byte both units count as converted, giving two bytes.
  EXPECT_EQ(2, CFStringGetBytes(s, CFRangeMake(0, 2), kCFStringEncodingUTF8, '?', false,
                                reinterpret_cast<uint8_t*>(buffer), sizeof(buffer), &used));
  // The length comes from |used|, not from a search for a NUL.
  EXPECT_EQ("a?", std::string(buffer, used));
  CFRelease(s);
}

TEST(CFStringTest, ConversionStopsAtTheBufferEnd) {
  CFStringRef s = CFStringCreateWithCString(nullptr, "ab\xE2\x82\xAC", kCFStringEncodingUTF8);
  uint8_t buffer[4];
  CFIndex used = 0;
  // The euro sign needs three bytes; only two are left after "ab".
  EXPECT_EQ(2, CFStringGetBytes(s, CFRangeMake(0, 3), kCFStringEncodingUTF8, 0, false,
                                buffer, 4, &used));
  // Two bytes stay unused, as a character is not written in part.
  EXPECT_EQ(2, used);
  char small[5];  // room for 4 bytes and the NUL, but the text needs 5
  EXPECT_FALSE(CFStringGetCString(s, small, sizeof(small), kCFStringEncodingUTF8));
  CFRelease(s);
}

TEST(CFStringTest, ConstantsAreImmortalAndEqualToMadeStrings) {
  CFStringRef constant = CFSTR("NSFontFamilyAttribute");
  // Equal texts share one table entry, so the pointers themselves match.
  EXPECT_EQ(constant, CFSTR("NSFontFamilyAttribute"));
  CFStringRef made =
      CFStringCreateWithCString(nullptr, "NSFontFamilyAttribute", kCFStringEncodingUTF8);
  // A created string is a separate object even when a constant has the same text.
  EXPECT_NE(constant, made);
  EXPECT_TRUE(CFEqual(constant, made));
  EXPECT_EQ(CFHash(constant), CFHash(made));
  CFRelease(made);
  CFRelease(constant);  // does nothing to a constant
  // Reading the length after the release shows that the constant is still alive.
  EXPECT_EQ(21, CFStringGetLength(constant));
}

TEST(CFStringTest, Compare) {
  EXPECT_EQ(kCFCompareEqualTo, CFStringCompare(CFSTR("Sans"), CFSTR("sans"),
                                               kCFCompareCaseInsensitive));
  // 'S' (0x53) sorts before 's' (0x73) in code-unit order.
  EXPECT_EQ(kCFCompareLessThan, CFStringCompare(CFSTR("Sans"), CFSTR("sans"), 0));
  EXPECT_EQ(kCFCompareLessThan, CFStringCompare(CFSTR("ab"), CFSTR("abc"), 0));
  // The first differing unit decides before length does, so the shorter "b" is greater; above,
  // "ab" is less because it is a prefix.
  EXPECT_EQ(kCFCompareGreaterThan, CFStringCompare(CFSTR("b"), CFSTR("abc"), 0));
}

TEST(CFURLTest, FilePathsRoundTrip) {
  // The space checks that the path is kept as it is, with no percent-escaping.
  const char kPath[] = "/usr/share/fonts/a b.ttf";
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(
      nullptr, reinterpret_cast<const uint8_t*>(kPath), strlen(kPath), false);
  ASSERT_TRUE(url);
  CFStringRef path = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
  EXPECT_EQ(kPath, UTF8(path));
  CFURLRef same = CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, false);
  EXPECT_TRUE(CFEqual(url, same));
  uint8_t small[8];
  // The path has 24 bytes and needs 25 with its NUL, so 8 cannot hold it.
  EXPECT_FALSE(CFURLGetFileSystemRepresentation(url, true, small, sizeof(small)));
  CFRelease(same);
  CFRelease(path);
  CFRelease(url);
  EXPECT_FALSE(CFURLCreateFromFileSystemRepresentation(nullptr,
                                                       reinterpret_cast<const uint8_t*>(""),
                                                       0, false));
}

}  // namespace

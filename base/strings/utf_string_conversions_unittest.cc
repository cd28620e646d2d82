/*
 * Tests the UTF conversions from the bottom up: the raw UTF-8 decoder, the functions that read and
 * write one code point, then whole strings. The reading tests also check the index left behind,
 * since a wrong one would make a calling loop skip or repeat text.
 */
#include "base/strings/utf_string_conversions.h"

#include <stdint.h>

#include <sstream>
#include <string>

#include "base/strings/utf_string_conversion_utils.h"
#include "base/third_party/icu/icu_utf.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Takes units as numbers, so that tests can spell unpaired surrogates.
string16 Units(std::initializer_list<char16> units) {
  return string16(units);
}

TEST(UTF8DecoderTest, NextCharSafeBody) {
  // Each case starts after its lead byte; |index| is where decoding leaves it.
  struct Case {
    const char* bytes;
    int length;
    int32_t code_point;
    // A sequence cut short ends before the byte that cannot continue it: E2 41 stops at 1, leaving
    // 'A' to be decoded next. The overlong E0 80 80 is consumed whole and stops at 3.
    int index;
  } cases[] = {
      {"\xC3\xA9", 2, 0xE9, 2},
      {"\xE2\x82\xAC", 3, 0x20AC, 3},
      {"\xF0\x9F\x98\x80", 4, 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF, 4},
      {"\xEF\xBF\xBF", 3, 0xFFFF, 3},       // Noncharacters decode.
      {"\xC0\x80", 2, -1, 2},               // Overlong.
      {"\xE0\x80\x80", 3, -1, 3},           // Overlong.
      {"\xF0\x80\x80\x80", 4, -1, 4},       // Overlong.
      {"\xED\xA0\x80", 3, -1, 3},           // Surrogate.
      {"\xF4\x90\x80\x80", 4, -1, 4},       // Above U+10FFFF.
      {"\xF8\x88\x80\x80\x80", 5, -1, 5},   // Five-byte form.
      {"\xFC\x84\x80\x80\x80\x80", 6, -1, 6},
      {"\xE2\x82", 2, -1, 2},               // Cut short at the end.
      {"\xE2\x41", 2, -1, 1},               // Cut short, then ASCII.
      {"\xE2\x82\x41", 3, -1, 2},           // Bad trail byte.
      {"\xF0\x9F\x98", 3, -1, 3},
  };
  for (const auto& c : cases) {
    // Starts at 1 because the lead byte is passed separately, as s[0].
    int32_t index = 1;
    const uint8_t* s = reinterpret_cast<const uint8_t*>(c.bytes);
    EXPECT_EQ(c.code_point, base_icu::utf8_nextCharSafeBody(s, &index, c.length, s[0], -1))
        << testing::PrintToString(c.bytes);
    EXPECT_EQ(c.index, index) << testing::PrintToString(c.bytes);
  }
}

TEST(UTFConversionUtilsTest, ReadUTF8Character) {
  struct Case {
    const char* bytes;
    uint32_t code_point;
    bool valid;
    // One less than the index the decoder leaves. For C0 80 followed by 'z' it is 1, so a loop's
    // increment lands on 'z'.
    int last_index;
  } cases[] = {
      {"a", 'a', true, 0},
      {"\xC3\xA9z", 0xE9, true, 1},
      {"\xF0\x9F\x98\x80", 0x1F600, true, 3},
      {"\x80z", 0xFFFFFFFF, false, 0},
      {"\xC0\x80z", 0xFFFFFFFF, false, 1},
      {"\xEF\xBF\xBE", 0xFFFE, true, 2},
  };
  for (const auto& c : cases) {
    int32_t index = 0;
    uint32_t code_point = 0;
    EXPECT_EQ(c.valid, ReadUnicodeCharacter(c.bytes, static_cast<int32_t>(strlen(c.bytes)),
                                            &index, &code_point));
    EXPECT_EQ(c.code_point, code_point);
    EXPECT_EQ(c.last_index, index);
  }
}

TEST(UTFConversionUtilsTest, ReadUTF16Character) {
  const string16 pair = Units({0xD83D, 0xDE00});
  int32_t index = 0;
  uint32_t code_point = 0;
  EXPECT_TRUE(ReadUnicodeCharacter(pair.data(), 2, &index, &code_point));
  EXPECT_EQ(0x1F600u, code_point);
  EXPECT_EQ(1, index);

  // A trail unit alone, a lead unit at the end, and a lead unit followed by an ordinary one.
  const string16 bad[] = {Units({0xDE00}), Units({0xD83D}), Units({0xD83D, 0x0041})};
  for (const auto& units : bad) {
    index = 0;
    // A marker that must survive, proving that a failed read does not write the code point.
    code_point = 7;
    EXPECT_FALSE(ReadUnicodeCharacter(units.data(), static_cast<int32_t>(units.size()), &index,
                                      &code_point));
    EXPECT_EQ(0, index);
    EXPECT_EQ(7u, code_point);
  }
  // The pair must lie within the given length.
  index = 0;
  // The trail unit is in memory but beyond the stated length of 1, so the lead unit counts as
  // unpaired.
  EXPECT_FALSE(ReadUnicodeCharacter(pair.data(), 1, &index, &code_point));
}

// The code points lie around the steps in encoded length, such as 0x7F and 0x80 for one and two
// bytes, or 0x7FF and 0x800 for two and three.
TEST(UTFConversionUtilsTest, WriteUnicodeCharacter) {
  struct Case {
    uint32_t code_point;
    const char* bytes;
  } cases[] = {
      {0x41, "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFD, "\xEF\xBF\xBD"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    // Existing text shows that the bytes are appended, and that the returned count covers the new
    // ones alone.
    std::string out = "x";
    EXPECT_EQ(strlen(c.bytes), WriteUnicodeCharacter(c.code_point, &out));
    EXPECT_EQ(std::string("x") + c.bytes, out);
  }
}

// In D800 D800 DC00 the first unit has no partner and becomes U+FFFD; reading resumes at the
// second, which pairs with DC00 to give U+10000, bytes F0 90 80 80.
TEST(UTFStringConversionsTest, UTF16ToUTF8) {
  struct Case {
    string16 input;
    // One row splits its literal before "b", a hexadecimal digit that would otherwise extend the
    // \xBD escape.
    const char* output;
    bool valid;
  } cases[] = {
      {string16(), "", true},
      {Units({'a', 'b'}), "ab", true},
      {Units({'a', 0xE9, 0x20AC}), "a\xC3\xA9\xE2\x82\xAC", true},
      {Units({0xD83D, 0xDE00}), "\xF0\x9F\x98\x80", true},
      {Units({'a', 0xD800, 'b'}), "a\xEF\xBF\xBD" "b", false},
      {Units({0xDC00, 0xD800}), "\xEF\xBF\xBD\xEF\xBF\xBD", false},
      {Units({0xD800, 0xD800, 0xDC00}), "\xEF\xBF\xBD\xF0\x90\x80\x80", false},
      {Units({0xFFFE}), "\xEF\xBF\xBE", true},
  };
  for (const auto& c : cases) {
    // Old content must be gone afterwards, for the empty input as well.
    std::string output = "stale";
    EXPECT_EQ(c.valid, UTF16ToUTF8(c.input.data(), c.input.size(), &output)) << c.output;
    EXPECT_EQ(c.output, output);
    EXPECT_EQ(c.output, UTF16ToUTF8(c.input));
  }
}

TEST(UTFStringConversionsTest, ASCIIToUTF16AndPrinting) {
  const string16 wide = ASCIIToUTF16("abc");
  EXPECT_EQ(Units({'a', 'b', 'c'}), wide);
  EXPECT_TRUE(ASCIIToUTF16("").empty());

  std::ostringstream out;
  // Streaming a string16 writes UTF-8, and the test framework's printer must give the same text
  // rather than a list of numbers.
  out << Units({'a', 0xE9});
  EXPECT_EQ("a\xC3\xA9", out.str());
  EXPECT_EQ("a\xC3\xA9", testing::PrintToString(Units({'a', 0xE9})));
}

TEST(UTFStringConversionsDeathTest, ASCIIToUTF16RejectsNonASCII) {
  // The pattern is the text of the checked condition, with its parentheses escaped for the regular
  // expression.
  EXPECT_DEATH(ASCIIToUTF16("caf\xC3\xA9"), "IsStringASCII\\(ascii\\)");
}

}  // namespace
}  // namespace base

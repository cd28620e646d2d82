/*
 * Checks the string helpers mostly with tables, where each row pairs an input with its expected
 * result and one loop runs them, streaming the input so that a failure names its row. Functions
 * that return a status and also fill an output are checked for both. ReplaceChars and
 * TrimWhitespaceASCII get a further call whose output is their input. Misuse that must stop the
 * process sits in a death test.
 */
#include "base/strings/string_util.h"

#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(StringUtilTest, CaseMapping) {
  // C3 89 is U+00C9 in UTF-8, a letter that does have a lower-case form; it must come back
  // unchanged because only A-Z is mapped.
  EXPECT_EQ("abc1\xC3\x89z", ToLowerASCII("AbC1\xC3\x89Z"));
  EXPECT_EQ("ABC1\xC3\xA9Z", ToUpperASCII("aBc1\xC3\xA9z"));
  EXPECT_TRUE(LowerCaseEqualsASCII("FoO", "foo"));
  EXPECT_FALSE(LowerCaseEqualsASCII("foo", "FOO"));  // The second is taken as given.
  EXPECT_FALSE(LowerCaseEqualsASCII("foo", "fo"));
}

// The first differing byte decides before length does, so "ABC" sorts before "abd"; after an equal
// prefix the shorter string comes first, so "ab" sorts before "ABC". The byte 0x80 is -128 as a
// signed char and thus below 'a', which is 97.
TEST(StringUtilTest, CompareCaseInsensitiveASCII) {
  struct Case {
    const char* a;
    const char* b;
    // Compared with EXPECT_EQ, so the sign alone is not enough: the result has to be exactly -1, 0
    // or 1.
    int expected;
  } cases[] = {
      {"ABC", "abd", -1}, {"ab", "ABC", -1}, {"ABC", "ab", 1}, {"aBc", "AbC", 0},
      {"", "", 0},        {"\x80", "a", -1}, {"b", "A", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, CompareCaseInsensitiveASCII(c.a, c.b)) << c.a << " vs " << c.b;
}

TEST(StringUtilTest, StartsWithEndsWith) {
  const CompareCase kS = CompareCase::kSensitive;
  const CompareCase kI = CompareCase::kInsensitiveAscii;
  EXPECT_TRUE(StartsWith("javascript:url", "javascript", kS));
  EXPECT_FALSE(StartsWith("JavaScript:url", "javascript", kS));
  EXPECT_TRUE(StartsWith("JavaScript:url", "javascript", kI));
  // A search string longer than the text does not match, even though the four characters present
  // agree.
  EXPECT_FALSE(StartsWith("java", "javascript", kI));
  EXPECT_TRUE(StartsWith("", "", kS));
  EXPECT_TRUE(StartsWith("abc", "", kS));
  EXPECT_TRUE(EndsWith("Foo.plugin", ".plugin", kS));
  EXPECT_FALSE(EndsWith("Foo.Plugin", ".plugin", kS));
  EXPECT_TRUE(EndsWith("Foo.Plugin", ".plugin", kI));
  EXPECT_FALSE(EndsWith(".plug", ".plugin", kI));
  EXPECT_TRUE(EndsWith("abc", "", kI));
  EXPECT_TRUE(StartsWith(ASCIIToUTF16("ABCd"), ASCIIToUTF16("abc"), kI));
  // "ABCd" ends in "Cd", so the case-sensitive search fails on its last unit.
  EXPECT_FALSE(EndsWith(ASCIIToUTF16("ABCd"), ASCIIToUTF16("CD"), kS));
}

TEST(StringUtilTest, ReplaceChars) {
  struct Case {
    const char* input;
    // A set of characters, not a substring: ".;" removes both separators from "a.b;c".
    const char* chars;
    const char* with;
    const char* output;
    bool replaced;
  } cases[] = {
      {"a.b.c", ".", "..", "a..b..c", true},
      {"a.b;c", ".;", "", "abc", true},
      {"abc", "", "x", "abc", false},
      {"abc", "z", "x", "abc", false},
      {"aaa", "a", "aa", "aaaaaa", true},  // Inserted text is not scanned again.
  };
  for (const auto& c : cases) {
    // Empty again for each row, so the rows that return false but expect "abc" fail if the input
    // is not copied.
    std::string output;
    EXPECT_EQ(c.replaced, ReplaceChars(c.input, c.chars, c.with, &output)) << c.input;
    EXPECT_EQ(c.output, output);
  }
  // The output may be the input.
  std::string in_place = "a b";
  EXPECT_TRUE(ReplaceChars(in_place, " ", "_", &in_place));
  EXPECT_EQ("a_b", in_place);
}

// The result names the ends that lost characters, not the ends asked for: " a" trimmed on both
// sides reports kTrimLeading. Text made of whitespace alone becomes empty and reports the
// requested ends, while text that was empty from the start reports kTrimNone.
TEST(StringUtilTest, TrimWhitespaceASCII) {
  struct Case {
    // The last row splits its literal after \x0C because 'a' is a hexadecimal digit and would
    // otherwise become part of the escape.
    const char* input;
    TrimPositions positions;
    const char* output;
    TrimPositions result;
  } cases[] = {
      {"   ", kTrimBoth, "", kTrimBoth},
      {"   ", kTrimLeading, "", kTrimLeading},
      {"", kTrimBoth, "", kTrimNone},
      {" a", kTrimBoth, "a", kTrimLeading},
      {"a\t\r\n", kTrimBoth, "a", kTrimTrailing},
      {" a ", kTrimLeading, "a ", kTrimLeading},
      {" a ", kTrimTrailing, " a", kTrimTrailing},
      {" a b ", kTrimBoth, "a b", kTrimBoth},
      {"a", kTrimBoth, "a", kTrimNone},
      {"\x0B\x0C" "a", kTrimNone, "\x0B\x0C" "a", kTrimNone},
  };
  for (const auto& c : cases) {
    std::string output;
    EXPECT_EQ(c.result, TrimWhitespaceASCII(c.input, c.positions, &output)) << c.input;
    EXPECT_EQ(c.output, output);
  }
  std::string in_place = "  x  ";
  TrimWhitespaceASCII(in_place, kTrimBoth, &in_place);
  EXPECT_EQ("x", in_place);
}

// Trimming stops at the first unit from each end that is not whitespace. U+3000 and U+2029 go, and
// U+200B then shields the U+00A0 in front of it, although that is a Unicode space too.
TEST(StringUtilTest, TrimWhitespaceUTF16) {
  string16 input;
  input.push_back(0x3000);
  input.push_back('a');
  input.push_back(0x00A0);
  input.push_back(0x200B);  // Zero width space: not whitespace here.
  input.push_back(0x2029);
  string16 output;
  EXPECT_EQ(kTrimBoth, TrimWhitespace(input, kTrimBoth, &output));
  string16 expected;
  expected.push_back('a');
  expected.push_back(0x00A0);
  expected.push_back(0x200B);
  EXPECT_EQ(expected, output);
  // Pins the size of the whitespace table, so adding or dropping a character there has to be
  // matched here.
  EXPECT_EQ(25u, c16len(kWhitespaceUTF16));
}

TEST(StringUtilTest, TrimString) {
  EXPECT_EQ("b", TrimString("aabaa", "a", kTrimBoth));
  EXPECT_EQ("baa", TrimString("aabaa", "a", kTrimLeading));
  EXPECT_EQ("aab", TrimString("aabaa", "a", kTrimTrailing));
  EXPECT_EQ("", TrimString("aaaa", "a", kTrimBoth));
  EXPECT_EQ("", TrimString("aaaa", "a", kTrimTrailing));
  EXPECT_EQ("", TrimString("", "a", kTrimBoth));
  // The trim characters work as a set, so their order in the argument does not matter.
  EXPECT_EQ("xy", TrimString(" \txy,", " \t,", kTrimBoth));
}

TEST(StringUtilTest, ContainsOnlyChars) {
  // Empty input passes with any set, even an empty one, because it has no character that could
  // fail.
  EXPECT_TRUE(ContainsOnlyChars(string16(), ASCIIToUTF16("ab")));
  EXPECT_TRUE(ContainsOnlyChars(string16(), string16()));
  EXPECT_FALSE(ContainsOnlyChars(ASCIIToUTF16("a"), string16()));
  EXPECT_TRUE(ContainsOnlyChars(ASCIIToUTF16("abba"), ASCIIToUTF16("ab")));
  EXPECT_FALSE(ContainsOnlyChars(ASCIIToUTF16("abc"), ASCIIToUTF16("ab")));
}

TEST(StringUtilTest, IsStringASCII) {
  // Long enough for the word loop, with the odd byte at every position so
  // that the aligned head, the words and the tail are all covered.
  const std::string ascii(40, 'a');
  // The start moves through eight consecutive addresses while the end stays put, so the pieces
  // shrink from 40 to 33 bytes and each alignment to an 8-byte word occurs once.
  for (size_t offset = 0; offset < 8; ++offset) {
    const StringPiece piece(ascii.data() + offset, ascii.size() - offset);
    EXPECT_TRUE(IsStringASCII(piece));
    for (size_t i = 0; i < piece.size(); ++i) {
      std::string s = piece.as_string();
      s[i] = '\x80';
      EXPECT_FALSE(IsStringASCII(s)) << offset << " " << i;
    }
  }
  string16 wide(20, 'a');
  EXPECT_TRUE(IsStringASCII(wide));
  for (size_t i = 0; i < wide.size(); ++i) {
    string16 s = wide;
    s[i] = 0x80;
    EXPECT_FALSE(IsStringASCII(s)) << i;
    // The low byte of 0x100 is zero, so a check that looked at low bytes alone would miss it.
    s[i] = 0x100;
    EXPECT_FALSE(IsStringASCII(s)) << i;
  }
  EXPECT_TRUE(IsStringASCII(StringPiece()));
}

// EF BF BF is well formed as an encoding, its bits joining to 0xFFFF; it is refused for being a
// noncharacter. The rows for U+FFFD and U+FDF0 show that the neighbours of the refused ranges
// still pass.
TEST(StringUtilTest, IsStringUTF8) {
  struct Case {
    const char* bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"abc", true},
      {"\xC3\xA9", true},
      {"\xF4\x8F\xBF\xBD", true},          // U+10FFFD
      {"\xEF\xBF\xBD", true},              // U+FFFD
      {"\xEF\xBF\xBF", false},             // U+FFFF
      {"\xEF\xBF\xBE", false},             // U+FFFE
      {"\xF0\x9F\xBF\xBF", false},         // U+1FFFF
      {"\xEF\xB7\x90", false},             // U+FDD0
      {"\xEF\xB7\xAF", false},             // U+FDEF
      {"\xEF\xB7\xB0", true},              // U+FDF0
      {"\xED\xA0\x80", false},             // surrogate
      {"\xC0\x80", false},                 // overlong
      {"\x80", false},                     // stray trail byte
      {"\xFE", false},
      {"\xC3", false},                     // cut short
      {"\xF4\x90\x80\x80", false},         // above U+10FFFF
      {"a\xC3\xA9z\xE2\x82\xAC", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.valid, IsStringUTF8(c.bytes)) << testing::PrintToString(c.bytes);
  // NUL bytes are characters like any other.
  EXPECT_TRUE(IsStringUTF8(StringPiece("a\0b", 3)));
}

// Matches do not overlap: "aaa" holds one "aa", at 0, and keeps its last 'a', giving "ba" or
// "bbba". Shorter, equal and longer replacements all appear because the string then shrinks, keeps
// its length or grows.
TEST(StringUtilTest, ReplaceSubstringsAfterOffset) {
  struct Case {
    const char* str;
    // Limits where a match may start. In "abcabc" with 1, the match at 0 is passed over and the
    // one at 3 replaced. An offset past the end, such as 10 in "ab", is allowed and changes
    // nothing.
    size_t offset;
    const char* find_this;
    const char* replace_with;
    const char* expected;
  } cases[] = {
      {"aaaa", 0, "aa", "bbb", "bbbbbb"},
      {"aaaa", 0, "aa", "b", "bb"},
      {"aaa", 0, "aa", "b", "ba"},
      {"aaa", 0, "aa", "bbb", "bbba"},
      {"aaaa", 3, "aa", "b", "aaaa"},  // No occurrence after the offset.
      {"abcabc", 1, "abc", "x", "abcx"},
      {"abcabc", 0, "abc", "", ""},
      {"a-b-c", 0, "-", "+", "a+b+c"},
      {"a-b-c", 0, "-", "---", "a---b---c"},
      {"-a-", 0, "-", "<>", "<>a<>"},
      {"xyz", 0, "q", "r", "xyz"},
      {"", 0, "q", "r", ""},
      {"ab", 10, "a", "r", "ab"},
  };
  for (const auto& c : cases) {
    std::string str = c.str;
    ReplaceSubstringsAfterOffset(&str, c.offset, c.find_this, c.replace_with);
    EXPECT_EQ(c.expected, str) << c.str << " " << c.find_this << " -> " << c.replace_with;
  }
  string16 wide = ASCIIToUTF16("a.b");
  ReplaceSubstringsAfterOffset(&wide, 0, ASCIIToUTF16("."), ASCIIToUTF16("::"));
  EXPECT_EQ(ASCIIToUTF16("a::b"), wide);
}

// Each statement runs in a child process, so |s| stays "abc" here. The patterns are regular
// expressions matched against the child's stderr, which ties them to the text of the failed
// conditions.
TEST(StringUtilDeathTest, ProgrammingErrors) {
  std::string s = "abc";
  EXPECT_DEATH(ReplaceSubstringsAfterOffset(&s, 0, "", "x"), "!find_this.empty\\(\\)");
  EXPECT_DEATH(WriteInto(&s, 1), "length_with_null > 1u");
  // The value 2 matches neither enumerator, and the call must die rather than pick a comparison.
  EXPECT_DEATH(StartsWith("a", "a", static_cast<CompareCase>(2)), "false");
}

TEST(StringUtilTest, WriteInto) {
  std::string s;
  // The argument counts the NUL, so 4 gives a size of 3.
  char* buffer = WriteInto(&s, 4);
  EXPECT_EQ(3u, s.size());
  buffer[0] = 'a';
  buffer[1] = 'b';
  buffer[2] = 'c';
  // Index 3 equals size(), the slot of the string's own terminator, where nothing but a NUL may be
  // stored.
  buffer[3] = '\0';
  EXPECT_EQ("abc", s);
}

TEST(StringUtilTest, JoinString) {
  EXPECT_EQ("", JoinString({}, ", "));
  EXPECT_EQ("a", JoinString({"a"}, ", "));
  // An empty part still counts as a part, so the separator before it stays at the end of the
  // result.
  EXPECT_EQ("a, b, ", JoinString({"a", "b", ""}, ", "));
  EXPECT_EQ("ab", JoinString({"a", "b"}, ""));
}

TEST(StringUtilTest, Strlcpy) {
  char buffer[4];
  EXPECT_EQ(5u, strlcpy(buffer, "hello", sizeof(buffer)));
  EXPECT_STREQ("hel", buffer);
  EXPECT_EQ(2u, strlcpy(buffer, "hi", sizeof(buffer)));
  EXPECT_STREQ("hi", buffer);
  // Three characters and the NUL fill the buffer exactly; 3 is less than 4, so nothing was cut.
  EXPECT_EQ(3u, strlcpy(buffer, "abc", sizeof(buffer)));
  EXPECT_STREQ("abc", buffer);
  // A marker to show that a size of 0 writes nothing, not even a NUL.
  buffer[0] = 'x';
  EXPECT_EQ(5u, strlcpy(buffer, "hello", 0));
  EXPECT_EQ('x', buffer[0]);
}

}  // namespace
}  // namespace base

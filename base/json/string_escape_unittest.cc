/*
 * Tests both escaping functions against exact output, and checks EscapeJSONString on random text
 * against the same text escaped piece by piece. Its return value is checked too, as it tells
 * whether any input was replaced.
 */
#include "base/json/string_escape.h"

#include <random>
#include <string>

#include "base/macros.h"
#include "gtest/gtest.h"

namespace base {

// Plain text is copied in blocks: a character needing attention anywhere in
// texts of any length is escaped as it is on its own.
TEST(StringEscapeTest, EscapingComposesOverCharacters) {
  // Each piece is a whole character or the byte FF, which can neither start nor continue a UTF-8
  // sequence. Joining pieces therefore never forms a new character, and escaping them singly must
  // give the same text.
  const char* const kPieces[] = {"a", "Z", " ", "~", "\x7F", "\"", "\\", "<", "\n", "\x01",
                                 "\x1F", "\xC3\xA9", "\xE2\x80\xA8", "\xF0\x9F\x98\x80", "\xFF"};
  // A fixed seed repeats the same texts on each run.
  std::mt19937 random(5);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    std::string expected;
    bool expected_result = true;
    // Up to 47 pieces, so texts fall on both sides of the 16-byte block size.
    const int length = static_cast<int>(random() % 48);
    for (int i = 0; i < length; ++i) {
      // Mostly plain, so that runs of every length occur.
      const char* const piece = random() % 4 ? "x" : kPieces[random() % arraysize(kPieces)];
      text += piece;
      expected_result &= EscapeJSONString(piece, false, &expected);
    }
    std::string escaped;
    EXPECT_EQ(expected_result, EscapeJSONString(text, false, &escaped));
    EXPECT_EQ(expected, escaped);
  }
}

TEST(StringEscapeTest, EscapeJSONString) {
  static const struct {
    const char* input;
    const char* escaped;
  } kCases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"\b\f\n\r\t\\\"", "\\b\\f\\n\\r\\t\\\\\\\""},
      {"</script>", "\\u003C/script>"},
      {"\x01\x1F\x7F", "\\u0001\\u001F\x7F"},
      {"\xE2\x80\xA8\xE2\x80\xA9", "\\u2028\\u2029"},
      {"\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80"},
  };
  for (const auto& c : kCases) {
    std::string out = "prefix:";
    EXPECT_TRUE(EscapeJSONString(c.input, false, &out)) << c.input;
    EXPECT_EQ(std::string("prefix:") + c.escaped, out);

    out.clear();
    EXPECT_TRUE(EscapeJSONString(c.input, true, &out));
    EXPECT_EQ(std::string("\"") + c.escaped + "\"", out);
  }

  // A NUL byte inside the text.
  std::string out;
  // The explicit length is needed, as a plain C string would end at the NUL.
  EXPECT_TRUE(EscapeJSONString(StringPiece("a\0b", 3), false, &out));
  EXPECT_EQ("a\\u0000b", out);
}

TEST(StringEscapeTest, InvalidUTF8IsReplaced) {
  // The first literal is split after \xFF because the hex escape would otherwise take in the
  // following b as another digit.
  static const struct {
    const char* input;
    const char* escaped;
  } kCases[] = {
      {"a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""},
      {"\xC3", "\"\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\""},  // a surrogate
      {"x\xC3(", "\"x\xEF\xBF\xBD(\""},
  };
  for (const auto& c : kCases) {
    std::string out;
    EXPECT_FALSE(EscapeJSONString(c.input, true, &out)) << c.input;
    EXPECT_EQ(c.escaped, out) << c.input;
  }
}

TEST(StringEscapeTest, EscapeBytesAsInvalidJSONString) {
  // The two bytes of one UTF-8 character come out as two escapes, and 7F is escaped here though
  // EscapeJSONString leaves it alone.
  EXPECT_EQ("\"\\u00C3\\u00A9\\u007F a\\\"\\n\\u003C\\u0001\"",
            EscapeBytesAsInvalidJSONString("\xC3\xA9\x7F a\"\n<\x01", true));
  EXPECT_EQ("abc", EscapeBytesAsInvalidJSONString("abc", false));
}

}  // namespace base

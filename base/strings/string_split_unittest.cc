/*
 * Checks the splitters against exact expected pieces. One table drives both the copying and the
 * view-returning splitter, so the two must agree on every row; the other tests check where the
 * views point and how key-value lists treat blanks, repeated delimiters and bad pairs.
 */
#include "base/strings/string_split.h"

#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace base {
namespace {

TEST(StringSplitTest, SplitString) {
  // The rows below fill these fields by position, so their order matters.
  struct Case {
    const char* input;
    const char* separators;
    WhitespaceHandling whitespace;
    SplitResult result;
    std::vector<std::string> pieces;
  } cases[] = {
      {"", ",", kKeepWhitespace, kSplitAll, {}},
      {"", ",", kTrimWhitespace, kSplitNonEmpty, {}},
      {"a,b,", ",", kKeepWhitespace, kSplitAll, {"a", "b", ""}},
      {"a,b,", ",", kKeepWhitespace, kSplitNonEmpty, {"a", "b"}},
      {",", ",", kKeepWhitespace, kSplitAll, {"", ""}},
      {"a,,b", ",", kKeepWhitespace, kSplitAll, {"a", "", "b"}},
      {" a ,, b ", ",", kTrimWhitespace, kSplitNonEmpty, {"a", "b"}},
      {" a ,, b ", ",", kTrimWhitespace, kSplitAll, {"a", "", "b"}},
      {" a ,, b ", ",", kKeepWhitespace, kSplitNonEmpty, {" a ", " b "}},
      {"a,b;c", ",;", kKeepWhitespace, kSplitAll, {"a", "b", "c"}},
      {"abc", ",", kKeepWhitespace, kSplitAll, {"abc"}},
      {" \t ", ",", kTrimWhitespace, kSplitNonEmpty, {}},
      {"a,b", "", kKeepWhitespace, kSplitAll, {"a,b"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.pieces, SplitString(c.input, c.separators, c.whitespace, c.result))
        << '"' << c.input << '"';
    // The views are copied to strings so that both results compare against the same expected
    // vector.
    std::vector<std::string> from_pieces;
    for (StringPiece piece : SplitStringPiece(c.input, c.separators, c.whitespace, c.result))
      from_pieces.push_back(piece.as_string());
    EXPECT_EQ(c.pieces, from_pieces) << '"' << c.input << '"';
  }
}

TEST(StringSplitTest, PiecesPointIntoTheInput) {
  // Held in a named string: the pieces point into its buffer, so it must live until the last
  // check.
  const std::string input = "ab, cd";
  std::vector<StringPiece> pieces =
      SplitStringPiece(input, ",", kTrimWhitespace, kSplitNonEmpty);
  ASSERT_EQ(2u, pieces.size());
  EXPECT_EQ(input.data(), pieces[0].data());
  // The second piece starts as " cd" at offset 3; trimming moves its start to 4.
  EXPECT_EQ(input.data() + 4, pieces[1].data());
}

TEST(StringSplitTest, KeyValuePairs) {
  typedef std::pair<std::string, std::string> Pair;
  // The starting entry must vanish, as the call clears its output first.
  StringPairs pairs = {{"stale", "entry"}};

  EXPECT_TRUE(SplitStringIntoKeyValuePairs("a:1,b:2", ':', ',', &pairs));
  EXPECT_THAT(pairs, ElementsAre(Pair("a", "1"), Pair("b", "2")));

  // Blanks around a pair go, those next to the inner delimiter stay, and only the first run of
  // delimiters splits.
  EXPECT_TRUE(SplitStringIntoKeyValuePairs(" a : 1 , b:2:3", ':', ',', &pairs));
  EXPECT_THAT(pairs, ElementsAre(Pair("a ", " 1"), Pair("b", "2:3")));

  EXPECT_TRUE(SplitStringIntoKeyValuePairs("a::1", ':', ',', &pairs));
  EXPECT_THAT(pairs, ElementsAre(Pair("a", "1")));

  EXPECT_TRUE(SplitStringIntoKeyValuePairs(":1", ':', ',', &pairs));
  EXPECT_THAT(pairs, ElementsAre(Pair("", "1")));

  // Without a delimiter the text is not stored as a key either.
  EXPECT_FALSE(SplitStringIntoKeyValuePairs("a", ':', ',', &pairs));
  EXPECT_THAT(pairs, ElementsAre(Pair("", "")));

  EXPECT_FALSE(SplitStringIntoKeyValuePairs("a:", ':', ',', &pairs));
  EXPECT_THAT(pairs, ElementsAre(Pair("a", "")));

  // A bad pair does not lose the ones after it.
  EXPECT_FALSE(SplitStringIntoKeyValuePairs("a,b:2", ':', ',', &pairs));
  EXPECT_THAT(pairs, ElementsAre(Pair("", ""), Pair("b", "2")));

  // Blank pairs are dropped before parsing, so none can fail and the result is true.
  EXPECT_TRUE(SplitStringIntoKeyValuePairs(" , ,, ", ':', ',', &pairs));
  EXPECT_THAT(pairs, IsEmpty());
}

}  // namespace
}  // namespace base

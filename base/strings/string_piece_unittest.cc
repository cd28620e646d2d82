/*
 * Checks string pieces for construction, comparison, copying, searching and slicing, first for
 * narrow pieces and then briefly for 16-bit ones. The larger search tests compute their results
 * while building a table and compare them in a loop, so a failure is identified by its row index.
 * Many rows sit on an edge: a start position at or past the end, an empty piece, an empty set or
 * no match.
 */
#include "base/strings/string_piece.h"

#include <sstream>
#include <string>

#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Also used for the 16-bit piece, whose npos is the same size_t value.
const size_t npos = StringPiece::npos;

TEST(StringPieceTest, ConstructionAndComparison) {
  std::string s("abc");
  EXPECT_EQ(3u, StringPiece(s).size());
  EXPECT_EQ(3u, StringPiece("abc").size());
  // The cast produces a null character pointer, which must become an empty piece without a search
  // for a terminator.
  EXPECT_TRUE(StringPiece(static_cast<const char*>(nullptr)).empty());
  EXPECT_EQ(2u, StringPiece(s.begin(), s.begin() + 2).size());
  EXPECT_TRUE(StringPiece(s.begin(), s.begin()).empty());

  EXPECT_TRUE(StringPiece("abc") == s);
  EXPECT_FALSE(StringPiece("abc") == "ab");
  EXPECT_TRUE(StringPiece("ab") < "abc");
  EXPECT_TRUE(StringPiece("abd") > "abc");
  EXPECT_EQ(0, StringPiece("abc").compare("abc"));
  // Bytes compare unsigned.
  EXPECT_TRUE(StringPiece("a") < "\x80");

  // The length is given explicitly because the literal contains a NUL, where a scan would stop
  // after "a".
  std::ostringstream out;
  out << StringPiece("a\0b", 3);
  EXPECT_EQ(std::string("a\0b", 3), out.str());
}

// Copying replaces the target, so an empty piece clears it; appending an empty piece leaves it
// unchanged.
TEST(StringPieceTest, CopyAndAppend) {
  std::string target = "xyz";
  StringPiece("ab").CopyToString(&target);
  EXPECT_EQ("ab", target);
  StringPiece().CopyToString(&target);
  EXPECT_EQ("", target);
  target = "x";
  StringPiece("ab").AppendToString(&target);
  StringPiece().AppendToString(&target);
  EXPECT_EQ("xab", target);
}

// A forward search from 6 starts at the end of "abcabc" and finds nothing, while a backward search
// from 100 is clamped to 5 and finds the last 'c'.
TEST(StringPieceTest, CharacterSearches) {
  const StringPiece a("abcabc");
  const StringPiece empty;
  struct Case {
    size_t got;
    size_t expected;
  } cases[] = {
      {a.find('b'), 1},          {a.find('b', 2), 4},        {a.find('b', 6), npos},
      {a.find('z'), npos},       {empty.find('a'), npos},    {a.rfind('b'), 4},
      {a.rfind('b', 3), 1},      {a.rfind('a', 0), 0},       {a.rfind('z'), npos},
      {empty.rfind('a'), npos},  {a.rfind('c', 100), 5},     {a.find_first_not_of('a'), 1},
      {a.find_first_not_of('a', 6), npos},                   {empty.find_first_not_of('a'), npos},
      {a.find_last_not_of('c'), 4},                          {a.find_last_of('a'), 3},
  };
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    EXPECT_EQ(cases[i].expected, cases[i].got) << "case " << i;
}

TEST(StringPieceTest, SubstringSearches) {
  const StringPiece a("abcabc");
  EXPECT_EQ(0u, a.find("abc"));
  EXPECT_EQ(3u, a.find("abc", 1));
  EXPECT_EQ(npos, a.find("abd"));
  EXPECT_EQ(2u, a.find("", 2));
  // An empty string matches at any position up to the size, which is 6 here, but not beyond it.
  EXPECT_EQ(npos, a.find("", 7));
  EXPECT_EQ(3u, a.rfind("abc"));
  // The start may be at most 2, which rules out the match at 3 and leaves the one at 0.
  EXPECT_EQ(0u, a.rfind("abc", 2));
  EXPECT_EQ(npos, StringPiece("ab").rfind("abc"));
  EXPECT_EQ(6u, a.rfind(""));
}

// Backward searches include the start position: in "abc-def" index 4 is 'd', so find_last_of("fd",
// 4) gives 4, while starting at 3 sees only "abc-" and gives npos.
TEST(StringPieceTest, SetSearches) {
  const StringPiece a("abc-def");
  const StringPiece empty;
  struct Case {
    size_t got;
    size_t expected;
  } cases[] = {
      {a.find_first_of("fd"), 4},         {a.find_first_of("-"), 3},
      {a.find_first_of("xy"), npos},      {a.find_first_of(""), npos},
      {empty.find_first_of("a"), npos},   {a.find_first_of("ab", 1), 1},
      {a.find_first_not_of("abc"), 3},    {a.find_first_not_of("abcdef-"), npos},
      {empty.find_first_not_of(""), npos},
      // A narrow piece answers 0 for an empty set, whatever the position.
      {a.find_first_not_of("", 5), 0},
      {a.find_last_of("ab"), 1},          {a.find_last_of("fd", 4), 4},
      {a.find_last_of("fd", 3), npos},    {a.find_last_of(""), npos},
      {a.find_last_of("a", 100), 0},      {a.find_last_not_of("def"), 3},
      {a.find_last_not_of("abcdef-"), npos},
      {a.find_last_not_of("", 2), 2},     {a.find_last_not_of("", 100), 6},
      {empty.find_last_not_of(""), npos},
  };
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    EXPECT_EQ(cases[i].expected, cases[i].got) << "case " << i;
}

TEST(StringPieceTest, Substr) {
  const StringPiece a("abcdef");
  EXPECT_EQ("cd", a.substr(2, 2));
  EXPECT_EQ("cdef", a.substr(2));
  EXPECT_EQ("cdef", a.substr(2, npos));
  EXPECT_EQ("", a.substr(6));
  const StringPiece past = a.substr(10, 2);
  EXPECT_TRUE(past.empty());
  // A start past the end is clamped to the end, so the empty result still points into the original
  // text and is not null.
  EXPECT_EQ(a.data() + a.size(), past.data());
}

TEST(StringPiece16Test, DiffersFromNarrowOnlyForEmptySets) {
  // Held in a variable because the piece only refers to its characters; a temporary would be gone
  // after the declaration of a.
  const string16 s = ASCIIToUTF16("abc-def");
  const StringPiece16 a(s);
  EXPECT_EQ(3u, a.find_first_not_of(ASCIIToUTF16("abc")));
  EXPECT_EQ(4u, a.find_first_of(ASCIIToUTF16("fd")));
  EXPECT_EQ(3u, a.find_last_not_of(ASCIIToUTF16("def")));
  EXPECT_EQ(ASCIIToUTF16("c-"), a.substr(2, 2).as_string());
  // Unlike the narrow piece, the position comes back for an empty set.
  EXPECT_EQ(5u, a.find_first_not_of(StringPiece16(), 5));
  // 7 is the size of the piece, so no position is left to return.
  EXPECT_EQ(npos, a.find_first_not_of(StringPiece16(), 7));
  EXPECT_EQ(2u, a.find_last_not_of(StringPiece16(), 2));
  EXPECT_TRUE(a == StringPiece16(s));
  // The first three characters agree, but the lengths 7 and 3 differ.
  EXPECT_FALSE(a == StringPiece16(s.data(), 3));
}

}  // namespace
}  // namespace base

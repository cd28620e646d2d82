/*
 * Runs the tokenizer over short inputs and compares the tokens it yields, covering skipped and
 * returned delimiters, quoting, Reset and raw pointer iterators. Inputs are named variables
 * because the tokenizer keeps iterators into them.
 */
#include "base/strings/string_tokenizer.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

// Drains |t| from its current position and wraps delimiter tokens in angle brackets, so that a
// returned "," shows as "<,>" and differs from text.
std::vector<std::string> Tokens(StringTokenizer* t) {
  std::vector<std::string> tokens;
  while (t->GetNext())
    tokens.push_back(t->token_is_delim() ? "<" + t->token() + ">" : t->token());
  return tokens;
}

TEST(StringTokenizerTest, SkipsRunsOfDelimiters) {
  const std::string input = ",a,,b,";
  StringTokenizer t(input, ",");
  EXPECT_EQ(std::vector<std::string>({"a", "b"}), Tokens(&t));
  // An exhausted tokenizer keeps returning false until Reset.
  EXPECT_FALSE(t.GetNext());

  t.Reset();
  EXPECT_EQ(std::vector<std::string>({"a", "b"}), Tokens(&t));

  const std::string multi = "a b;c";
  StringTokenizer m(multi, " ;");
  EXPECT_EQ(std::vector<std::string>({"a", "b", "c"}), Tokens(&m));
}

TEST(StringTokenizerTest, EmptyInput) {
  const std::string input;
  StringTokenizer t(input, ",");
  EXPECT_FALSE(t.GetNext());
  const std::string only_delims = ",,,";
  StringTokenizer d(only_delims, ",");
  EXPECT_FALSE(d.GetNext());
}

TEST(StringTokenizerTest, ReturnDelims) {
  const std::string input = "a,b,,";
  StringTokenizer t(input, ",");
  t.set_options(StringTokenizer::RETURN_DELIMS);
  EXPECT_EQ(std::vector<std::string>({"a", "<,>", "b", "<,>", "<,>"}), Tokens(&t));
}

TEST(StringTokenizerTest, Quotes) {
  const std::string input = "a \"b \\\" c\" d 'e f' \"open";
  StringTokenizer t(input, " ");
  t.set_quote_chars("\"'");
  // The escaped quote does not close its stretch, and the unclosed last one runs to the end of the
  // input.
  EXPECT_EQ(std::vector<std::string>({"a", "\"b \\\" c\"", "d", "'e f'", "\"open"}), Tokens(&t));

  // A different quote character does not close the stretch.
  const std::string mixed = "\"x' y\" z";
  StringTokenizer m(mixed, " ");
  m.set_quote_chars("\"'");
  EXPECT_EQ(std::vector<std::string>({"\"x' y\"", "z"}), Tokens(&m));
}

TEST(StringTokenizerTest, CStringIterators) {
  const char input[] = "x;y";
  // The end pointer stops before the array's terminating null, which would otherwise join the last
  // token.
  CStringTokenizer t(input, input + 3, ";");
  ASSERT_TRUE(t.GetNext());
  EXPECT_EQ("x", t.token());
  ASSERT_TRUE(t.GetNext());
  EXPECT_EQ("y", t.token());
  EXPECT_FALSE(t.GetNext());
}

}  // namespace
}  // namespace base

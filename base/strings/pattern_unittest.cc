#include "base/strings/pattern.h"

#include <string>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(PatternTest, MatchPattern) {
  struct Case {
    const char* string;
    const char* pattern;
    bool match;
  } cases[] = {
      {"abc", "abc", true},
      {"abc", "ABC", false},
      {"abc", "a*c", true},
      {"abc", "a?c", true},
      {"ac", "a?c", true},  // "?" also matches nothing.
      {"abbc", "a?c", false},
      {"abc", "a?", false},
      {"a", "a*", true},
      {"", "*", true},
      {"", "?*?", true},
      {"", "", true},
      {"a", "", false},
      {"", "a", false},
      {"a/b/c", "*c", true},
      {"abcabc", "*bc", true},
      {"abcabd", "*bc", false},
      {"Hello", "H?l*o", true},
      {"*", "\\*", true},
      {"x", "\\*", false},
      {"?", "\\?", true},
      {"a", "\\?", false},
      {"\\", "\\\\", true},
      {"ab", "\\a\\b", true},
      {"", "\\", false},
      // A trailing backslash escapes nothing: once the text is used up only
      // wildcards may remain, and with text left it cannot match.
      {"a", "a\\", false},
      {"ab", "a\\", false},
      {"\xC3\xA9", "?", true},  // One character, two bytes.
      {"\xC3\xA9x", "?x", true},
      {"\xC3\xA9", "\xC3\xA9", true},
      {"\xC3\xA9", "\xC3", false},  // Ill-formed pattern.
      {"\xC3\xA9", "*", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.match, MatchPattern(c.string, c.pattern)) << c.string << " ~ " << c.pattern;
}

TEST(PatternTest, RecursionIsBounded) {
  // Each "?" nests one level; past the limit there is no match.
  const std::string text = "a";
  EXPECT_TRUE(MatchPattern(text, std::string(16, '?') + "a"));
  EXPECT_FALSE(MatchPattern(text, std::string(17, '?') + "a"));
  // A star followed by wildcards costs one level only.
  EXPECT_TRUE(MatchPattern(std::string(100, 'x') + "y", "*" + std::string(50, '?') + "y"));
}

}  // namespace
}  // namespace base

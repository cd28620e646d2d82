#include <unistd.h>

#include <string>
#include <vector>

#include <unicode/locid.h>

#include "base/base_switches.h"
#include "base/command_line.h"
#include "base/i18n/bidi_line_iterator.h"
#include "base/i18n/break_iterator.h"
#include "base/i18n/char_iterator.h"
#include "base/i18n/icu_util.h"
#include "base/i18n/rtl.h"
#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"

namespace base {
namespace i18n {
namespace {

string16 U(std::initializer_list<char16> units) {
  return string16(units.begin(), units.end());
}

// Hebrew letters alef, bet, gimel.
const char16 kAlef = 0x05D0;
const char16 kBet = 0x05D1;
const char16 kGimel = 0x05D2;

// Initialisation state is process-wide: run in a child.
TEST(IcuUtilDeathTest, InitializeWithBuiltInData) {
  auto run = [] {
    AllowMultipleInitializeCallsForTesting();
    bool first = InitializeICU();
    bool second = InitializeICU();
    _exit(first && second ? 0 : 1);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

std::vector<string16> Segments(const string16& text, BreakIterator::BreakType type) {
  BreakIterator iter(text, type);
  EXPECT_TRUE(iter.Init());
  std::vector<string16> out;
  while (iter.Advance())
    out.push_back(iter.GetString());
  return out;
}

TEST(BreakIteratorTest, Words) {
  const string16 text = ASCIIToUTF16("foo bar! baz");
  std::vector<string16> expected = {ASCIIToUTF16("foo"), ASCIIToUTF16(" "), ASCIIToUTF16("bar"),
                                    ASCIIToUTF16("!"),   ASCIIToUTF16(" "), ASCIIToUTF16("baz")};
  EXPECT_EQ(expected, Segments(text, BreakIterator::BREAK_WORD));

  BreakIterator iter(text, BreakIterator::BREAK_WORD);
  ASSERT_TRUE(iter.Init());
  EXPECT_TRUE(iter.IsStartOfWord(0));
  EXPECT_FALSE(iter.IsStartOfWord(1));
  EXPECT_TRUE(iter.IsEndOfWord(3));
  EXPECT_FALSE(iter.IsEndOfWord(4));         // After the space.
  EXPECT_FALSE(iter.IsGraphemeBoundary(0));  // Character iterators only.
}

TEST(BreakIteratorTest, LinesAndNewlines) {
  const string16 text = ASCIIToUTF16("one two\nthree");
  std::vector<string16> lines = {ASCIIToUTF16("one "), ASCIIToUTF16("two\n"),
                                 ASCIIToUTF16("three")};
  EXPECT_EQ(lines, Segments(text, BreakIterator::BREAK_LINE));
  std::vector<string16> newlines = {ASCIIToUTF16("one two\n"), ASCIIToUTF16("three")};
  EXPECT_EQ(newlines, Segments(text, BreakIterator::BREAK_NEWLINE));

  // Soft breaks only: one segment from start to end.
  const string16 soft = ASCIIToUTF16("a b c");
  EXPECT_EQ(std::vector<string16>{soft}, Segments(soft, BreakIterator::BREAK_NEWLINE));
  EXPECT_TRUE(Segments(string16(), BreakIterator::BREAK_NEWLINE).empty());
}

TEST(BreakIteratorTest, Characters) {
  // 'e' with a combining acute accent is one grapheme.
  const string16 text = U({'e', 0x0301, 'x'});
  std::vector<string16> expected = {U({'e', 0x0301}), U({'x'})};
  EXPECT_EQ(expected, Segments(text, BreakIterator::BREAK_CHARACTER));
  BreakIterator iter(text, BreakIterator::BREAK_CHARACTER);
  ASSERT_TRUE(iter.Init());
  EXPECT_FALSE(iter.IsGraphemeBoundary(1));
  EXPECT_TRUE(iter.IsGraphemeBoundary(2));
}

TEST(BreakIteratorTest, RuleBased) {
  // Every character is its own segment, and each one counts as a word.
  const string16 rules = ASCIIToUTF16("$all = [:any:]; $all {100};");
  const string16 text = ASCIIToUTF16("ab");
  BreakIterator iter(text, rules);
  ASSERT_TRUE(iter.Init());
  ASSERT_TRUE(iter.Advance());
  EXPECT_EQ(ASCIIToUTF16("a"), iter.GetString());
  EXPECT_TRUE(iter.IsEndOfWord(1));
  ASSERT_TRUE(iter.Advance());
  EXPECT_EQ(ASCIIToUTF16("b"), iter.GetString());
  EXPECT_FALSE(iter.Advance());
}

TEST(UTF16CharIteratorTest, SurrogatePairs) {
  // U+1F600 as a pair, then an unpaired lead surrogate, then 'A'.
  const string16 text = U({0xD83D, 0xDE00, 0xD800, 'A'});
  UTF16CharIterator iter(&text);
  const struct {
    int32_t array_pos;
    int32_t char_pos;
    int32_t code_point;
  } expected[] = {{0, 0, 0x1F600}, {2, 1, 0xD800}, {3, 2, 'A'}};
  for (const auto& e : expected) {
    ASSERT_FALSE(iter.end());
    EXPECT_EQ(e.array_pos, iter.array_pos());
    EXPECT_EQ(e.char_pos, iter.char_pos());
    EXPECT_EQ(e.code_point, iter.get());
    EXPECT_TRUE(iter.Advance());
  }
  EXPECT_TRUE(iter.end());
  EXPECT_FALSE(iter.Advance());

  string16 empty;
  UTF16CharIterator empty_iter(&empty);
  EXPECT_TRUE(empty_iter.end());
}

TEST(BiDiLineIteratorTest, Runs) {
  // "ab " then three Hebrew letters: a left-to-right run and a right-to-left
  // run.
  const string16 text = U({'a', 'b', ' ', kAlef, kBet, kGimel});
  BiDiLineIterator iter;
  ASSERT_TRUE(iter.Open(text, UNKNOWN_DIRECTION));
  int end = 0;
  UBiDiLevel level = 0;
  iter.GetLogicalRun(0, &end, &level);
  EXPECT_EQ(3, end);
  EXPECT_EQ(0, level);
  iter.GetLogicalRun(3, &end, &level);
  EXPECT_EQ(6, end);
  EXPECT_EQ(1, level);

  BiDiLineIterator rtl;
  ASSERT_TRUE(rtl.Open(ASCIIToUTF16("abc"), RIGHT_TO_LEFT));
  rtl.GetLogicalRun(0, &end, &level);
  EXPECT_EQ(3, end);
  EXPECT_EQ(2, level);  // Left-to-right text inside a right-to-left paragraph.
}

TEST(RtlTest, StrongCharacterDirection) {
  EXPECT_EQ(LEFT_TO_RIGHT, GetFirstStrongCharacterDirection(ASCIIToUTF16("12 34")));
  EXPECT_EQ(LEFT_TO_RIGHT, GetLastStrongCharacterDirection(string16()));
  const string16 mixed = U({'1', ' ', kAlef, ' ', 'a', '.'});
  EXPECT_EQ(RIGHT_TO_LEFT, GetFirstStrongCharacterDirection(mixed));
  EXPECT_EQ(LEFT_TO_RIGHT, GetLastStrongCharacterDirection(mixed));
  // A right-to-left character outside the basic plane (U+10800, Cypriot).
  const string16 astral = U({'1', 0xD802, 0xDC00});
  EXPECT_EQ(RIGHT_TO_LEFT, GetFirstStrongCharacterDirection(astral));
  EXPECT_EQ(RIGHT_TO_LEFT, GetLastStrongCharacterDirection(astral));
}

TEST(RtlTest, LocaleDirection) {
  const struct {
    const char* locale;
    TextDirection expected;
  } cases[] = {{"he", RIGHT_TO_LEFT},    {"iw_IL", RIGHT_TO_LEFT}, {"ar-EG", RIGHT_TO_LEFT},
               {"en-US", LEFT_TO_RIGHT}, {"", LEFT_TO_RIGHT},      {nullptr, LEFT_TO_RIGHT},
               {"HE", LEFT_TO_RIGHT}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, GetTextDirectionForLocaleInStartUp(c.locale))
        << (c.locale ? c.locale : "(null)");
  }
}

// The switch lives on the process command line: run in a child.
TEST(RtlDeathTest, ForcedDirection) {
  const struct {
    const char* value;
    TextDirection for_en;
    TextDirection for_he;
  } cases[] = {{"rtl", RIGHT_TO_LEFT, RIGHT_TO_LEFT},
               {"ltr", LEFT_TO_RIGHT, LEFT_TO_RIGHT},
               {"sideways", LEFT_TO_RIGHT, RIGHT_TO_LEFT}};
  for (const auto& c : cases) {
    auto run = [&c] {
      if (CommandLine::InitializedForCurrentProcess())
        CommandLine::Reset();
      std::string flag = std::string("--") + switches::kForceUIDirection + "=" + c.value;
      const char* argv[] = {"prog", flag.c_str()};
      CommandLine::Init(2, argv);
      bool ok = GetTextDirectionForLocaleInStartUp("en") == c.for_en &&
                GetTextDirectionForLocaleInStartUp("he") == c.for_he;
      _exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "") << c.value;
  }
}

// The default locale is process-wide: run in a child.
TEST(RtlDeathTest, LocaleNamesAndDefault) {
  auto run = [] {
    UErrorCode error = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("es", "AR"), error);
    bool ok = ICULocaleName("es") == "es-ES" && ICULocaleName("ES") == "ES" &&
              ICULocaleName("es-419") == "es-AR" && ICULocaleName("en-GB") == "en-GB" &&
              ICULocaleName("es-MX") == "es-MX";
    icu::Locale::setDefault(icu::Locale("en", "US"), error);
    ok = ok && ICULocaleName("es-419") == "es-MX";
    SetICUDefaultLocale("he");
    ok = ok && IsRTL();
    SetICUDefaultLocale("en-US");
    ok = ok && !IsRTL();
    _exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace i18n
}  // namespace base

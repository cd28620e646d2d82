/*
 * Checks cutting, eliding and word-wrapping, mostly with tables of inputs and expected results.
 * The slicer cases need no font and run once; the others measure text, so they share a fixture
 * that holds a font list and is built anew for each test and engine. Many limits are computed from
 * measured widths and the font's height instead of fixed pixel counts. The wrapping tests assert
 * the number of lines before they index into them, as a failed assertion leaves the test there.
 */
#include "ui/gfx/text_elider.h"

#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"
#include "ui/gfx/test/scoped_render_text_engine.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/text_utils.h"

namespace gfx {

namespace {

enum Where { END, BEGINNING, MIDDLE };

base::string16 Cut(const base::string16& text,
                   Where where,
                   size_t length,
                   bool ellipsis) {
  // A named string, because the slicer keeps only references: a temporary made for the constructor
  // call would be gone by the time CutString reads it.
  const base::string16 kEllipsis(kEllipsisUTF16);
  StringSlicer slicer(text, kEllipsis, where == MIDDLE, where == BEGINNING);
  return slicer.CutString(length, ellipsis);
}

}  // namespace

TEST(StringSlicerTest, CutString) {
  const base::char16 kE = 0x2026;
  const base::string16 abcdef = base::ASCIIToUTF16("abcdef");
  // a, b, a pair at 2-3, c, d.
  const base::string16 pair = {'a', 'b', 0xD83D, 0xDE00, 'c', 'd'};
  // a, b, e with two combining marks at 3-4, f.
  const base::string16 marks = {'a', 'b', 'e', 0x0301, 0x0308, 'f'};
  // The ellipsis comes on top of length. An odd middle cut gives the extra unit to the prefix:
  // length 3 keeps 2 units from the start and 1 from the end. {pair, MIDDLE, 6} asks for the whole
  // text, yet prefix and suffix meet at 3, inside the pair: the prefix moves back to 2, the suffix
  // on to 4, and the pair drops out.
  const struct {
    const base::string16& text;
    Where where;
    size_t length;
    base::string16 expected;
  } kCases[] = {
      {abcdef, END, 3, {'a', 'b', 'c', kE}},
      {abcdef, BEGINNING, 3, {kE, 'd', 'e', 'f'}},
      {abcdef, MIDDLE, 3, {'a', 'b', kE, 'f'}},
      {abcdef, MIDDLE, 4, {'a', 'b', kE, 'e', 'f'}},
      {abcdef, END, 0, {kE}},
      {abcdef, END, 6, {'a', 'b', 'c', 'd', 'e', 'f', kE}},
      // Cuts that would split a pair or a combining sequence move off it:
      // to the boundary before (end, beginning) or after (middle suffix).
      {pair, END, 3, {'a', 'b', kE}},
      {pair, BEGINNING, 3, {kE, 0xD83D, 0xDE00, 'c', 'd'}},
      {pair, MIDDLE, 6, {'a', 'b', kE, 'c', 'd'}},
      {marks, END, 4, {'a', 'b', kE}},
      {marks, BEGINNING, 2, {kE, 'e', 0x0301, 0x0308, 'f'}},
      {marks, MIDDLE, 4, {'a', 'b', kE, 'f'}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.expected, Cut(c.text, c.where, c.length, true))
        << base::UTF16ToUTF8(c.text) << " " << c.where << " " << c.length;
    // Without the ellipsis the same cut must differ by that one unit alone. Each expected string
    // has to contain kE, since erase throws when find returns npos.
    base::string16 bare = c.expected;
    bare.erase(bare.find(kE), 1);
    EXPECT_EQ(bare, Cut(c.text, c.where, c.length, false))
        << base::UTF16ToUTF8(c.text) << " " << c.where << " " << c.length;
  }
}

// Each test runs with both engines.
class TextEliderTest : public testing::TestWithParam<RenderTextEngine> {
 protected:
  TextEliderTest()
      : font_list_(Font("DejaVu Sans", 14)), engine_(GetParam()) {}

  // Runs once, before the first fixture object exists, so the default is in place before any test
  // body calls ElideText.
  static void SetUpTestCase() {
    // Render text starts from the default font list.
    FontList::SetDefaultFontDescription(std::string());
  }

  float Width(const std::string& text) const {
    return GetStringWidthF(base::ASCIIToUTF16(text), font_list_);
  }

  const FontList font_list_;
  ScopedRenderTextEngine engine_;
};

TEST_P(TextEliderTest, ElideText) {
  const base::string16 text = base::ASCIIToUTF16("The quick brown fox");
  const base::string16 kEllipsis(kEllipsisUTF16);
  const float full = GetStringWidthF(text, font_list_);
  const float half = full / 2;

  EXPECT_EQ(text, ElideText(text, font_list_, full, ELIDE_TAIL));
  EXPECT_EQ(text, ElideText(text, font_list_, full + 10, TRUNCATE));
  EXPECT_EQ(base::string16(), ElideText(text, font_list_, 0, ELIDE_TAIL));

  const struct {
    ElideBehavior behavior;
    bool prefix;  // keeps the start of the text
    bool suffix;  // keeps its end
    bool ellipsis;
  } kCases[] = {
      {TRUNCATE, true, false, false},
      {ELIDE_TAIL, true, false, true},
      {ELIDE_HEAD, false, true, true},
      {ELIDE_MIDDLE, true, true, true},
  };
  for (const auto& c : kCases) {
    const base::string16 elided = ElideText(text, font_list_, half, c.behavior);
    SCOPED_TRACE(c.behavior);
    EXPECT_LT(elided.length(), text.length());
    EXPECT_LE(GetStringWidthF(elided, font_list_), half);
    EXPECT_EQ(c.ellipsis, elided.find(kEllipsis) != base::string16::npos);
    // The text has its only T at the start and its only x at the end, so these two characters tell
    // which ends were kept.
    EXPECT_EQ(c.prefix, elided[0] == 'T');
    EXPECT_EQ(c.suffix, elided.back() == 'x');
  }
  EXPECT_DEATH(ElideText(text, font_list_, half, FADE_TAIL),
               "behavior != FADE_TAIL");
}

TEST_P(TextEliderTest, ElideRectangleTextLinesAndHeight) {
  // Needed for the last row: with a height of line_height + 1 the tops at 0 and line_height are
  // inside, the one at 2 * line_height is not, and c is dropped.
  const int line_height = font_list_.GetHeight();
  const struct {
    const char* input;
    int height;
    std::vector<std::string> lines;
    int result;
  } kCases[] = {
      {"", 100, {}, 0},
      {"a\n\nb", 100, {"a", "", "b"}, 0},
      {"ab\n", 100, {"ab", ""}, 0},
      {"ab   ", 100, {"ab"}, 0},
      // The tops of lines are compared with the height.
      {"a", 0, {}, INSUFFICIENT_SPACE_VERTICAL},
      {"a", 1, {"a"}, 0},
      {"a\nb", 1, {"a"}, INSUFFICIENT_SPACE_VERTICAL},
      {"a\nb\nc", line_height + 1, {"a", "b"}, INSUFFICIENT_SPACE_VERTICAL},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    // Old content shows that the output is cleared: the row for the empty input expects no lines
    // at all.
    std::vector<base::string16> lines = {base::ASCIIToUTF16("stale")};
    EXPECT_EQ(c.result,
              ElideRectangleText(base::ASCIIToUTF16(c.input), font_list_, 100,
                                 c.height, WRAP_LONG_WORDS, &lines));
    std::vector<std::string> utf8;
    for (const base::string16& line : lines)
      utf8.push_back(base::UTF16ToUTF8(line));
    EXPECT_EQ(c.lines, utf8);
  }
}

TEST_P(TextEliderTest, ElideRectangleTextWrapsWords) {
  // Room for "hello" and a little more, not for "hello world".
  const float width = Width("hello w");
  std::vector<base::string16> lines;
  // The line is split into "hello ", "world " and "again". A word is tested without its trailing
  // space but added with it: "hello " plus "world" is too wide, so the first line ends and is then
  // trimmed. No single word overflows, so the wrap behaviour plays no part.
  EXPECT_EQ(0, ElideRectangleText(base::ASCIIToUTF16("hello world again"),
                                  font_list_, width, 1000, IGNORE_LONG_WORDS,
                                  &lines));
  // No trailing spaces, and none carried to the next line.
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ(base::ASCIIToUTF16("hello"), lines[0]);
  EXPECT_EQ(base::ASCIIToUTF16("world"), lines[1]);
  EXPECT_EQ(base::ASCIIToUTF16("again"), lines[2]);
}

TEST_P(TextEliderTest, ElideRectangleTextLongWords) {
  const std::string word = "abcdefghijklmnop";
  const float width = Width("abcde");
  const base::string16 kEllipsis(kEllipsisUTF16);
  // Only cutting a word sets the horizontal bit. IGNORE_LONG_WORDS returns 0 although its line
  // sticks out, and WRAP_LONG_WORDS returns 0 because no letter is lost.
  const struct {
    WordWrapBehavior behavior;
    int result;
  } kCases[] = {
      {IGNORE_LONG_WORDS, 0},
      {TRUNCATE_LONG_WORDS, INSUFFICIENT_SPACE_HORIZONTAL},
      {ELIDE_LONG_WORDS, INSUFFICIENT_SPACE_HORIZONTAL},
      {WRAP_LONG_WORDS, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.behavior);
    std::vector<base::string16> lines;
    EXPECT_EQ(c.result,
              ElideRectangleText(base::ASCIIToUTF16("x " + word), font_list_,
                                 width, 1000, c.behavior, &lines));
    ASSERT_GE(lines.size(), 2u);
    // The long word ends the line holding "x ", whose space is trimmed afterwards. If the word
    // wraps into four pieces, AddWord reports 4 completed lines, x and three pieces, and counting
    // 4 back from the end of the list finds the x line.
    EXPECT_EQ(base::ASCIIToUTF16("x"), lines[0]);
    switch (c.behavior) {
      case IGNORE_LONG_WORDS:
        ASSERT_EQ(2u, lines.size());
        EXPECT_EQ(base::ASCIIToUTF16(word), lines[1]);
        break;
      case TRUNCATE_LONG_WORDS:
      case ELIDE_LONG_WORDS: {
        ASSERT_EQ(2u, lines.size());
        const bool elided = c.behavior == ELIDE_LONG_WORDS;
        EXPECT_EQ(elided, lines[1].back() == kEllipsis[0]);
        // The flag counts as 1 here, so the ellipsis is taken off and the rest must be a prefix of
        // the word; a truncated line is compared whole.
        base::string16 kept = lines[1].substr(0, lines[1].size() - elided);
        EXPECT_EQ(base::ASCIIToUTF16(word).substr(0, kept.size()), kept);
        EXPECT_LE(GetStringWidthF(lines[1], font_list_), width);
        break;
      }
      case WRAP_LONG_WORDS: {
        base::string16 joined;
        for (size_t i = 1; i < lines.size(); ++i) {
          EXPECT_FALSE(lines[i].empty());
          EXPECT_LE(GetStringWidthF(lines[i], font_list_), width);
          joined += lines[i];
        }
        EXPECT_EQ(base::ASCIIToUTF16(word), joined);
        break;
      }
    }
  }

  // Too narrow for any character: each line still takes one, and a
  // surrogate pair or a letter with its marks stays whole.
  std::vector<base::string16> lines;
  // When nothing fits, WrapWord takes the text up to the first boundary at or after 1: 1 unit for
  // a, 2 for the pair, 3 for e with its marks. The result is still 0, as wrapping does not set the
  // horizontal bit.
  const base::string16 odd_word = {'a', 0xD83D, 0xDE00, 'e', 0x0301, 0x0308};
  EXPECT_EQ(0, ElideRectangleText(odd_word, font_list_, 1, 1000,
                                  WRAP_LONG_WORDS, &lines));
  EXPECT_EQ(std::vector<base::string16>({base::ASCIIToUTF16("a"),
                                         {0xD83D, 0xDE00},
                                         {'e', 0x0301, 0x0308}}),
            lines);
}

// Without this no TEST_P body would run. The values reach the fixture through GetParam.
INSTANTIATE_TEST_SUITE_P(Engines,
                         TextEliderTest,
                         testing::Values(RenderTextEngine::kCoreText,
                                         RenderTextEngine::kHarfBuzz));

}  // namespace gfx

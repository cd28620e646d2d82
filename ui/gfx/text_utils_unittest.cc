/*
 * Checks the boundary searches and the removal of accelerator markers, each with a table of
 * strings and the expected positions in code units. Strings with surrogate pairs or combining
 * marks are spelled out unit by unit, so their indices can be read off.
 */
#include "ui/gfx/text_utils.h"

#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"

namespace gfx {

TEST(TextUtilsTest, FindValidBoundary) {
  const base::string16 pair = {'a', 0xD83D, 0xDE00, 'b'};
  const base::string16 combining = {'e', 0x0301, 'x'};
  // e, two combining marks, then a pair whose low half is followed by one.
  const base::string16 mixed = {'e', 0x0301, 0x0308, 0xD83D, 0xDE00, 0x0301};
  // Index 2 in pair is the low half, so the results are 1 and 3; index 1 in combining is the mark
  // after e, giving 0 and 2. An index already on a boundary, such as 1 in pair, comes back
  // unchanged both ways.
  const struct {
    const base::string16& text;
    size_t index;
    size_t before;
    size_t after;
  } kCases[] = {
      {pair, 2, 1, 3},      {pair, 1, 1, 1},      {pair, 4, 4, 4},
      {combining, 1, 0, 2}, {combining, 3, 3, 3}, {combining, 0, 0, 0},
      {mixed, 2, 0, 3},     {mixed, 4, 3, 5},     {mixed, 5, 3, 6},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.before, FindValidBoundaryBefore(c.text, c.index)) << c.index;
    EXPECT_EQ(c.after, FindValidBoundaryAfter(c.text, c.index)) << c.index;
  }
  // The length itself, 4, is accepted in the table; 5 is the first index to fail the CHECK.
  EXPECT_DEATH(FindValidBoundaryBefore(pair, 5), "index <= length");
  EXPECT_DEATH(FindValidBoundaryAfter(pair, 5), "index <= text.length()");
}

TEST(TextUtilsTest, RemoveAcceleratorChar) {
  const base::string16 kSmiley = {0xD83D, 0xDE00};
  const struct {
    base::string16 input;
    base::string16 output;
    int pos;
    int span;
  } kCases[] = {
      {base::ASCIIToUTF16("&File"), base::ASCIIToUTF16("File"), 0, 1},
      {base::ASCIIToUTF16("Save &As"), base::ASCIIToUTF16("Save As"), 5, 1},
      {base::ASCIIToUTF16("A&&B"), base::ASCIIToUTF16("A&B"), -1, 0},
      {base::ASCIIToUTF16("&&&x"), base::ASCIIToUTF16("&x"), 1, 1},
      {base::ASCIIToUTF16("abc&"), base::ASCIIToUTF16("abc"), -1, 0},
      {base::ASCIIToUTF16("&a&b"), base::ASCIIToUTF16("ab"), 1, 1},
      {base::ASCIIToUTF16("&") + kSmiley, kSmiley, 0, 2},
      {base::string16(), base::string16(), -1, 0},
  };
  for (const auto& c : kCases) {
    // No row expects 99, so the rows without a marked character also prove that -1 and 0 are
    // written.
    int pos = 99;
    int span = 99;
    EXPECT_EQ(c.output, RemoveAcceleratorChar(c.input, '&', &pos, &span))
        << base::UTF16ToUTF8(c.input);
    EXPECT_EQ(c.pos, pos) << base::UTF16ToUTF8(c.input);
    EXPECT_EQ(c.span, span) << base::UTF16ToUTF8(c.input);
  }
  // Either output may be left out.
  EXPECT_EQ(base::ASCIIToUTF16("ab"),
            RemoveAcceleratorChar(base::ASCIIToUTF16("a&b"), '&', nullptr,
                                  nullptr));
}

}  // namespace gfx

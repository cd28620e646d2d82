#include "ui/gfx/text_elider.h"

#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"

namespace gfx {

namespace {

enum Where { END, BEGINNING, MIDDLE };

base::string16 Cut(const base::string16& text,
                   Where where,
                   size_t length,
                   bool ellipsis) {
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
    base::string16 bare = c.expected;
    bare.erase(bare.find(kE), 1);
    EXPECT_EQ(bare, Cut(c.text, c.where, c.length, false))
        << base::UTF16ToUTF8(c.text) << " " << c.where << " " << c.length;
  }
}

}  // namespace gfx

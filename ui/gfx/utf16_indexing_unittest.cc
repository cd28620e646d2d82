#include "ui/gfx/utf16_indexing.h"

#include "gtest/gtest.h"

namespace gfx {

namespace {

// a, U+1F600 (a surrogate pair at 1 and 2), b.
const base::string16 kPairText = {'a', 0xD83D, 0xDE00, 'b'};

}  // namespace

TEST(UTF16IndexingTest, IsValidCodePointIndex) {
  const bool kExpected[] = {true, true, false, true, true};
  for (size_t i = 0; i <= kPairText.length(); ++i)
    EXPECT_EQ(kExpected[i], IsValidCodePointIndex(kPairText, i)) << i;

  // Unpaired halves are code points of their own.
  const base::string16 lone = {0xDE00, 0xD83D, 'x'};
  for (size_t i = 0; i <= lone.length(); ++i)
    EXPECT_TRUE(IsValidCodePointIndex(lone, i)) << i;
}

TEST(UTF16IndexingTest, IndexToOffset) {
  const struct {
    size_t base;
    size_t pos;
    ptrdiff_t offset;
  } kCases[] = {
      {0, 4, 3}, {0, 2, 2}, {4, 0, -3}, {1, 3, 1}, {3, 1, -1}, {2, 2, 0},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.offset, UTF16IndexToOffset(kPairText, c.base, c.pos))
        << c.base << " to " << c.pos;
  }
}

TEST(UTF16IndexingTest, OffsetToIndex) {
  const struct {
    size_t base;
    ptrdiff_t offset;
    size_t index;
  } kCases[] = {
      {0, 2, 3},  // the position inside the pair moves past it
      {4, -1, 3}, {4, -2, 1}, {4, -3, 0}, {0, 3, 4}, {1, 0, 1}, {2, 0, 3},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.index, UTF16OffsetToIndex(kPairText, c.base, c.offset))
        << c.base << " by " << c.offset;
  }
}

TEST(UTF16IndexingDeathTest, OutOfRange) {
  EXPECT_DEATH(UTF16OffsetToIndex(kPairText, 0, 4), "offset == 0");
  EXPECT_DEATH(UTF16OffsetToIndex(kPairText, 1, -2), "offset == 0");
  EXPECT_DEATH(UTF16OffsetToIndex(kPairText, 5, 0), "base <= s.length()");
  EXPECT_DEATH(UTF16IndexToOffset(kPairText, 0, 5), "pos <= s.length()");
}

}  // namespace gfx

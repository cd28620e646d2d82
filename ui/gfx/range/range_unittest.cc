/*
 * Checks the edge rules of Range, of RangeF rounding and of SelectionModel with reversed, empty,
 * invalid and out-of-range input. The tables run row by row, and a failure prints the ranges
 * involved through their stream operators.
 */
#include "ui/gfx/range/range.h"

#include <limits>

#include "gtest/gtest.h"
#include "ui/gfx/range/range_f.h"
#include "ui/gfx/selection_model.h"

namespace gfx {

TEST(RangeTest, ValidityOrderAndEnds) {
  Range reversed(5, 2);
  EXPECT_TRUE(reversed.IsValid());
  EXPECT_TRUE(reversed.is_reversed());
  EXPECT_EQ(2u, reversed.GetMin());
  EXPECT_EQ(5u, reversed.GetMax());

  // One end at the maximum is still legal; only both together mean invalid.
  EXPECT_TRUE(Range(UINT32_MAX, 3).IsValid());
  EXPECT_TRUE(Range(3, UINT32_MAX).IsValid());
  EXPECT_FALSE(Range::InvalidRange().IsValid());
  EXPECT_EQ(Range(UINT32_MAX, UINT32_MAX), Range::InvalidRange());

  EXPECT_EQ(Range(0, 0), Range());
  EXPECT_EQ(Range(7, 7), Range(7));
  EXPECT_TRUE(Range(7).is_empty());
}

// The row with {0, UINT32_MAX} needs the explicit validity test in Contains: by comparing ends
// alone, the invalid range would lie inside it.
TEST(RangeTest, Contains) {
  const struct {
    Range outer;
    Range inner;
    bool contains;
  } kCases[] = {
      {Range(5, 2), Range(3, 4), true},
      {Range(5, 2), Range(4, 3), true},
      {Range(2, 5), Range(2), true},  // empty at either end
      {Range(2, 5), Range(5), true},
      {Range(2, 5), Range(1, 3), false},
      {Range(2, 5), Range(4, 6), false},
      {Range(0, UINT32_MAX), Range::InvalidRange(), false},
      {Range::InvalidRange(), Range(1, 2), false},
      {Range::InvalidRange(), Range::InvalidRange(), false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.contains, c.outer.Contains(c.inner))
        << c.outer << " contains " << c.inner;
  }
}

TEST(RangeTest, Intersect) {
  const struct {
    Range a;
    Range b;
    Range expected;
  } kCases[] = {
      {Range(2, 6), Range(4, 9), Range(4, 6)},
      {Range(6, 2), Range(9, 4), Range(4, 6)},  // always forward
      {Range(2, 9), Range(3, 4), Range(3, 4)},
      {Range(2, 4), Range(4, 9), Range::InvalidRange()},  // touching
      {Range(2, 4), Range(5, 9), Range::InvalidRange()},
      {Range(3), Range(0, 9), Range::InvalidRange()},  // empty
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.expected, c.a.Intersect(c.b)) << c.a << " & " << c.b;
    // Overlap is symmetric, so each row is tried both ways round.
    EXPECT_EQ(c.expected, c.b.Intersect(c.a)) << c.b << " & " << c.a;
  }
}

// Rounding adds one half and takes the floor: 2.49 becomes 2.99 and then 2, while 1.5 becomes 2.
// The last row exceeds 32 bits and is clamped.
TEST(RangeFTest, Round) {
  // NaN fails every ordered comparison, so it takes the same path as a negative end.
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const struct {
    RangeF range;
    Range expected;
  } kCases[] = {
      {RangeF(1.5f, 2.49f), Range(2, 2)},
      {RangeF(-3, 0.4f), Range(0, 0)},
      {RangeF(9.7f, 3.2f), Range(10, 3)},  // order kept
      {RangeF(kNaN, 0.5f), Range(0, 1)},
      {RangeF(0, 1e12f), Range(0, UINT32_MAX)},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(c.expected, c.range.Round()) << c.range;

  EXPECT_EQ(2.0f, RangeF(5, 2).GetMin());
  EXPECT_EQ(5.0f, RangeF(5, 2).GetMax());
}

// A default model is a caret at 0 leaning backward; a bare position makes an empty selection
// there.
TEST(SelectionModelTest, Construction) {
  SelectionModel model;
  EXPECT_EQ(Range(0), model.selection());
  EXPECT_EQ(0u, model.caret_pos());
  EXPECT_EQ(CURSOR_BACKWARD, model.caret_affinity());

  SelectionModel at(7, CURSOR_FORWARD);
  EXPECT_EQ(Range(7), at.selection());
  EXPECT_EQ(7u, at.caret_pos());
  EXPECT_EQ(CURSOR_FORWARD, at.caret_affinity());

  // The caret is the selection's end, also when the selection is reversed.
  EXPECT_EQ(2u, SelectionModel(Range(5, 2), CURSOR_BACKWARD).caret_pos());
}

}  // namespace gfx

/*
 * Tests BreakList by comparing its whole break vector after each operation, and StyleIterator by
 * walking the runs that several lists produce together. MakeList() builds the starting lists
 * through SetMax() and ApplyValue(), so most list tests also exercise those two. The tables pair
 * an input with the exact breaks expected, which catches repeated neighbouring values and stray
 * breaks at the end as well as wrong values.
 */
#include "ui/gfx/break_list.h"

#include "gtest/gtest.h"
#include "skia/include/core/SkColor.h"
#include "ui/gfx/render_text_internal.h"

namespace gfx {

namespace {

typedef BreakList<char>::Break B;

// Builds a list holding exactly |breaks|, which must not be empty, must start at 0 and must have
// no equal neighbours; otherwise the comparison at the end fails.
BreakList<char> MakeList(const std::vector<B>& breaks, size_t max) {
  BreakList<char> list(breaks[0].second);
  // Has to come before ApplyValue(), which CHECKs its range against the max, and a new list has a
  // max of 0.
  list.SetMax(max);
  for (size_t i = 1; i < breaks.size(); ++i) {
    // Each value runs to the next break, the last one to |max|. For breaks at 0, 2 and 5 with a
    // max of 10, the ranges applied are [2, 5) and [5, 10).
    size_t end = i + 1 < breaks.size() ? breaks[i + 1].first : max;
    list.ApplyValue(breaks[i].second,
                    Range(static_cast<uint32_t>(breaks[i].first),
                          static_cast<uint32_t>(end)));
  }
  EXPECT_EQ(breaks, list.breaks());
  return list;
}

}  // namespace

TEST(BreakListTest, Construction) {
  BreakList<bool> plain;
  EXPECT_EQ(std::vector<BreakList<bool>::Break>({{0, false}}), plain.breaks());
  EXPECT_EQ(0u, plain.max());
  BreakList<int> valued(7);
  EXPECT_EQ(std::vector<BreakList<int>::Break>({{0, 7}}), valued.breaks());

  BreakList<char> list = MakeList({{0, 'a'}, {3, 'b'}}, 10);
  list.SetValue('z');
  EXPECT_EQ(std::vector<B>({{0, 'z'}}), list.breaks());
  // SetValue() replaces the breaks but leaves the max alone.
  EXPECT_EQ(10u, list.max());
}

// Two rows worth tracing: 'b' over [1, 3) removes the break at 2 and inserts one at 1, and as the
// value after the range is 'b' too, nothing is added at 3. 'c' over [2, 3) removes no break,
// inserts one at 2 and restores 'a' at 3.
TEST(BreakListTest, ApplyValue) {
  const struct {
    std::vector<B> before;
    char value;
    Range range;
    std::vector<B> after;
  } kCases[] = {
      {{{0, 'a'}}, 'b', Range(2, 5), {{0, 'a'}, {2, 'b'}, {5, 'a'}}},
      {{{0, 'a'}, {2, 'b'}, {5, 'a'}}, 'a', Range(2, 5), {{0, 'a'}}},
      {{{0, 'a'}, {2, 'b'}, {5, 'a'}}, 'b', Range(0, 10), {{0, 'b'}}},
      {{{0, 'a'}}, 'b', Range(4, 10), {{0, 'a'}, {4, 'b'}}},  // none at max
      {{{0, 'a'}}, 'b', Range(0, 3), {{0, 'b'}, {3, 'a'}}},
      // Extends an equal neighbour on either side.
      {{{0, 'a'}, {2, 'b'}, {5, 'a'}}, 'b', Range(1, 3),
       {{0, 'a'}, {1, 'b'}, {5, 'a'}}},
      {{{0, 'a'}, {2, 'b'}, {5, 'a'}}, 'a', Range(4, 8),
       {{0, 'a'}, {2, 'b'}, {4, 'a'}}},
      // Inside one break; across several.
      {{{0, 'a'}, {5, 'b'}}, 'c', Range(2, 3),
       {{0, 'a'}, {2, 'c'}, {3, 'a'}, {5, 'b'}}},
      {{{0, 'a'}, {2, 'b'}, {4, 'c'}, {6, 'd'}}, 'x', Range(3, 7),
       {{0, 'a'}, {2, 'b'}, {3, 'x'}, {7, 'd'}}},
      // Empty and invalid ranges change nothing.
      {{{0, 'a'}, {2, 'b'}}, 'c', Range(3, 3), {{0, 'a'}, {2, 'b'}}},
      {{{0, 'a'}, {2, 'b'}}, 'c', Range::InvalidRange(), {{0, 'a'}, {2, 'b'}}},
  };
  for (const auto& c : kCases) {
    BreakList<char> list = MakeList(c.before, 10);
    list.ApplyValue(c.value, c.range);
    EXPECT_EQ(c.after, list.breaks()) << c.value << " over " << c.range;
  }
}

TEST(BreakListDeathTest, ApplyValueOutsideOrReversed) {
  BreakList<char> list('a');
  list.SetMax(10);
  // Range(5, 2) is neither invalid nor empty, so it passes the early return and reaches the
  // CHECKs. Range(5, 11) is forward but ends one past the max of 10.
  EXPECT_DEATH(list.ApplyValue('b', Range(5, 2)), "!range.is_reversed()");
  EXPECT_DEATH(list.ApplyValue('b', Range(5, 11)),
               "Range\\(0, max_\\).Contains\\(range\\)");
}

// A break exactly at the new max goes and one below it stays: 4 drops 'c' at 4, while 5 keeps it.
// A max of 0 still leaves the first break, and 20 only raises the max.
TEST(BreakListTest, SetMax) {
  const std::vector<B> kBreaks = {{0, 'a'}, {2, 'b'}, {4, 'c'}, {6, 'd'}};
  const struct {
    size_t max;
    std::vector<B> after;
  } kCases[] = {
      {4, {{0, 'a'}, {2, 'b'}}},
      {5, {{0, 'a'}, {2, 'b'}, {4, 'c'}}},
      {0, {{0, 'a'}}},
      {20, kBreaks},
  };
  for (const auto& c : kCases) {
    BreakList<char> list = MakeList(kBreaks, 10);
    list.SetMax(c.max);
    EXPECT_EQ(c.after, list.breaks()) << c.max;
    EXPECT_EQ(c.max, list.max());
  }
}

// A position past the max, such as 99, gives the last break. That break has no successor, so its
// range ends at the max, 8.
TEST(BreakListTest, GetBreakAndRange) {
  BreakList<char> list = MakeList({{0, 'a'}, {2, 'b'}, {5, 'c'}}, 8);
  const struct {
    size_t position;
    char value;
    Range range;
  } kCases[] = {
      {0, 'a', Range(0, 2)}, {1, 'a', Range(0, 2)}, {2, 'b', Range(2, 5)},
      {4, 'b', Range(2, 5)}, {5, 'c', Range(5, 8)}, {99, 'c', Range(5, 8)},
  };
  for (const auto& c : kCases) {
    BreakList<char>::const_iterator i = list.GetBreak(c.position);
    EXPECT_EQ(c.value, i->second) << c.position;
    EXPECT_EQ(c.range, list.GetRange(i)) << c.position;
  }
}

TEST(StyleIteratorTest, CutsTheTextWhereAnyAttributeChanges) {
  const size_t kMax = 5;
  BreakList<SkColor> colors(SK_ColorRED);
  colors.SetMax(kMax);
  colors.ApplyValue(SK_ColorBLUE, Range(3, 5));
  BreakList<BaselineStyle> baselines(NORMAL_BASELINE);
  baselines.SetMax(kMax);
  BreakList<Font::Weight> weights(Font::Weight::NORMAL);
  weights.SetMax(kMax);
  weights.ApplyValue(Font::Weight::BOLD, Range(2, 5));
  std::vector<BreakList<bool>> styles(NUM_TEXT_STYLES, BreakList<bool>(false));
  // Each list starts with a max of 0, so it needs its own SetMax() before a value can be applied.
  for (BreakList<bool>& style : styles)
    style.SetMax(kMax);
  styles[UNDERLINE].ApplyValue(true, Range(1, 4));

  internal::StyleIterator iterator(colors, baselines, weights, styles);
  // Later changes to the lists do not reach the iterator.
  colors.SetValue(SK_ColorGREEN);
  // Applied after the iterator was made; the loop below expects ITALIC to be false throughout,
  // which shows that the iterator kept its own copy.
  styles[ITALIC].ApplyValue(true, Range(0, 5));

  // The cuts come from different lists: underline starts at 1, bold at 2, blue at 3, and underline
  // ends at 4.
  const struct {
    Range range;
    SkColor color;
    Font::Weight weight;
    bool underline;
  } kRuns[] = {
      {Range(0, 1), SK_ColorRED, Font::Weight::NORMAL, false},
      {Range(1, 2), SK_ColorRED, Font::Weight::NORMAL, true},
      {Range(2, 3), SK_ColorRED, Font::Weight::BOLD, true},
      {Range(3, 4), SK_ColorBLUE, Font::Weight::BOLD, true},
      {Range(4, 5), SK_ColorBLUE, Font::Weight::BOLD, false},
  };
  for (const auto& run : kRuns) {
    iterator.UpdatePosition(run.range.start());
    EXPECT_EQ(run.range, iterator.GetRange());
    EXPECT_EQ(run.color, iterator.color());
    EXPECT_EQ(run.weight, iterator.weight());
    EXPECT_EQ(run.underline, iterator.style(UNDERLINE));
    EXPECT_FALSE(iterator.style(ITALIC));
    EXPECT_EQ(NORMAL_BASELINE, iterator.baseline());
  }

  // Without the underline the runs are the colour and weight cuts.
  colors.SetValue(SK_ColorRED);
  colors.ApplyValue(SK_ColorBLUE, Range(3, 5));
  // Clears the late italic as well as the underline, so no style contributes a cut to the second
  // iterator.
  for (BreakList<bool>& style : styles)
    style.SetValue(false);
  internal::StyleIterator plain(colors, baselines, weights, styles);
  for (const Range& range : {Range(0, 2), Range(2, 3), Range(3, 5)}) {
    plain.UpdatePosition(range.start());
    EXPECT_EQ(range, plain.GetRange());
  }
}

}  // namespace gfx

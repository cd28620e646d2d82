/*
 * Exercises range lists by comparing their printed form with an expected string, which covers
 * order, bounds and the stream operator at once. Make() builds its lists through Add(), so the
 * intersection cases depend on the insertion and merging that the earlier tests check. The death
 * test covers a start above its end.
 */
#include "media/base/ranges.h"

#include <sstream>

#include "gtest/gtest.h"

namespace media {

namespace {

template <class T>
std::string ToString(const Ranges<T>& r) {
  std::ostringstream s;
  s << r;
  return s.str();
}

Ranges<double> Make(std::initializer_list<std::pair<double, double>> ranges) {
  Ranges<double> result;
  for (const auto& range : ranges)
    result.Add(range.first, range.second);
  return result;
}

}  // namespace

TEST(RangesTest, SimpleAdd) {
  Ranges<int> r;
  EXPECT_EQ("{ }", ToString(r));
  EXPECT_EQ(1u, r.Add(0, 1));
  EXPECT_EQ("{ [0,1) }", ToString(r));
  EXPECT_EQ(2u, r.Add(2, 3));
  // Touching both neighbours joins them.
  EXPECT_EQ(1u, r.Add(1, 2));
  EXPECT_EQ("{ [0,3) }", ToString(r));
  // Inside, or empty: nothing changes.
  EXPECT_EQ(1u, r.Add(1, 2));
  EXPECT_EQ(1u, r.Add(5, 5));
  EXPECT_EQ("{ [0,3) }", ToString(r));
  r.clear();
  EXPECT_EQ(0u, r.size());
}

TEST(RangesTest, Coalesce) {
  const struct {
    double start;
    double end;
    const char* expected;
  } kCases[] = {
      {0.5, 4.5, "{ [0,5) }"},
      {0.5, 2.5, "{ [0,3) [4,5) }"},
      {-0.5, 0.5, "{ [-0.5,1) [2,3) [4,5) }"},
      {3.5, 3.7, "{ [0,1) [2,3) [3.5,3.7) [4,5) }"},
      {-2, -1, "{ [-2,-1) [0,1) [2,3) [4,5) }"},
      {6, 7, "{ [0,1) [2,3) [4,5) [6,7) }"},
  };
  // A fresh list is built for each case, so cases do not build on one another. Adding [0.5,4.5)
  // grows [0,1) to [0,4.5), which then reaches [2,3) and [4,5) and ends as [0,5).
  for (const auto& c : kCases) {
    Ranges<double> r = Make({{0, 1}, {2, 3}, {4, 5}});
    r.Add(c.start, c.end);
    EXPECT_EQ(c.expected, ToString(r)) << c.start << "," << c.end;
  }
}

TEST(RangesTest, IntersectionWith) {
  const Ranges<double> a = Make({{0, 1}, {4, 7}, {10, 12}});
  // The list { [1,4) [8,9) } only touches the ranges of a; half-open ranges that touch share no
  // point, so the result is empty.
  const struct {
    Ranges<double> b;
    const char* expected;
  } kCases[] = {
      {Ranges<double>(), "{ }"},
      {Make({{1, 4}, {8, 9}}), "{ }"},
      {Make({{0, 3}, {5, 11}}), "{ [0,1) [5,7) [10,11) }"},
      {Make({{-1, 13}}), "{ [0,1) [4,7) [10,12) }"},
      {Make({{0, 12}}), "{ [0,1) [4,7) [10,12) }"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.expected, ToString(a.IntersectionWith(c.b)));
    // Swapping the operands must not change the result.
    EXPECT_EQ(c.expected, ToString(c.b.IntersectionWith(a)));
  }
}

TEST(RangesDeathTest, StartAfterEnd) {
  Ranges<base::TimeDelta> r;
  EXPECT_DEATH(
      r.Add(base::TimeDelta::FromMicroseconds(2), base::TimeDelta::FromMicroseconds(1)),
      "lhs < rhs. 2 < 1");
}

}  // namespace media

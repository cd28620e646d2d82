/*
 * Pins down how the integer rectangle behaves at the limits of int and how it is made from float
 * and CGRect input. Many expectations rest on one rule: origin plus size must not pass the largest
 * int, so the size gives way and the origin is kept.
 */
#include "ui/gfx/geometry/rect.h"

#include <limits>

#include "gtest/gtest.h"
#include "platform/core_graphics/cg_geometry.h"
#include "ui/gfx/geometry/rect_conversions.h"
#include "ui/gfx/geometry/rect_f.h"

namespace gfx {
namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr int kMinInt = std::numeric_limits<int>::min();

// The origin leaves 2147483647 - 2147483600 = 47 units before the largest int, so a side of 100 is
// cut to 47.
TEST(RectTest, EdgeClampThroughEverySetter) {
  EXPECT_EQ(47, Rect(2147483600, 0, 100, 10).width());
  EXPECT_EQ(47, Rect(0, 2147483600, 10, 100).height());

  Rect r(0, 0, 100, 10);
  // Moving the origin must clamp again: the width of 100 fitted at x = 0 but not here.
  r.set_x(2147483600);
  EXPECT_EQ(47, r.width());

  r = Rect(2147483600, 0, 10, 10);
  r.set_width(100);
  EXPECT_EQ(47, r.width());

  r = Rect();
  r.SetRect(2147483600, 2147483600, 100, 100);
  EXPECT_EQ(Size(47, 47), r.size());
  EXPECT_EQ(kMaxInt, r.right());

  // A negative origin never shortens the side, and negative sides become 0.
  EXPECT_EQ(Size(kMaxInt, 0), Rect(-10, 0, kMaxInt, -5).size());
}

// In the first row the width is 10 - (2 + 4) = 4 and the height 10 - (3 + 5) = 2. In the last row
// left + right saturates at kMinInt, and 10 minus that saturates at kMaxInt.
TEST(RectTest, Inset) {
  struct {
    Rect rect;
    int left, top, right, bottom;
    Rect expected;
  } const kCases[] = {
      {Rect(0, 0, 10, 10), 2, 3, 4, 5, Rect(2, 3, 4, 2)},
      // Never a negative width.
      {Rect(0, 0, 10, 10), 6, 0, 6, 0, Rect(6, 0, 0, 10)},
      // Negative insets grow the rectangle.
      {Rect(5, 5, 10, 10), -1, -2, -3, -4, Rect(4, 3, 14, 16)},
      // x saturates at the largest int and the edge clamp empties the width.
      {Rect(kMaxInt - 1000, 0, 10, 10), 2000, 0, 0, 0,
       Rect(kMaxInt, 0, 0, 10)},
      // The inner sum saturates too, growing to the largest width.
      {Rect(0, 0, 10, 10), kMinInt, 0, kMinInt, 0, Rect(kMinInt, 0, kMaxInt, 10)},
  };
  for (const auto& c : kCases) {
    Rect r = c.rect;
    r.Inset(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(c.expected, r) << c.rect.ToString();
  }
}

TEST(RectTest, Contains) {
  const Rect r(10, 20, 30, 40);
  EXPECT_TRUE(r.Contains(r));
  EXPECT_TRUE(r.Contains(Rect(11, 21, 28, 38)));
  EXPECT_TRUE(r.Contains(Rect(15, 25, 0, 0)));  // Empty but inside.
  EXPECT_FALSE(r.Contains(Rect(9, 20, 30, 40)));
  EXPECT_FALSE(r.Contains(Rect(10, 19, 30, 40)));
  EXPECT_FALSE(r.Contains(Rect(10, 20, 31, 40)));
  EXPECT_FALSE(r.Contains(Rect(10, 20, 30, 41)));
}

TEST(RectTest, ClampToCenteredSize) {
  Rect r(0, 0, 11, 11);
  r.ClampToCenteredSize(Size(4, 20));
  // The spare width is 11 - 4 = 7, halved to 3 in integer division; the height of 11 is already
  // below 20 and stays.
  EXPECT_EQ(Rect(3, 0, 4, 11), r);

  // Never grows.
  r = Rect(5, 5, 2, 2);
  r.ClampToCenteredSize(Size(100, 100));
  EXPECT_EQ(Rect(5, 5, 2, 2), r);
}

// Saturating at the top leaves no room for the width, so it drops to 0; at the bottom the right
// edge is far from the limit and the width of 5 survives.
TEST(RectTest, AddOffset) {
  EXPECT_EQ(Rect(-10, 10, 5, 5), Rect(10, 10, 5, 5) + Vector2d(-20, 0));
  EXPECT_EQ(Rect(kMaxInt, 10, 0, 5), Rect(10, 10, 5, 5) + Vector2d(kMaxInt, 0));
  EXPECT_EQ(Rect(kMinInt, 0, 5, 5),
            Rect(-10, 0, 5, 5) + Vector2d(kMinInt, 0));
}

TEST(RectTest, CGRectConversions) {
  // Fractions are cut towards zero, so -1.7 gives -1 where a floor would give -2.
  const Rect r(CGRectMake(-1.7, 2.7, 3.9, -2.0));
  EXPECT_EQ(Rect(-1, 2, 3, 0), r);

  const CGRect cg = Rect(1, -2, 3, 4).ToCGRect();
  EXPECT_EQ(1.0, cg.origin.x);
  EXPECT_EQ(-2.0, cg.origin.y);
  EXPECT_EQ(3.0, cg.size.width);
  EXPECT_EQ(4.0, cg.size.height);
}

// In the first row the left edge floors to 1 and the right edge, 3.5, rounds up to 4, giving width
// 3; a height of 0 stays 0 although the top moved to -1. With y = -3e9 the top saturates at
// kMinInt and the bottom is -2e9, so the height is 147483648.
TEST(RectTest, ToEnclosingRect) {
  struct {
    RectF in;
    Rect expected;
  } const kCases[] = {
      {RectF(1.5f, -0.5f, 2.0f, 0.0f), Rect(1, -1, 3, 0)},
      {RectF(0.f, 0.f, 10.f, 10.f), Rect(0, 0, 10, 10)},
      {RectF(-1.5f, -1.5f, 3.0f, 3.0f), Rect(-2, -2, 4, 4)},
      {RectF(0.25f, 0.25f, 0.5f, 0.5f), Rect(0, 0, 1, 1)},
      // Beyond the int range everything saturates and the edge clamp holds.
      {RectF(3e9f, -3e9f, 1e9f, 1e9f), Rect(kMaxInt, kMinInt, 0, 147483648)},
      {RectF(-3e9f, 0.f, 6e9f, 1.f), Rect(kMinInt, 0, kMaxInt, 1)},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(c.expected, ToEnclosingRect(c.in));
}

TEST(RectTest, ToString) {
  EXPECT_EQ("1,2 3x4", Rect(1, 2, 3, 4).ToString());
  EXPECT_EQ("-5,0 0x7", Rect(-5, 0, -1, 7).ToString());
  EXPECT_EQ("1,2 3x4", ::testing::PrintToString(Rect(1, 2, 3, 4)));
}

}  // namespace
}  // namespace gfx

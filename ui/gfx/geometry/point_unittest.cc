/*
 * Checks saturation of vectors and points at both ends of the int range, and the text forms of
 * points.
 */
#include "ui/gfx/geometry/point.h"

#include <limits>

#include "gtest/gtest.h"
#include "ui/gfx/geometry/point3_f.h"
#include "ui/gfx/geometry/vector2d.h"

namespace gfx {
namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr int kMinInt = std::numeric_limits<int>::min();

TEST(PointTest, SaturatingOffsets) {
  Vector2d v(kMaxInt - 1, kMinInt + 1);
  // Each sum passes its limit by 4 and stops there.
  v.Add(Vector2d(5, -5));
  EXPECT_EQ(Vector2d(kMaxInt, kMinInt), v);

  EXPECT_EQ(Point(kMinInt, 3), Point(-1, 1) + Vector2d(kMinInt, 2));
  // 0 - kMinInt is one more than kMaxInt, so x saturates while y is simply 1 - 2 = -1.
  EXPECT_EQ(Point(kMaxInt, -1), Point(0, 1) - Vector2d(kMinInt, 2));
}

TEST(PointTest, TextForms) {
  EXPECT_EQ("3,-4", Point(3, -4).ToString());
  EXPECT_EQ("1.500000,-2.000000,0.000000", Point3F(1.5f, -2, 0).ToString());
  EXPECT_EQ("1.500000,-2.000000,0.000000",
            ::testing::PrintToString(Point3F(1.5f, -2, 0)));
}

}  // namespace
}  // namespace gfx

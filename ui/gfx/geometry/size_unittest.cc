/*
 * Checks that sizes stay non-negative and within int through construction, growth, scaling and
 * conversion, and that an area too large for int is reported or stops the process.
 */
#include "ui/gfx/geometry/size.h"

#include <cmath>
#include <limits>

#include "gtest/gtest.h"
#include "platform/core_graphics/cg_geometry.h"
#include "ui/gfx/geometry/size_conversions.h"
#include "ui/gfx/geometry/size_f.h"

namespace gfx {
namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr int kMinInt = std::numeric_limits<int>::min();

TEST(SizeTest, NeverNegative) {
  EXPECT_EQ(Size(0, 5), Size(-1, 5));
  Size s(3, 3);
  s.set_height(-7);
  EXPECT_EQ(Size(3, 0), s);
  EXPECT_TRUE(s.IsEmpty());

  EXPECT_EQ(0.f, SizeF(-1.f, 2.f).width());
  // NaN compares false with everything, so it takes the same branch as a negative width.
  EXPECT_EQ(0.f, SizeF(std::nanf(""), 2.f).width());
}

TEST(SizeTest, FromCGSize) {
  EXPECT_EQ(Size(0, 2), Size(CGSizeMake(-1.5, 2.9)));
  // Sides are truncated, not rounded: 0.9 becomes 0.
  EXPECT_EQ(Size(0, 7), Size(CGSizeMake(0.9, 7.0)));
}

TEST(SizeTest, Area) {
  EXPECT_EQ(12, Size(3, 4).GetArea());
  // The product is 2^32, past the largest int.
  EXPECT_FALSE(Size(65536, 65536).GetCheckedArea().IsValid());
  const base::CheckedNumeric<int> zero = Size(0, kMaxInt).GetCheckedArea();
  ASSERT_TRUE(zero.IsValid());
  EXPECT_EQ(0, zero.ValueOrDie());
}

TEST(SizeDeathTest, AreaOverflowStops) {
  // A death test runs the statement in a child process, so the stop does not end the test run.
  EXPECT_DEATH(Size(65536, 65536).GetArea(), "");
}

TEST(SizeTest, Enlarge) {
  Size s(10, 10);
  s.Enlarge(5, -20);
  EXPECT_EQ(Size(15, 0), s);
  // 15 + kMaxInt saturates at kMaxInt; 0 + kMinInt is negative and becomes 0.
  s.Enlarge(kMaxInt, kMinInt);
  EXPECT_EQ(Size(kMaxInt, 0), s);
}

TEST(SizeTest, CeiledConversions) {
  EXPECT_EQ(Size(4, 0), ToCeiledSize(SizeF(3.01f, 0.f)));
  EXPECT_EQ(Size(kMaxInt, 1), ToCeiledSize(SizeF(1e10f, 0.5f)));
  // 3 * 0.5 = 1.5, rounded up to 2.
  EXPECT_EQ(Size(2, 2), ScaleToCeiledSize(Size(3, 3), 0.5f));
  EXPECT_EQ(Size(3, 3), ScaleToCeiledSize(Size(3, 3), 1.0f));
  // Exactly 1 returns the size untouched, even where a float cannot hold it.
  EXPECT_EQ(Size(kMaxInt, 1), ScaleToCeiledSize(Size(kMaxInt, 1), 1.0f));
  // The product -6 is clamped to 0 by SizeF before any rounding.
  EXPECT_EQ(Size(0, 0), ScaleToCeiledSize(Size(3, 3), -2.f));
  EXPECT_EQ(SizeF(0.f, 0.f),
            ScaleSize(SizeF(1.f, 1.f), -1.f, std::nanf("")));
}

TEST(SizeTest, TextForms) {
  EXPECT_EQ("640x480", Size(640, 480).ToString());
  EXPECT_EQ("640x480", ::testing::PrintToString(Size(640, 480)));
}

}  // namespace
}  // namespace gfx

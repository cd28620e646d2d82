/*
 * Checks that components are clamped to the range 0 to 1, that equal colours hash alike, and that
 * retain and release balance.
 */
#include "platform/core_graphics/cg_color.h"

#include "gtest/gtest.h"

TEST(CGColorTest, ComponentsAndEquality) {
  CGColorRef color = CGColorCreateGenericRGB(0.25, 1.5, -1, 0.5);
  ASSERT_EQ(4u, CGColorGetNumberOfComponents(color));
  const CGFloat* c = CGColorGetComponents(color);
  EXPECT_EQ(0.25, c[0]);
  EXPECT_EQ(1.0, c[1]);  // clamped
  EXPECT_EQ(0.0, c[2]);
  EXPECT_EQ(0.5, CGColorGetAlpha(color));

  // Built from values already in range, so it equals the first colour only if 1.5 and -1 were
  // stored as 1 and 0.
  CGColorRef same = CGColorCreateGenericRGB(0.25, 1, 0, 0.5);
  CGColorRef grey = CGColorCreateGenericGray(0.25, 0.5);
  EXPECT_TRUE(CGColorEqualToColor(color, same));
  EXPECT_TRUE(CFEqual(color, same));
  EXPECT_EQ(CFHash(color), CFHash(same));
  EXPECT_FALSE(CGColorEqualToColor(color, grey));
  EXPECT_FALSE(CGColorEqualToColor(color, nullptr));
  EXPECT_EQ(grey, CGColorRetain(grey));
  CGColorRelease(grey);
  CGColorRelease(grey);
  CGColorRelease(same);
  CGColorRelease(color);
  CGColorRelease(nullptr);
}

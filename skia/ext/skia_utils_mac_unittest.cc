/*
 * Checks that colours survive conversion to a colour object and back, and that in-between
 * components round to the nearest byte.
 */
#include "skia/ext/skia_utils_mac.h"

#include "gtest/gtest.h"

namespace skia {

TEST(SkiaUtilsMacTest, ColorsSurviveTheRoundTrip) {
  for (SkColor color : {SK_ColorBLACK, SK_ColorTRANSPARENT, 0x80FF4000u,
                        0x01020304u, 0xFFFFFFFFu}) {
    CGColorRef cg = CGColorCreateFromSkColor(color);
    const CGFloat* c = CGColorGetComponents(cg);
    EXPECT_DOUBLE_EQ(SkColorGetR(color) / 255.0, c[0]);
    EXPECT_DOUBLE_EQ(SkColorGetA(color) / 255.0, c[3]);
    EXPECT_EQ(color, CGColorRefToSkColor(cg));
    CGColorRelease(cg);
  }
  // Components between bytes round to the nearest.
  CGColorRef cg = CGColorCreateGenericRGB(0.5, 0.2, 1, 0.999);
  // Alpha comes first here: 0.999 * 255 = 254.7 gives 255, and 0.2 * 255 gives 51.
  EXPECT_EQ(SkColorSetARGB(255, 128, 51, 255), CGColorRefToSkColor(cg));
  CGColorRelease(cg);
}

}  // namespace skia

#include "skia/ext/skia_utils_ns.h"

#import <AppKit/AppKit.h>

#include "gtest/gtest.h"

namespace skia {
namespace {

TEST(SkiaUtilsNSTest, SkColorToSRGBNSColor) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSColor* color = SkColorToSRGBNSColor(SkColorSetARGB(0x80, 0xff, 0x33, 0x00));
  ASSERT_TRUE(color);
  EXPECT_EQ(4, [color numberOfComponents]);
  CGFloat components[4] = {-1, -1, -1, -1};
  [color getComponents:components];
  EXPECT_DOUBLE_EQ(1.0, components[0]);
  EXPECT_DOUBLE_EQ(0.2, components[1]);
  EXPECT_DOUBLE_EQ(0.0, components[2]);
  EXPECT_DOUBLE_EQ(128 / 255.0, components[3]);
  [pool drain];
}

}  // namespace
}  // namespace skia

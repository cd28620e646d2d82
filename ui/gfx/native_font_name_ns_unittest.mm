#import "ui/gfx/native_font_name_ns.h"

#include <stdlib.h>

#include "gtest/gtest.h"

namespace gfx {
namespace {

TEST(NativeFontNameNSTest, FindsTheAppKitFontOfAName) {
  if (!getenv("DISPLAY"))
    GTEST_SKIP() << "no display";
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  [NSApplication sharedApplication];
  NativeFontName name = NativeFontNameFromNSFont([NSFont systemFontOfSize:13]);
  ASSERT_FALSE(name.family.empty());
  EXPECT_EQ(13, name.point_size);

  NSFont* font = NSFontFromNativeFontName(name);
  ASSERT_TRUE(font);
  EXPECT_EQ(name.family, NativeFontNameFromNSFont(font).family);
  EXPECT_EQ(13, [font pointSize]);

  EXPECT_EQ(nil, NSFontFromNativeFontName(NativeFontName()));
  EXPECT_TRUE(NativeFontNameFromNSFont(nil).family.empty());
  [pool drain];
}

}  // namespace
}  // namespace gfx

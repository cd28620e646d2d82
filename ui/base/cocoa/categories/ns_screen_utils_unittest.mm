#import "ui/base/cocoa/categories/ns_screen_utils.h"

#include <stdlib.h>

#include "gtest/gtest.h"

namespace {

TEST(ScreenUtilsTest, FindsTheScreenUnderAPoint) {
  // Screens come from the window server.
  if (!getenv("DISPLAY"))
    GTEST_SKIP() << "no display";
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  [NSApplication sharedApplication];
  NSScreen* first = [[NSScreen screens] objectAtIndex:0];
  const NSRect frame = [first frame];
  EXPECT_EQ(first, [NSScreen screenForPoint:NSMakePoint(NSMidX(frame), NSMidY(frame))]);
  EXPECT_EQ(first, [NSScreen screenForPoint:frame.origin]);
  EXPECT_FALSE([NSScreen screenForPoint:NSMakePoint(NSMinX(frame) - 100000, 0)]);
  [pool drain];
}

}  // namespace

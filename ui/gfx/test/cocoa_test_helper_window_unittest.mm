#import "ui/gfx/test/cocoa_test_helper_window.h"

#include <stdlib.h>

#include "gtest/gtest.h"

// A view that takes the keyboard focus when offered.
@interface FocusableTestView : NSView
@end

@implementation FocusableTestView
- (BOOL)acceptsFirstResponder {
  return YES;
}
@end

namespace {

TEST(CocoaTestHelperWindowTest, PretendsToBeKeyAndSkipsScreenConstraints) {
  // A window needs a display; CI gives one through a virtual X server.
  if (!getenv("DISPLAY"))
    GTEST_SKIP() << "no display";
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  [NSApplication sharedApplication];
  CocoaTestHelperWindow* window = [[CocoaTestHelperWindow alloc] init];
  ASSERT_TRUE(window);
  EXPECT_FALSE([window isKeyWindow]);
  FocusableTestView* view = [[[FocusableTestView alloc] initWithFrame:NSMakeRect(0, 0, 10, 10)] autorelease];
  [[window contentView] addSubview:view];
  [window makePretendKeyWindowAndSetFirstResponder:view];
  EXPECT_TRUE([window isKeyWindow]);  // Never ordered on screen.
  EXPECT_EQ(view, [window firstResponder]);
  [window clearPretendKeyWindowAndFirstResponder];
  EXPECT_FALSE([window isKeyWindow]);
  EXPECT_NE(view, [window firstResponder]);

  [window setUseDefaultConstraints:NO];
  const NSRect far = NSMakeRect(-100000, -100000, 50, 40);
  EXPECT_TRUE(NSEqualRects(far, [window constrainFrameRect:far toScreen:[NSScreen mainScreen]]));
  [window release];
  [pool drain];
}

}  // namespace

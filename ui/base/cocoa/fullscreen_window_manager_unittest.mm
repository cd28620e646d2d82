#import "ui/base/cocoa/fullscreen_window_manager.h"

#include "base/mac/mac_util_ns.h"
#import "ui/base/cocoa/cocoa_base_utils.h"
#import "ui/base/cocoa/test/cocoa_ui_test.h"

// A screen with a chosen frame and visible frame. Never initialised: the
// screen initialiser wants a screen of the display server.
@interface FakeScreen : NSScreen {
 @public
  NSRect frame_;
  NSRect visibleFrame_;
}
@end

@implementation FakeScreen
- (NSRect)frame {
  return frame_;
}
- (NSRect)visibleFrame {
  return visibleFrame_;
}
- (BOOL)isEqual:(id)other {
  return self == other;
}
- (NSUInteger)hash {
  return reinterpret_cast<NSUInteger>(self);
}
@end

namespace ui {
namespace {

FakeScreen* Screen(NSRect frame, BOOL hasDock) {
  FakeScreen* screen = [[FakeScreen alloc] autorelease];
  screen->frame_ = frame;
  screen->visibleFrame_ = hasDock ? NSInsetRect(frame, 0, 30) : frame;
  return screen;
}

using FullscreenWindowManagerTest = CocoaUITest;

TEST_F(FullscreenWindowManagerTest, HidesWhatTheChosenScreenShows) {
  const NSRect left = NSMakeRect(0, 0, 800, 600);
  const NSRect right = NSMakeRect(800, 0, 800, 600);
  const struct {
    BOOL dockOnSecond;
    int screenIndex;
    int mode;
  } kCases[] = {
      {YES, 0, base::mac::kFullScreenModeHideDockAndMenuBar},
      {YES, 1, base::mac::kFullScreenModeHideDock},
      {NO, 1, kFullScreenModeNormal},
  };
  for (const auto& c : kCases) {
    NSArray* screens =
        [NSArray arrayWithObjects:Screen(left, !c.dockOnSecond), Screen(right, c.dockOnSecond), nil];
    EXPECT_EQ(c.mode, FullScreenModeForScreen([screens objectAtIndex:c.screenIndex], screens))
        << c.screenIndex;
  }
  // A single screen holds the menu bar.
  NSArray* one = [NSArray arrayWithObject:Screen(left, NO)];
  EXPECT_EQ(base::mac::kFullScreenModeHideDockAndMenuBar,
            FullScreenModeForScreen([one objectAtIndex:0], one));
}

TEST_F(FullscreenWindowManagerTest, CoversTheScreenAndFollowsScreenChanges) {
  NSScreen* mainScreen = [[NSScreen screens] objectAtIndex:0];
  [window() setUseDefaultConstraints:NO];
  ASSERT_EQ(static_cast<NSUInteger>(NSApplicationPresentationDefault),
            [NSApp presentationOptions]);

  FullscreenWindowManager* manager =
      [[FullscreenWindowManager alloc] initWithWindow:window() desiredScreen:mainScreen];
  [manager enterFullscreenMode];
  EXPECT_TRUE(NSEqualRects([mainScreen frame], [window() frame]));
  EXPECT_EQ(static_cast<NSUInteger>(NSApplicationPresentationHideDock |
                                    NSApplicationPresentationHideMenuBar),
            [NSApp presentationOptions]);
  [manager exitFullscreenMode];
  EXPECT_EQ(static_cast<NSUInteger>(NSApplicationPresentationDefault),
            [NSApp presentationOptions]);
  [manager release];

  // A screen that is not there (unplugged) gives way to the window's.
  FakeScreen* gone = Screen(NSMakeRect(2000, 0, 300, 200), NO);
  manager = [[FullscreenWindowManager alloc] initWithWindow:window() desiredScreen:gone];
  [manager enterFullscreenMode];
  ASSERT_EQ(mainScreen, [window() screen]);
  EXPECT_TRUE(NSEqualRects([mainScreen frame], [window() frame]));
  // Changes of the screens put the window back over its screen.
  [window() setFrame:NSMakeRect(0, 0, 100, 100) display:NO];
  [[NSNotificationCenter defaultCenter]
      postNotificationName:NSApplicationDidChangeScreenParametersNotification
                    object:NSApp];
  EXPECT_TRUE(NSEqualRects([mainScreen frame], [window() frame]));
  EXPECT_NE(static_cast<NSUInteger>(NSApplicationPresentationDefault),
            [NSApp presentationOptions]);
  // Going away returns the request.
  [manager release];
  EXPECT_EQ(static_cast<NSUInteger>(NSApplicationPresentationDefault),
            [NSApp presentationOptions]);
}

TEST_F(FullscreenWindowManagerTest, ConvertsPointsBetweenWindowAndScreen) {
  [window() setUseDefaultConstraints:NO];
  [window() setFrame:NSMakeRect(100, 50, 300, 200) display:NO];
  NSPoint screenPoint = ConvertPointFromWindowToScreen(window(), NSMakePoint(10, 20));
  EXPECT_TRUE(NSEqualPoints(NSMakePoint(110, 70), screenPoint));
  EXPECT_TRUE(NSEqualPoints(NSMakePoint(10, 20), ConvertPointFromScreenToWindow(window(), screenPoint)));
  EXPECT_TRUE(NSEqualPoints(NSZeroPoint, ConvertPointFromWindowToScreen(nil, screenPoint)));
}

}  // namespace
}  // namespace ui

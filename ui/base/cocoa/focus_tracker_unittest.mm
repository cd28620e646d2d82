#import "ui/base/cocoa/focus_tracker.h"

#import "ui/base/cocoa/test/cocoa_ui_test.h"
#import "ui/base/cocoa/underlay_opengl_hosting_window.h"

@interface FocusableView : NSView
@end

@implementation FocusableView
- (BOOL)acceptsFirstResponder {
  return YES;
}
@end

namespace ui {
namespace {

using FocusTrackerTest = CocoaUITest;

TEST_F(FocusTrackerTest, GivesTheFocusBackToTheRememberedView) {
  NSView* first = [[[FocusableView alloc] initWithFrame:NSMakeRect(0, 0, 10, 10)] autorelease];
  NSView* second = [[[FocusableView alloc] initWithFrame:NSMakeRect(20, 0, 10, 10)] autorelease];
  [[window() contentView] addSubview:first];
  [[window() contentView] addSubview:second];
  ASSERT_TRUE([window() makeFirstResponder:first]);

  FocusTracker* tracker = [[[FocusTracker alloc] initWithWindow:window()] autorelease];
  [window() makeFirstResponder:second];
  EXPECT_TRUE([tracker restoreFocusInWindow:window()]);
  EXPECT_EQ(first, [window() firstResponder]);

  // Not in another window, nor once the view has left its window.
  CocoaTestHelperWindow* other = [[[CocoaTestHelperWindow alloc] init] autorelease];
  EXPECT_FALSE([tracker restoreFocusInWindow:other]);
  [first removeFromSuperview];
  EXPECT_FALSE([tracker restoreFocusInWindow:window()]);
}

TEST_F(FocusTrackerTest, RemembersTheTextFieldRatherThanItsFieldEditor) {
  NSTextField* field = [[[NSTextField alloc] initWithFrame:NSMakeRect(0, 0, 50, 20)] autorelease];
  [[window() contentView] addSubview:field];
  ASSERT_TRUE([window() makeFirstResponder:field]);
  // Editing puts the window's field editor in front.
  id responder = [window() firstResponder];
  FocusTracker* tracker = [[[FocusTracker alloc] initWithWindow:window()] autorelease];
  [window() makeFirstResponder:nil];
  EXPECT_TRUE([tracker restoreFocusInWindow:window()]);
  id restored = [window() firstResponder];
  EXPECT_TRUE(restored == field || [restored delegate] == field) << [[responder description] UTF8String];

  // A window whose first responder is no view has nothing to give back.
  [window() makeFirstResponder:nil];
  FocusTracker* none = [[[FocusTracker alloc] initWithWindow:window()] autorelease];
  EXPECT_FALSE([none restoreFocusInWindow:window()]);
}

using UnderlayOpenGLHostingWindowDeathTest = CocoaUITest;

TEST_F(UnderlayOpenGLHostingWindowDeathTest, NeedsAContentRectangle) {
  UnderlayOpenGLHostingWindow* window =
      [[UnderlayOpenGLHostingWindow alloc] initWithContentRect:NSMakeRect(0, 0, 20, 10)
                                                     styleMask:NSBorderlessWindowMask
                                                       backing:NSBackingStoreBuffered
                                                         defer:YES];
  EXPECT_TRUE(NSEqualSizes(NSMakeSize(20, 10), [[window contentView] frame].size));
  [window release];
  EXPECT_DEATH([[UnderlayOpenGLHostingWindow alloc] initWithContentRect:NSZeroRect
                                                               styleMask:NSBorderlessWindowMask
                                                                 backing:NSBackingStoreBuffered
                                                                   defer:YES],
               "Check failed: !NSIsEmptyRect\\(contentRect\\). ");
}

}  // namespace
}  // namespace ui

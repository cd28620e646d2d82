#ifndef UI_BASE_COCOA_TEST_COCOA_UI_TEST_H_
#define UI_BASE_COCOA_TEST_COCOA_UI_TEST_H_

#import <AppKit/AppKit.h>

#include <stdlib.h>

#include "gtest/gtest.h"
#import "ui/gfx/test/cocoa_test_helper_window.h"

// A test window with the mouse where the test puts it.
@interface MouseLocationTestWindow : CocoaTestHelperWindow {
 @public
  NSPoint mouseLocation_;
}
@end


namespace ui {

// A fixture for tests of AppKit objects: the application object, an
// autorelease pool per test and a test window. AppKit needs a display;
// CI gives one through a virtual X server, and without one the test skips.
class CocoaUITest : public testing::Test {
 protected:
  void SetUp() override {
    if (!getenv("DISPLAY"))
      GTEST_SKIP() << "no display";
    pool_ = [[NSAutoreleasePool alloc] init];
    [NSApplication sharedApplication];
    window_ = [[MouseLocationTestWindow alloc] init];
  }

  void TearDown() override {
    [window_ release];
    [pool_ drain];
  }

  CocoaTestHelperWindow* window() { return window_; }

  // Puts the mouse at |location| of the window's coordinates.
  void SetMouseLocation(NSPoint location) { window_->mouseLocation_ = location; }

 private:
  NSAutoreleasePool* pool_ = nil;
  MouseLocationTestWindow* window_ = nil;
};

}  // namespace ui

#endif  // UI_BASE_COCOA_TEST_COCOA_UI_TEST_H_

#include "base/mac/mac_util_ns.h"

#import <AppKit/AppKit.h>

#include <stdlib.h>

#include "gtest/gtest.h"

namespace base {
namespace mac {
namespace {

NSUInteger Options() {
  return [NSApp presentationOptions];
}

TEST(MacUtilNSTest, FullScreenRequestsAreCounted) {
  // The application object needs a display; CI gives one through a virtual
  // X server.
  if (!getenv("DISPLAY"))
    GTEST_SKIP() << "no display";
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  [NSApplication sharedApplication];
  ASSERT_EQ(static_cast<NSUInteger>(NSApplicationPresentationDefault), Options());

  RequestFullScreen(kFullScreenModeHideDock);
  RequestFullScreen(kFullScreenModeHideDock);
  EXPECT_EQ(static_cast<NSUInteger>(NSApplicationPresentationHideDock), Options());
  ReleaseFullScreen(kFullScreenModeHideDock);
  EXPECT_EQ(static_cast<NSUInteger>(NSApplicationPresentationHideDock), Options());
  ReleaseFullScreen(kFullScreenModeHideDock);
  EXPECT_EQ(static_cast<NSUInteger>(NSApplicationPresentationDefault), Options());

  // The strongest mode decides.
  RequestFullScreen(kFullScreenModeHideDockAndMenuBar);
  EXPECT_EQ(static_cast<NSUInteger>(NSApplicationPresentationHideDock |
                                    NSApplicationPresentationHideMenuBar),
            Options());
  RequestFullScreen(kFullScreenModeHideDockAutoHideMenuBar);
  EXPECT_EQ(static_cast<NSUInteger>(NSApplicationPresentationHideDock |
                                    NSApplicationPresentationAutoHideMenuBar),
            Options());
  ReleaseFullScreen(kFullScreenModeHideDockAutoHideMenuBar);
  ReleaseFullScreen(kFullScreenModeHideDockAndMenuBar);
  EXPECT_EQ(static_cast<NSUInteger>(NSApplicationPresentationDefault), Options());

  // A release without a request stays at none.
  ReleaseFullScreen(kFullScreenModeHideDock);
  RequestFullScreen(kFullScreenModeHideDock);
  ReleaseFullScreen(kFullScreenModeHideDock);
  EXPECT_EQ(static_cast<NSUInteger>(NSApplicationPresentationDefault), Options());

  // A window in the system's full screen keeps it, with both bars hiding.
  [NSApp setPresentationOptions:NSApplicationPresentationFullScreen];
  ReleaseFullScreen(kFullScreenModeHideDock);
  EXPECT_EQ(static_cast<NSUInteger>(NSApplicationPresentationFullScreen |
                                    NSApplicationPresentationAutoHideMenuBar |
                                    NSApplicationPresentationAutoHideDock),
            Options());
  [NSApp setPresentationOptions:NSApplicationPresentationDefault];
  [pool drain];
}

}  // namespace
}  // namespace mac
}  // namespace base
